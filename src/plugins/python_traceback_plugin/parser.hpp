// Python traceback lines: frame and exception lines read into their fields.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zantibrel {

inline constexpr std::string_view kTracebackHeader = "Traceback (most recent call last):";
inline constexpr std::string_view kFrameMark = "  File ";
inline constexpr std::string_view kChainMarker = "During handling of the above exception";

// A frame line: "  File \"app.py\", line 3, in main".
struct PythonFrame {
    std::string_view file;
    std::string_view line_number;
    std::string_view function;  // to the end of the line
};

// An exception line: "ValueError: bad value".
struct PythonException {
    std::string_view type;
    std::string_view message;
};

// A builtin exception name, or one ending with "Error", "Exception" or "Warning".
bool is_exception_like(std::string_view name);

// The exception type before the first ':' of a line, trimmed, when it is
// exception-like.
std::optional<std::string> extract_exception_type(std::string_view line);

// The first frame found anywhere in the line.
std::optional<PythonFrame> find_frame(std::string_view line);

// The whole line read as "type: message" (the type of letters, digits, '_' and '.').
std::optional<PythonException> parse_exception_line(std::string_view line);

}  // namespace zantibrel
