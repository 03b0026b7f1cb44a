// cloud_log's detection hints: which kinds of hint text a text holds.
#pragma once

#include <span>
#include <string_view>

namespace zantibrel::cloud_log {

// Which kinds of detection hint texts a text holds (byte for byte).
struct DetectHints {
    bool command = false;           // an echoed log command ("aws logs tail", ...)
    bool structured_field = false;  // a quoted JSON key of a cloud log envelope
    bool pipe_time_column = false;  // "| timestamp", "| TimeGenerated", ...
    bool csv_time_column = false;   // "timestamp,", "TimeGenerated,", ...
};

// All hint kinds in one pass over the text.
DetectHints find_detect_hints(std::string_view text);

// The command and structured-field hint texts: each alone lifts the score
// to a match.
std::span<const std::string_view> command_and_field_hint_texts();

// Whether the text is output of a cloud log tool: it holds a structured-field
// hint, an echoed log command line, or a CSV or pipe header naming a time
// and a message column.
bool is_cloud_tool_output(std::string_view text);

}  // namespace zantibrel::cloud_log
