// Writing a legend's placeholders out in a text, as replacing one entry after another would.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zantibrel {

// One "{placeholder}={path}" entry of a "paths: " legend.
struct LegendEntry {
    std::string placeholder;
    std::string value;
};

// The body with the legend's placeholders written out. The rule: the entries
// are taken in replace order (longest placeholder first, then largest
// number, so that "$P12" goes before "$P1" could touch it), and each in turn
// replaces every occurrence of its placeholder that ends at a token boundary
// in the whole text so far; so a value's own placeholders are written out
// by the entries after it. The result is made in one pass over the body
// wherever that gives the rule's text, as it does for legends of numbered
// placeholders whose values join no neighbour into another token.
std::string expand_legend(std::string body, std::vector<LegendEntry> legend);

// The rule itself, for entries in replace order: one pass over the whole
// text per entry.
std::string expand_legend_entry_by_entry(std::string body, const std::vector<LegendEntry>& ordered);

// The rule's text made in one pass over the text, for entries in replace
// order, put in place of the text: each placeholder is written out where it
// stands, its value's own placeholders in turn by the entries after its
// own. False, and the text left as it is, where that could differ from the
// rule's text: a placeholder of the legend that is not "$P{digits}", or a
// value written out after a '$', a "$P" or a digit that its first byte
// could join into another token (or, after a placeholder, keep from ending
// there) as the rule's passes reach them in another order.
bool expand_legend_in_one_pass(std::string& text, const std::vector<LegendEntry>& ordered);

}  // namespace zantibrel
