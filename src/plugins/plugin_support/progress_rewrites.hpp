// The error states of a line rewritten in place by carriage returns, kept as lines of their own.
#pragma once

#include <string>
#include <string_view>

namespace zantibrel {

// For a line rewritten in place by carriage returns: appends each state
// before `shown` (the part of `line` that `last_shown_state` gives) that
// reports an error, trimmed, as a line of its own with its line feed. A
// progress rewrite folds progress, never an error's text.
void append_earlier_error_states(std::string& out, std::string_view line, std::string_view shown);

}  // namespace zantibrel
