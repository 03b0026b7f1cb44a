// Folding legend entries the text no longer uses into the one value that refers to each.
#pragma once

#include <string_view>
#include <vector>

#include "core/path_optimizer/legend_expansion.hpp"

namespace zantibrel {

// Folds a placeholder that the text no longer uses into the one other legend
// value that refers to it, and drops its entry; the entry folded is always
// the first, in the legend's order, that can be, until none can. A fold may
// let an earlier entry fold or keep a later one, so which entry goes next
// is asked again after each. The legend's placeholders are distinct
// "$P{digits}" names, as the grouping and the version-control legend write
// them.
void fold_unused_legend_entries(std::vector<LegendEntry>& legend, std::string_view text);

}  // namespace zantibrel
