// Whether a short slice holds a keyword that makes it worth asking the plugins about.
#pragma once

#include <array>
#include <string_view>

namespace zantibrel {

// Byte strings whose presence makes a short slice worth asking the plugins
// about. Matched exactly and anywhere, also inside words ("select" is none).
inline constexpr std::array<std::string_view, 27> DISPATCH_KEYWORDS = {
    "gcc",        "g++",    "make[",  "error:", "warning:", "note:",      "at ",  "Traceback", "Exception",
    "Caused by:", "{",      "[",      "http",   "https",    "diff --git", "--- ", "+++ ",      "SELECT",
    "INSERT",     "UPDATE", "DELETE", "/",      "\\",       ".",          "-",    "_",         ":",
};

// Whether any of the dispatch keywords occurs in the text.
bool contains_any_keyword(std::string_view text);

}  // namespace zantibrel
