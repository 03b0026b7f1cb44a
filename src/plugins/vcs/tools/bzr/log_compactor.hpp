// bzr log in its long form, one line per entry.
#pragma once

#include <string>
#include <string_view>

namespace zantibrel::vcs_bzr {

// bzr log in its long form, one line per entry after the heading:
// "r42 Mon 2024-01-15 10:30:00 +0000 OW:@Alice Smith CM:Fix the bug".
// Output without any entry keeps its first "bzr " line and its lines that
// are neither rules nor noise.
std::string compact_bzr_log(std::string_view text);

}  // namespace zantibrel::vcs_bzr
