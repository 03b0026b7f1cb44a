// android_gradle's line readers: Gradle's own progress lines, its task lines and dependency downloads.

#include "plugins/android_gradle_plugin/parser.hpp"

#include "base/utils/unicode_space.hpp"

namespace zantibrel {

bool is_task_line(std::string_view line) { return read_gradle_task_header(line).has_value(); }

std::optional<std::string_view> progress_kind(std::string_view line) {
    if (is_task_line(line)) return "task";
    if (trim_start_unicode_space(line).starts_with("Download ")) return "download";
    return std::nullopt;
}

}  // namespace zantibrel
