#pragma once

#include <string>
#include <string_view>

namespace zantibrel {

// Whether a line of a tool's output reports trouble: it holds "abort",
// "cannot", "conflict", "error", "failed", "rejected" or "warning" in any
// ASCII case. A compaction that drops lines keeps these.
bool is_vcs_problem_line(std::string_view line);

// The line with a "!" in front when it holds "conflict", "error:", "failed"
// or "rejected" in any ASCII case, unless it already begins with "!"; any
// other line as it is.
std::string mark_problem_line(std::string_view line);

}  // namespace zantibrel
