// dotnet's frame and C# error patterns, and the quick test for a frame.

#include "plugins/dotnet_plugin/parser.hpp"

#include <algorithm>

#include "base/utils/line_pieces.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_pattern.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/plugin_support/jvm_frame_location.hpp"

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

namespace {

// What the pattern's argument group takes: from the line's first "(" (the
// method's name holds none) to its last ")".
std::string_view inside_parentheses(std::string_view line) {
    const std::size_t open = line.find('(');
    const std::size_t close = line.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) return {};
    return line.substr(open + 1, close - open - 1);
}

// A line whose first word starts with "at" and has a white-space character
// after it: only such a line is asked the pattern.
bool may_hold_frame(std::string_view line) {
    const std::string_view rest = trim_start_unicode_space(line);
    return rest.starts_with("at") && (rest.size() == 2 || unicode_space_length(rest, 2) > 0);
}

}  // namespace

std::optional<RegexMatch> find_frame(std::string_view line) {
    if (is_jvm_frame_location(inside_parentheses(line))) return std::nullopt;
    return frame_pattern().find(line);
}

bool has_frame(LinePieceView lines) {
    return std::any_of(lines.begin(), lines.end(), [](const LinePiece& piece) {
        return may_hold_frame(piece.content) && find_frame(piece.content).has_value();
    });
}

// The white space around "error" may be any, so the literals are taken apart.
bool has_cs_error(std::string_view text) {
    return contains(text, "):") && contains(text, "error") && contains(text, "CS") && cs_error_pattern().is_match(text);
}

}  // namespace zantibrel::dotnet
