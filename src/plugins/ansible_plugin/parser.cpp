#include "plugins/ansible_plugin/parser.hpp"

#include "base/utils/unicode_pattern.hpp"

namespace zantibrel::ansible {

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
