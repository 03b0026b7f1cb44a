// Node.js error and stack-frame lines: their patterns, the quick byte tests before them, and the line readers.
#include "plugins/node_error_plugin/parser.hpp"

#include "base/utils/ascii_classes.hpp"
#include "base/utils/regex.hpp"
#include "base/utils/unicode_pattern.hpp"
#include "base/utils/unicode_space.hpp"

namespace zantibrel {

namespace {

const Regex& error_line_regex() {
    static const Regex regex(unicode_pattern("^(?P<class>[A-Z]\\w*(?:Error|Exception)): (?P<msg>.*)$"));
    return regex;
}

const Regex& frame_line_regex() {
    static const Regex regex(
        unicode_pattern("^\\s*at (?P<func>[^\\s]+) \\((?P<file>[^:]+)(?::(?P<line>\\d+):(?P<col>\\d+))?\\)$"));
    return regex;
}

const Regex& reported_error_line_regex() {
    static const Regex regex(unicode_pattern("^\\s*[A-Z]\\w*(?:Error|Exception)(?: \\[[^\\]]*\\])?: "));
    return regex;
}

const Regex& reported_frame_line_regex() {
    static const Regex regex(unicode_pattern("^\\s*at (?:async )?[^\\s]+ \\((?:node:)?[^:]+(?::\\d+:\\d+)?\\)$"));
    return regex;
}

// The reported error pattern opens, past white space, with a capital.
bool may_be_reported_error_line(std::string_view line) {
    const std::string_view rest = trim_start_unicode_space(line);
    return !rest.empty() && is_ascii_upper(rest.front()) &&
           (line.find("Error") != std::string_view::npos || line.find("Exception") != std::string_view::npos);
}

// Every error line holds one of these; most lines hold neither.
bool may_be_error_line(std::string_view line) {
    return line.find("Error: ") != std::string_view::npos || line.find("Exception: ") != std::string_view::npos;
}

// Both frame patterns open, past white space, with "at ", name a function
// before " (" and end with ")": "at " stands in many a line of prose, and a
// Java frame opens its parenthesis right after the function.
bool may_be_frame_line(std::string_view line) {
    const std::string_view rest = trim_start_unicode_space(line);
    return rest.starts_with("at ") && rest.ends_with(')') && rest.find(" (") != std::string_view::npos;
}

}  // namespace

bool is_reported_node_error_line(std::string_view line) {
    return may_be_reported_error_line(line) && reported_error_line_regex().is_match(line);
}

bool is_reported_node_frame_line(std::string_view line) {
    return may_be_frame_line(line) && reported_frame_line_regex().is_match(line);
}

std::optional<NodeErrorLine> parse_node_error_line(std::string_view line) {
    if (!may_be_error_line(line)) return std::nullopt;
    auto match = error_line_regex().find(line);
    if (!match) return std::nullopt;
    return NodeErrorLine{*match->groups[1], *match->groups[2]};
}

std::optional<NodeFrameLine> parse_node_frame_line(std::string_view line) {
    if (!may_be_frame_line(line)) return std::nullopt;
    auto match = frame_line_regex().find(line);
    if (!match) return std::nullopt;
    const std::string_view indent = line.substr(0, line.size() - trim_start_unicode_space(line).size());
    return NodeFrameLine{indent, *match->groups[1], *match->groups[2], match->groups[3], match->groups[4]};
}

}  // namespace zantibrel
