// java_stack's line shapes: trace headers, frames, causes and exception types.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zantibrel::java_stack {

inline constexpr std::string_view kTraceHeader = "Exception in thread";

// A line holding "Exception in thread" anywhere.
bool is_trace_header(std::string_view line);
// A line that opens a trace: one holding "Exception in thread", or one that
// opens with an exception's class name followed by a colon or nothing, with
// a frame line after it (a trace that printStackTrace or a logger wrote).
bool opens_trace(std::string_view line, std::string_view next_line);
// The simple name of the exception class that a trace's opening line names.
std::optional<std::string_view> trace_exception_type(std::string_view line);
// A line that begins with optional white space and "at ".
bool is_frame_line(std::string_view line);
// A line that begins with "Caused by:", optionally after one tab.
bool is_cause_line(std::string_view line);
// A line that begins with optional white space and "Caused by:": a cause at
// any depth of a trace (a suppressed exception's causes stand at its own depth).
bool is_cause_line_at_any_depth(std::string_view line);
// A line that begins with optional white space and "Suppressed:".
bool is_suppressed_line(std::string_view line);
// The simple name of the exception class that a "Caused by:" or "Suppressed:"
// line names, at any indentation: each is an exception of the trace's chain.
std::optional<std::string_view> chained_exception_type(std::string_view line);

// The simple class name of the first "java." class in the line, up to the
// first ':' after it.
std::optional<std::string_view> extract_exception_type(std::string_view line);

// A simple class name that names an exception: a known one, or one ending
// with "Error", "Exception" or "Throwable".
bool is_known_exception_name(std::string_view simple_name);

}  // namespace zantibrel::java_stack
