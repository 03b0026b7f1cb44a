// gcc_log's counting of diagnostics by kind, and which warnings are folded.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "plugins/gcc_log_plugin/types.hpp"

namespace zantibrel::gcc_log {

// Counts one line of the slice as an undefined reference, error, warning or
// note; the first kind that applies decides.
void classify(GccCompactionState& state, std::string_view line, std::size_t index);

// "{flag} {message}" of a warning line, such as
// "[-Wunused-variable] unused variable 'x'"; none without "warning:".
std::optional<std::string> gcc_warning_signature(std::string_view line);

// Whether the line at `index` is the fourth or a later one of its signature.
bool should_fold_warning(const GccCompactionState& state, std::size_t index, const std::string& signature);

// The line that stands for the folded lines of a signature, if it has any.
std::optional<std::string> generate_fold_summary(const GccCompactionState& state, const std::string& signature);

// Warnings, errors or undefined references; notes alone are no issue.
bool has_issues(const GccCompactionState& state);

// "[SUMMARY] 2 errors, 5 warnings, 1 notes in this block" (always plural),
// counted before folding; none without issues.
std::optional<std::string> generate_summary(const GccCompactionState& state);

// Whether `classify` counts the line among the summary's errors.
bool is_counted_as_error(std::string_view line);

// Whether the line holds "error:", "warning:" or "note:": a diagnostic, under
// which a code frame may stand.
bool is_diagnostic_line(std::string_view line);

// A numbered source line or a caret line printed under a diagnostic.
bool is_gcc_diagnostic_context_line(std::string_view line);

}  // namespace zantibrel::gcc_log
