#pragma once

#include <string>
#include <string_view>

#include "plugins/infra_tools_common/infra_tool_plugin.hpp"

namespace zantibrel {

// Previews and updates: the first line, the resource summary and failures,
// the operations counted by kind, and one line per operation with the
// resource's type and name as a placeholder.
class PulumiPlugin final : public InfraToolPlugin {
public:
    static constexpr std::string_view NAME = "pulumi";
    static constexpr std::uint8_t PRIORITY = 92;

    std::string_view name() const override { return NAME; }
    std::uint8_t priority() const override { return PRIORITY; }

protected:
    const InfraToolKeywords& keywords() const override;
    std::string compact(std::string_view text, const PluginContext& context) const override;
};

// The whole compaction of a preview or update; each operation's type and name
// become a path placeholder through the context's dictionary manager, when it
// has one.
std::string compact_pulumi(std::string_view text, const PluginContext& context);

}  // namespace zantibrel
