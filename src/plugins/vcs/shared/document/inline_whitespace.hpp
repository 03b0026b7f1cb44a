// The words of a text joined with single blanks.
#pragma once

#include <string>
#include <string_view>

namespace zantibrel {

// The words of the text joined with single blanks: every run of white space,
// line breaks included, becomes one blank, and none is left at either end.
std::string collapse_inline_whitespace(std::string_view text);

}  // namespace zantibrel
