// android_gradle's line readers: Gradle's own progress lines, its task lines and dependency downloads.
#pragma once

#include <optional>
#include <string_view>

#include "base/utils/gradle_run_lines.hpp"

namespace zantibrel {

// A task progress line ("> Task :path", after leading white space): Gradle's
// header of a task, under which the task's tools print their output.
bool is_task_line(std::string_view line);

// What a line of Gradle's own progress is ("task" or "download"), none for
// any other line: the build's report, or what a tool printed under a task.
std::optional<std::string_view> progress_kind(std::string_view line);

}  // namespace zantibrel
