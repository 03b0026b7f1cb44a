// The darcs block recognisers: which of darcs's outputs a block of lines is, by its words and line forms.

#include "plugins/vcs/tools/darcs/darcs_block_recognisers.hpp"

#include "plugins/vcs/shared/recognition/listing_lines.hpp"
#include "plugins/vcs/shared/recognition/recogniser_lines.hpp"

namespace zantibrel {

bool looks_like_darcs_whatsnew_listing(const VcsText& text) {
    return holds_any(text.lower(), {"darcs whatsnew"}) || has_key_lines(text.text(), {"A ", "M ", "R "}, 1);
}

bool looks_like_darcs_diff(const VcsText& text) {
    if (holds_any(text.lower(), {"darcs diff"})) return true;
    return any_line_starting_with(text.text(), {"--- "}) && any_line_starting_with(text.text(), {"+++ "});
}

bool looks_like_darcs_changes(const VcsText& text) {
    if (holds_any(text.lower(), {"darcs changes", "darcs log"})) return true;
    return any_line_starting_with(text.lower(), {"author:"}) && any_line_starting_with(text.lower(), {"date:"});
}

}  // namespace zantibrel
