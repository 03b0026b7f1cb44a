// dotnet's frame and C# error patterns, and the quick test for a frame.

#include "plugins/dotnet_plugin/parser.hpp"

#include <algorithm>

#include "base/utils/line_pieces.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_pattern.hpp"
#include "base/utils/unicode_space.hpp"

namespace zantibrel::dotnet {

const Regex& frame_pattern() {
    static const Regex pattern(unicode_pattern(
        R"((?m)^\s*at\s+(?P<method>[\w\.<>]+)\((?P<args>.*)\)(?:\s+in\s+(?P<file>.*?):line\s+(?P<line>\d+))?)"));
    return pattern;
}

const Regex& cs_error_pattern() {
    static const Regex pattern(unicode_pattern(
        R"((?m)^(?P<file>.*)\((?P<line>\d+),(?P<col>\d+)\):\s+error\s+(?P<code>CS\d+):\s+(?P<msg>.*))"));
    return pattern;
}

// A frame needs a line whose first word starts with "at" and a white-space
// character after it; only then is the pattern asked.
bool has_frame(std::string_view text, LinePieceView lines) {
    const bool candidate = std::any_of(lines.begin(), lines.end(), [](const LinePiece& piece) {
        const std::string_view rest = trim_start_unicode_space(piece.raw);
        return rest.starts_with("at") && (rest.size() == 2 || unicode_space_length(rest, 2) > 0);
    });
    return candidate && frame_pattern().is_match(text);
}

// The white space around "error" may be any, so the literals are taken apart.
bool has_cs_error(std::string_view text) {
    return contains(text, "):") && contains(text, "error") && contains(text, "CS") && cs_error_pattern().is_match(text);
}

}  // namespace zantibrel::dotnet
