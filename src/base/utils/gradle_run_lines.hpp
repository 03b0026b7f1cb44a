// Gradle's own lines that frame a build's run in its console output: a task's header and the lines that close the
// run.
#pragma once

#include <optional>
#include <string_view>

#include "base/utils/ascii_classes.hpp"

namespace zantibrel {

// A task's header as Gradle prints it ("> Task :app:compileJava FAILED", after
// leading white space): the task's path and the outcome written after it,
// empty where none is (a task that ran, or one whose outcome a later header of
// the same task tells, as Gradle writes it once the output it printed while
// running is over).
struct GradleTaskHeader {
    std::string_view path;
    std::string_view outcome;
};

namespace gradle_run_lines_detail {
std::optional<GradleTaskHeader> read_task_header(std::string_view line);
}  // namespace gradle_run_lines_detail

inline std::optional<GradleTaskHeader> read_gradle_task_header(std::string_view line) {
    // A header opens with '>' or white space: most lines are told apart by
    // their first byte, without a call.
    if (line.empty()) return std::nullopt;
    const auto first = static_cast<unsigned char>(line.front());
    if (first != '>' && first < 0x80 && !is_ascii_space(line.front())) return std::nullopt;
    return gradle_run_lines_detail::read_task_header(line);
}

// Whether a line ends the run of Gradle that task headers before it opened:
// Gradle's close of the run, its failure report ("FAILURE: Build failed with
// an exception.") or its verdict ("BUILD SUCCESSFUL in 9s", "BUILD FAILED in
// 3s"), after leading white space, after which it prints no task of the run;
// or the command line of the next command.
bool ends_gradle_run(std::string_view line);

}  // namespace zantibrel
