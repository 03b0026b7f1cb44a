// The p4 diff-family compactor: diff, describe and shelved changes.
#pragma once

#include <string>
#include <string_view>

#include "plugins/vcs/shared/block_support/vcs_block_input.hpp"

namespace zantibrel::vcs_p4 {

// p4 diff-family output (`p4 diff`, `describe`, shelved changes): a change
// header as one line "CH:123 CR:20240115 OW:@alice CM: Fix bug" with its
// description joined to it, each listed file as "{letter}:{depot path}",
// each diff under a "DIFF:" marker with its body as it stands; section
// titles and the file-name lines of unified diffs dropped, the echoed
// command kept once at the top.
std::string compact_p4_diff_for_ai(std::string_view text);
std::string compact_p4_diff_for_ai(const VcsBlockInput& input);

}  // namespace zantibrel::vcs_p4
