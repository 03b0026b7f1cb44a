// Gradle's task headers and the lines that end its run.

#include "base/utils/gradle_run_lines.hpp"

#include "base/utils/command_prompt.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"

namespace zantibrel {

namespace {

constexpr std::string_view kTaskHeader = "> Task :";

}  // namespace

std::optional<GradleTaskHeader> gradle_run_lines_detail::read_task_header(std::string_view line) {
    const std::string_view trimmed = trim_start_unicode_space(line);
    if (!trimmed.starts_with(kTaskHeader)) return std::nullopt;
    // The path runs from its colon to the first blank; Gradle writes the outcome after one.
    const std::string_view rest = trimmed.substr(kTaskHeader.size() - 1);
    const std::string_view path = text_before_space(rest);
    if (path.size() < 2) return std::nullopt;
    return GradleTaskHeader{path, trim_unicode_space(rest.substr(path.size()))};
}

bool ends_gradle_run(std::string_view line) {
    return starts_with_any(trim_start_unicode_space(line),
                           {"FAILURE: Build ", "BUILD SUCCESSFUL in ", "BUILD FAILED in "}) ||
           is_command_line(line);
}

}  // namespace zantibrel
