// git_diff's line shapes: file headers and hunk headers.
#pragma once

#include <optional>
#include <string_view>

namespace zantibrel {

// How a file header and a hunk header begin.
inline constexpr std::string_view kFileHeaderStart = "diff --git";
inline constexpr std::string_view kHunkHeaderStart = "@@ -";
// How git's own file header begins: its old path follows.
inline constexpr std::string_view kGitFileHeaderStart = "diff --git a/";

// The complete hunk header that `text` begins with ("@@ -a,b +c,d @@"), cut
// before whatever follows its second "@@"; none when the text does not begin
// with one that carries all four numbers.
std::optional<std::string_view> leading_hunk_header(std::string_view text);

}  // namespace zantibrel
