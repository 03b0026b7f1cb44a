// ci_log's readers: which CI system printed the log, and its step lines.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zantibrel {

// The CI system that printed the log, by the first provider whose markers
// occur (ASCII case ignored); "ci" when none does.
std::string_view detect_provider(std::string_view text);

// The name of the step a trimmed line opens, or none.
std::optional<std::string> parse_step_name(std::string_view line);

// Whether a trimmed line is a runner's own framing that opens its log or one
// of its steps: the runner's header or a step's opening line.
bool opens_ci_framing(std::string_view line);

// Whether a trimmed line is a runner's last line of a run: its result.
bool closes_ci_run(std::string_view line);

// Whether a trimmed line closes a group: on GitHub the fold of a step's
// command, after which the runner writes the step's own output, so the
// step goes on until the next one opens.
bool is_group_end_line(std::string_view line);

// Whether a trimmed line closes the current step.
bool is_step_end_line(std::string_view line);

// A step title made a name: blanks collapsed, quotes, brackets and colons
// taken off both ends, cut to 64 characters; "step" when nothing is left.
std::string clean_step_name(std::string_view title);

// At most 64 characters: a longer text keeps 61 and gains "...".
std::string truncate_ci_text(std::string_view text);

// The value of key='value' in the line (first occurrence of the key), or none.
std::optional<std::string_view> extract_service_value(std::string_view line, std::string_view key);

}  // namespace zantibrel
