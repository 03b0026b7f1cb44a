// A pattern's twin for class-free text, where its Unicode classes are read as ASCII.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zantibrel {

// A pattern's twin over class-free text (class_free_text.hpp): every Unicode
// class read as its ASCII members, every non-ASCII member of a bracket
// dropped. On a text whose characters are ASCII or class-free, the twin finds
// the same matches with the same groups, and it compiles in a fraction of
// the time. Empty when the twin would be the pattern itself, or when the
// pattern holds what this reading cannot keep exact: a non-ASCII literal
// outside brackets, a dropped member that is class-free or that case folding
// joins to an ASCII letter, a class name other than L, M, N, Nd, Nl and Pc, a negated
// class name inside brackets, an octal escape, raw non-ASCII bytes.
std::optional<std::string> ascii_twin_pattern(std::string_view pattern, bool case_insensitive);

}  // namespace zantibrel
