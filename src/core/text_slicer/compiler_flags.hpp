// Compiler flags: their pattern and finding them in a text.
#pragma once

#include <string_view>
#include <vector>

#include "base/utils/regex.hpp"

namespace zantibrel {

// A compiler flag: "-D…", "-I…", "-U…", "-L…", "-f…", "-W…", "-o…", "-m…",
// "-std=…", "-O2", "-pipe" and the like.
const Regex& compiler_flag_regex();

// The whole matches of `compiler_flag_regex` in text order, read by hand
// on every line that is ASCII or class-free (the common case;
// class_free_text.hpp) and by the pattern on a line that may hold a flag
// among other text.
std::vector<std::string_view> find_compiler_flags(std::string_view text);

}  // namespace zantibrel
