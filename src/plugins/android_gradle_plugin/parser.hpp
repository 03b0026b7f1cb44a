// android_gradle's line readers: Gradle's own progress lines, its task lines and dependency downloads.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace zantibrel {

// A task progress line ("> Task ", after leading white space): Gradle's
// header of a task, under which the task's tools print their output.
bool is_task_line(std::string_view line);

// The task lines, in order; the lines themselves, not their shortened forms.
std::vector<std::string_view> select_task_lines(const std::vector<std::string_view>& lines);

// What a line of Gradle's own progress is ("task" or "download"), none for
// any other line: the build's report, or what a tool printed under a task.
std::optional<std::string_view> progress_kind(std::string_view line);

}  // namespace zantibrel
