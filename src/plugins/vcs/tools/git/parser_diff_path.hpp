// The "DIFF://{path}" line of a "diff --git" header.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zantibrel::vcs_git {

// The "DIFF://{path}" line of a "diff --git a/x b/x" header: the text after
// its first " b/", trimmed. None when the header has no " b/" (quoted paths).
std::optional<std::string> diff_path_line(std::string_view diff_git_line);

}  // namespace zantibrel::vcs_git
