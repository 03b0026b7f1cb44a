// dotnet's line shapes: stack frames and C# compiler errors.
#pragma once

#include <string_view>

#include "base/utils/line_pieces.hpp"
#include "base/utils/regex.hpp"

namespace zantibrel::dotnet {

// "at Method(args) in File:line N", at the start of a line.
const Regex& frame_pattern();
// "File(line,col): error CSnnnn: message".
const Regex& cs_error_pattern();

// Whether the text holds a frame or a compiler error anywhere; the patterns
// run only where the literals they need occur. `lines` are the text's pieces.
bool has_frame(std::string_view text, LinePieceView lines);
bool has_cs_error(std::string_view text);

}  // namespace zantibrel::dotnet
