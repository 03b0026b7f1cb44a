// The restore stages that follow the token walk and the plugins' own restore steps.
#pragma once

#include <string>
#include <string_view>

#include "core/dictionary_engine/placeholder_expander.hpp"
#include "core/rehydration_pipeline/rehydration_error.hpp"
#include "core/rehydration_pipeline/restore_bound.hpp"
#include "base/utils/result.hpp"

namespace zantibrel {

// The stages that follow the token walk and the plugins' own restore steps.
// Each hands a text it has nothing to do for back as it was (moved, never
// copied), and fails rather than build more than the restore bound or spend
// more than the work budget.

// When the text holds "$PL" or "$FL": every "$PL" marker becomes
// "[Pipeline]" and the placeholders are expanded once more. "$PL" is the
// marker only where no letter, digit or '_' follows it, so "$PLATFORM" in
// user text stays as it is.
Result<std::string, RehydrationError> restore_pipeline_markers(PlaceholderExpander& expander, std::string text);

// Rebuilds every line that holds "// [FUZZY_DUP]" from its expanded base
// and patch; every line then ends with a line feed. Gives the text with its
// footprint: a text that holds no marker is measured in the same pass over
// its pieces as the search, instead of read whole once more.
Result<RestoredText, RehydrationError> rebuild_fuzzy_duplicates(PlaceholderExpander& expander, std::string text);

}  // namespace zantibrel
