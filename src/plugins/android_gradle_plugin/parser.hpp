// android_gradle's line readers: task lines, the actionable-tasks summary and diagnostic details.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "plugins/android_gradle_plugin/types.hpp"

namespace zantibrel {

// The task progress lines ("> Task ", after leading white space), in order.
std::vector<std::string_view> select_task_lines(const std::vector<std::string_view>& lines);

// The counts of a trimmed "N actionable tasks: ..." line; none when the line
// is no such line or a count does not fit 64 bits.
std::optional<ActionableSummary> parse_actionable_summary(std::string_view trimmed);

// Compiler and test diagnostics, stack frames, links and signing notices.
bool is_diagnostic_detail(std::string_view trimmed);

// What CI runners print around a Gradle run, and test failure notices.
bool is_ci_gradle_signal(std::string_view trimmed);

}  // namespace zantibrel
