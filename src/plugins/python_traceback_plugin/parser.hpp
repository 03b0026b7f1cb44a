// Python traceback lines: frame and exception lines read into their fields.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zantibrel {

inline constexpr std::string_view kTracebackHeader = "Traceback (most recent call last):";
inline constexpr std::string_view kFrameMark = "  File ";
inline constexpr std::string_view kChainMarker = "During handling of the above exception";
// The other way a chain is joined, the later exception raised from the
// earlier: "The above exception was the direct cause of the following
// exception:", or as a web framework writes it with the earlier exception
// inside ("The above exception (…) was the direct cause …").
inline constexpr std::string_view kDirectCauseMarker = "was the direct cause of the following exception";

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

// The first frame found anywhere in the line.
std::optional<PythonFrame> find_frame(std::string_view line);

// The whole line read as "type: message" (the type of letters, digits, '_' and '.').
std::optional<PythonException> parse_exception_line(std::string_view line);

// Whether a line joins two exceptions of a chain, either way Python writes it.
bool is_chain_marker(std::string_view line);

// What a traceback's lines open with, read from its header line: the text
// before "Traceback" ("web-1  | ", a group's "    | "), where an exception
// group's own header ("  + Exception Group Traceback …") has the "|" its
// lines open with in place of its "+".
std::string traceback_margin(std::string_view header_line);

// A traceback's line without its margin; the whole line where it does not
// open with it (a logger writes its prefix on the header alone).
std::string_view past_margin(std::string_view line, std::string_view margin);

// A line of an exception group's display without the bars it stands behind
// ("    | ValueError: 1" gives "ValueError: 1").
std::string_view past_group_bars(std::string_view line);

// Whether a line is a rule of an exception group's display, which opens
// each of its sub-exceptions and closes the last ("+-+---- 1 ----").
bool is_group_rule(std::string_view line);

// The type an exception line names, read as Python writes it: a dotted
// name at the line's start, then ": " and the message, or alone where the
// name is exception-like ("KeyboardInterrupt"); none for any other line.
std::optional<std::string_view> exception_line_type(std::string_view line);

}  // namespace zantibrel
