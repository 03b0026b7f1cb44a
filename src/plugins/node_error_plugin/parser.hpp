// Node.js error and stack-frame lines read into their fields, and the tests for the lines a report keeps.
#pragma once

#include <optional>
#include <string_view>

namespace zantibrel {

// "TypeError: message": a capitalised class ending in Error or Exception.
struct NodeErrorLine {
    std::string_view error_class;
    std::string_view message;
};

// "  at function (file:line:col)", the position optional.
struct NodeFrameLine {
    std::string_view indent;
    std::string_view function;
    std::string_view file;
    std::optional<std::string_view> line;
    std::optional<std::string_view> column;
};

std::optional<NodeErrorLine> parse_node_error_line(std::string_view line);
std::optional<NodeFrameLine> parse_node_frame_line(std::string_view line);
// Whether a line is of the plugin's kind, without reading its parts: every
// line the parsers above read, and lines as node's own reports print them,
// which the plugin counts though it rewrites only what the parsers read: an error
// indented under the test that threw it and with its code in brackets
// ("  RangeError [Error]: x"), and frames in node's own modules or of an
// async function ("at Test.run (node:internal/test_runner/test:796:25)").
bool is_reported_node_error_line(std::string_view line);
bool is_reported_node_frame_line(std::string_view line);

}  // namespace zantibrel
