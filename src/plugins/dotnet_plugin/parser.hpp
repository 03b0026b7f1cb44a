#pragma once

#include <string_view>

#include "base/utils/regex.hpp"

namespace zantibrel::dotnet {

// "at Method(args) in File:line N", at the start of a line.
const Regex& frame_pattern();
// "File(line,col): error CSnnnn: message".
const Regex& cs_error_pattern();

// Whether the text holds a frame or a compiler error anywhere; the patterns
// run only where the literals they need occur.
bool has_frame(std::string_view text);
bool has_cs_error(std::string_view text);

}  // namespace zantibrel::dotnet
