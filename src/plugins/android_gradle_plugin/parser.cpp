// android_gradle's line readers: Gradle's own progress lines, its task lines and dependency downloads.

#include "plugins/android_gradle_plugin/parser.hpp"

#include "base/utils/unicode_space.hpp"

namespace zantibrel {

bool is_task_line(std::string_view line) { return trim_start_unicode_space(line).starts_with("> Task "); }

std::vector<std::string_view> select_task_lines(const std::vector<std::string_view>& lines) {
    std::vector<std::string_view> tasks;
    for (const std::string_view line : lines) {
        if (is_task_line(line)) tasks.push_back(line);
    }
    return tasks;
}

std::optional<std::string_view> progress_kind(std::string_view line) {
    if (is_task_line(line)) return "task";
    if (trim_start_unicode_space(line).starts_with("Download ")) return "download";
    return std::nullopt;
}

}  // namespace zantibrel
