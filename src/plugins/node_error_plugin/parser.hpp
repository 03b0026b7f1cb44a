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
// Whether the parsers above read the line, without reading its parts.
bool is_node_error_line(std::string_view line);
bool is_node_frame_line(std::string_view line);

}  // namespace zantibrel
