// The bzr block recognisers: which of bzr's outputs a block of lines is, by its words and line forms.

#include "plugins/vcs/tools/bzr/bzr_block_recognisers.hpp"

#include "plugins/vcs/shared/recognition/listing_lines.hpp"
#include "plugins/vcs/shared/recognition/recogniser_lines.hpp"

namespace zantibrel {

bool looks_like_bzr_status(const VcsText& text) {
    return holds_any(text.lower(), {"bzr status", "bzr st"}) ||
           has_key_lines(text.text(), {"modified:", "added:", "removed:"}, 1);
}

bool looks_like_bzr_diff(const VcsText& text) {
    if (holds_any(text.lower(), {"bzr diff"})) return true;
    return any_line_starting_with(text.text(), {"=== modified file"}) &&
           any_line_starting_with(text.text(), {"--- ", "+++ ", "@@"});
}

bool looks_like_bzr_log(const VcsText& text) {
    if (holds_any(text.lower(), {"bzr log"})) return true;
    return any_line_starting_with(text.lower(), {"revno:"}) && any_line_starting_with(text.lower(), {"committer:"});
}

}  // namespace zantibrel
