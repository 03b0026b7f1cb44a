// The finishing steps of a version-control compaction: echoed command kept, dates shortened, length guard.
#pragma once

#include <string>
#include <string_view>

namespace zantibrel {

// The words of a text, ASCII-lower-cased and joined by single blanks.
std::string normalize_words(std::string_view text);

// Whether two texts hold the same words, ignoring ASCII case and spacing.
bool same_words_ignoring_case(std::string_view a, std::string_view b);

// The result with the input's echoed version-control command line in front,
// unless the result already begins with that command (same words, or the
// same first two words).
std::string keep_echoed_command_line(std::string_view input, std::string result);

// The date field of every line with its time of day written short,
// "2024-01-15 10:30:45" as "20240115 10:30": the seconds go, a time zone
// after them stays, and a time with a fraction keeps its seconds ("20240115
// 10:30:45.123"). The field is a line's first date-time; a later one is
// quoted text and stays, as do the lines of a diff hunk.
std::string compact_vcs_timestamps(std::string text);

// The compacted text, or a copy of the input when the compacted text is
// longer than it, both measured without their trailing line breaks.
std::string keep_input_if_result_longer(std::string_view input, std::string compacted);

// The result ending with one line feed when the input does, and with no line
// feed (nor the carriage return before it) when the input does not.
std::string match_trailing_newline(std::string_view input, std::string result);

}  // namespace zantibrel
