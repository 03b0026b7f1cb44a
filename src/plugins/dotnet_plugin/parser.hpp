// dotnet's line shapes: stack frames and C# compiler errors.
#pragma once

#include <optional>
#include <string_view>

#include "base/utils/line_pieces.hpp"
#include "base/utils/regex.hpp"

namespace zantibrel::dotnet {

// "at Method(args) in File:line N", at the start of a line.
const Regex& frame_pattern();
// "File(line,col): error CSnnnn: message".
const Regex& cs_error_pattern();

// The frame a line holds, none where its parentheses say where a JVM frame
// stands ("at com.acme.Foo.run(Foo.java:12)"): a Java trace is no .NET one,
// whatever its names.
std::optional<RegexMatch> find_frame(std::string_view line);

// Whether a line of the text holds a frame, or the text a compiler error; the
// patterns run only where the literals they need occur. `lines` are the
// text's pieces.
bool has_frame(LinePieceView lines);
bool has_cs_error(std::string_view text);

}  // namespace zantibrel::dotnet
