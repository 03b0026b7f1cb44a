// The ansible plugin: the compaction of a playbook run's output, and the tool's description.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/infra_tools_common/infra_tool_plugin.hpp"

namespace zantibrel {

// The whole compaction of a playbook run's output.
std::string compact_ansible(std::string_view text);

// A YAML syntax error report as one line, with its location when it names one.
std::string compact_ansible_syntax_error(std::string_view text);

// The part of a result's detail worth keeping: its message, the whole detail
// of a failure, or a detail that mentions an error; none otherwise.
std::optional<std::string> compact_ansible_detail(std::string_view status, std::string_view detail);

// One status group's host labels: plain hosts first in input order, then each
// looped host once with its items, hosts in byte order.
std::string compact_ansible_hosts(const std::vector<std::string>& labels);

// The item label of a loop result ("(item=nginx) => ..."), or none.
std::optional<std::string> compact_ansible_loop_item(std::string_view text);

// Whether the compaction reads the trimmed line as the playbook's own: a
// task, handler, result or recap line, or a syntax error's heading.
bool ansible_owns_line(std::string_view trimmed_line);

// Playbook runs, each from its first line to its recap's host lines or the
// next command line: that first line, the failures, one line per task saying
// which hosts ended in which state, and the play recap; the other tools'
// lines before, between and after the runs stay as written where they stood.
// A task's line stands where its results stood, above any line kept after
// them (a failure, another tool's line, the next play's header).
struct AnsibleTool {
    static constexpr std::string_view NAME = "ansible";
    static constexpr std::uint8_t PRIORITY = 91;
    static constexpr std::array<std::string_view, 4> KEYWORDS = {"play [", "task [", "play recap", "ansible-playbook"};
    static constexpr auto LINE_OPENING_KEYWORDS = KEYWORDS;
    static std::string compact(std::string_view text, const PluginContext& /*context*/) {
        return compact_ansible(text);
    }
    static bool owns_line(std::string_view trimmed_line) { return ansible_owns_line(trimmed_line); }
};
using AnsiblePlugin = InfraToolPluginOf<AnsibleTool>;

}  // namespace zantibrel
