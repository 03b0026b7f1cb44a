// The fossil block recognisers: which of fossil's outputs a block of lines is, by its words and line forms.

#include "plugins/vcs/tools/fossil/fossil_block_recognisers.hpp"

#include "base/utils/text_search.hpp"
#include "plugins/vcs/shared/recognition/listing_lines.hpp"
#include "plugins/vcs/shared/recognition/recogniser_lines.hpp"

namespace zantibrel {

bool looks_like_fossil_status(const VcsText& text) {
    return holds_any(text.lower(), {"fossil status", "fossil changes"}) ||
           has_key_lines(text.text(), {"ADDED", "EDITED", "DELETED", "MISSING"}, 1);
}

bool looks_like_fossil_diff(const VcsText& text) {
    if (holds_any(text.lower(), {"fossil diff"})) return true;
    return any_line_starting_with(text.text(), {"Index:"}) &&
           any_line_starting_with(text.text(), {"--- ", "+++ ", "@@"});
}

bool looks_like_fossil_timeline(const VcsText& text) {
    if (holds_any(text.lower(), {"fossil timeline"})) return true;
    // A line lower-cased holds "user:" exactly when the lowered text does.
    return contains(text.text(), "[") && holds_any(text.lower(), {"user:"});
}

}  // namespace zantibrel
