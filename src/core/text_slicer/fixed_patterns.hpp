// Builders for the slicer's process-wide patterns and automatons.
#pragma once

#include <initializer_list>
#include <string_view>

#include "base/utils/aho_corasick.hpp"
#include "base/utils/regex.hpp"

namespace zantibrel {

// Builders for the slicer's process-wide patterns: a failure is a programming
// error whose message starts with the pattern's own code.
Regex compile_fixed_regex(std::string_view pattern, std::string_view code);
AhoCorasick build_fixed_automaton(std::initializer_list<std::string_view> strings, std::string_view code);

}  // namespace zantibrel
