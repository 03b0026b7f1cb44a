// git_diff's line shapes: file headers and hunk headers.
#pragma once

#include <string_view>

namespace zantibrel {

// How a file header and a hunk header begin.
inline constexpr std::string_view kFileHeaderStart = "diff --git";
inline constexpr std::string_view kHunkHeaderStart = "@@ -";
// How git's own file header begins: its old path follows.
inline constexpr std::string_view kGitFileHeaderStart = "diff --git a/";

// Whether `text` begins with a hunk header that carries all four numbers
// ("@@ -a,b +c,d @@", with any section heading after it).
bool opens_with_hunk_header(std::string_view text);

}  // namespace zantibrel
