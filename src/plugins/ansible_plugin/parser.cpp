#include "plugins/ansible_plugin/parser.hpp"

#include "base/utils/text_search.hpp"
#include "base/utils/unicode_pattern.hpp"

namespace zantibrel::ansible {

namespace {

const Regex& task_regex() {
    static const Regex regex("^TASK \\[(.+?)\\]");
    return regex;
}

const Regex& handler_regex() {
    static const Regex regex("^RUNNING HANDLER \\[(.+?)\\]");
    return regex;
}

const Regex& result_regex() {
    static const Regex regex(
        unicode_pattern("^(ok|changed|failed|unreachable|skipping): \\[([^\\]]+)\\](?:\\s*=>\\s*(.+))?"));
    return regex;
}

}  // namespace

std::optional<RegexMatch> find_task(std::string_view line) {
    if (!line.starts_with("TASK [")) return std::nullopt;
    return task_regex().find(line);
}

std::optional<RegexMatch> find_handler(std::string_view line) {
    if (!line.starts_with("RUNNING HANDLER [")) return std::nullopt;
    return handler_regex().find(line);
}

std::optional<RegexMatch> find_result(std::string_view line) {
    if (!starts_with_any(line, {"ok: [", "changed: [", "failed: [", "unreachable: [", "skipping: ["})) {
        return std::nullopt;
    }
    return result_regex().find(line);
}

const Regex& recap_regex() {
    static const Regex regex(unicode_pattern("^(\\S+)\\s+:\\s+(.+)$"));
    return regex;
}

const Regex& syntax_location_regex() {
    static const Regex regex(unicode_pattern("'([^']+)': line (\\d+), column (\\d+)"));
    return regex;
}

const Regex& msg_regex() {
    static const Regex regex(unicode_pattern("\"msg\"\\s*:\\s*\"([^\"]+)\""));
    return regex;
}

const Regex& loop_item_regex() {
    static const Regex regex("^\\(item=([^)]+)\\)");
    return regex;
}

const Regex& host_item_regex() {
    static const Regex regex("^([^\\[]+)\\[([^\\]]+)\\]$");
    return regex;
}

}  // namespace zantibrel::ansible
