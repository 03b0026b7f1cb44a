// The cvs block compactor: the echoed subcommand picks the compactor of its output.
#pragma once

#include <string>
#include <string_view>

#include "plugins/vcs/shared/block_support/vcs_block_input.hpp"

namespace zantibrel::vcs_cvs {

// The cvs block compactor: the echoed subcommand picks the compactor of its
// output (tag, log, status and edit, commit, unedit, update and checkout);
// any other output takes the general line pass. A text under 30 bytes comes
// back unchanged.
std::string compact_cvs_output(std::string_view text);
std::string compact_cvs_output(const VcsBlockInput& input);

// cvs annotate: each line's revision, author and date squeezed, the source
// text after "): " as written.
std::string compact_cvs_annotate_output(std::string_view text);

// The diff pass: the echoed command line once, "====" rules gone, and one
// "--- " or "+++ " header dropped after each "Index: " line, which names the
// file already.
std::string compact_cvs_diff_output(std::string_view text);

}  // namespace zantibrel::vcs_cvs
