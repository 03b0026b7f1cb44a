// The hg block recognisers: which of hg's outputs a block of lines is, by its words and line forms.

#include "plugins/vcs/tools/hg/hg_block_recognisers.hpp"

#include "plugins/vcs/shared/recognition/listing_lines.hpp"
#include "plugins/vcs/shared/recognition/recogniser_lines.hpp"

namespace zantibrel {

bool looks_like_hg_status(const VcsText& text) {
    return holds_any(text.lower(), {"hg status"}) || has_status_code_line(text.text());
}

bool looks_like_hg_diff(const VcsText& text) { return holds_any(text.lower(), {"hg diff", "diff -r ", "@@ -"}); }

bool looks_like_hg_log(const VcsText& text) { return holds_any(text.lower(), {"hg log", "changeset:", "summary:"}); }

}  // namespace zantibrel
