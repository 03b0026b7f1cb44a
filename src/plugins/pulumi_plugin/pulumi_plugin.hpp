// The Pulumi plugin (`PulumiTool`): a preview or update compacted to its operations.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "plugins/infra_tools_common/infra_tool_plugin.hpp"

namespace zantibrel {

// The whole compaction of a preview or update; each operation's type and name
// become a path placeholder through the context's dictionary manager, when it
// has one.
std::string compact_pulumi(std::string_view text, const PluginContext& context);

// Whether a trimmed line is a resource's row: what the compaction writes of
// the resource's operation stands for it, its failure too.
bool is_pulumi_resource_row(std::string_view trimmed);

// Previews and updates, each run from its heading (the lines above it are
// another tool's, as written): the first line, the resource summary and failures,
// the diagnostics and the run's summary as written, every other line counted
// where it stood, the operations counted by kind, and one line per operation
// with the resource's type and name as a placeholder and its latest status.
struct PulumiTool {
    static constexpr std::string_view NAME = "pulumi";
    static constexpr std::uint8_t PRIORITY = 92;
    static constexpr std::array<std::string_view, 4> KEYWORDS = {"previewing update", "updating (",
                                                                 "pulumi:pulumi:stack", "pulumi up"};
    static std::string compact(std::string_view text, const PluginContext& context) {
        return compact_pulumi(text, context);
    }
    static bool owns_line(std::string_view trimmed) { return is_pulumi_resource_row(trimmed); }
};
using PulumiPlugin = InfraToolPluginOf<PulumiTool>;

}  // namespace zantibrel
