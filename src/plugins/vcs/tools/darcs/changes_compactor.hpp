// darcs log and darcs changes compacted: one line per patch.
#pragma once

#include <string>
#include <string_view>

namespace zantibrel::vcs_darcs {

// darcs log and darcs changes: the echoed commands first, wherever they
// stood, then one line per patch, "CR:date OW:@author @hash CM:message" with
// the parts it has, and its changed files indented under it; the input when
// that is not shorter.
std::string compact_darcs_changes_output(std::string_view text);

}  // namespace zantibrel::vcs_darcs
