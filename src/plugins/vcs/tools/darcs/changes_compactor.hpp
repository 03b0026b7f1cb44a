// darcs log and darcs changes compacted: one line per patch.
#pragma once

#include <string>
#include <string_view>

namespace zantibrel::vcs_darcs {

// darcs log and darcs changes: one line per patch, "CR:date OW:@author
// @hash CM:message" with the parts it has, and its changed files indented
// under it; every line outside a patch (the echoed command first) as
// written, where it stood; the input when that is not shorter. A patch ends
// at the next one, and at a line at the margin after its indented body.
std::string compact_darcs_changes_output(std::string_view text);

}  // namespace zantibrel::vcs_darcs
