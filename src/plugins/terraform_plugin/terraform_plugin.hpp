#pragma once

#include <string>
#include <string_view>

#include "plugins/infra_tools_common/infra_tool_plugin.hpp"

namespace zantibrel {

// Plans and applies: the first line, the plan counts, one line per resource
// action with the address as a placeholder, the failures in their place, and
// the number of values known only after apply.
class TerraformPlugin final : public InfraToolPlugin {
public:
    static constexpr std::string_view NAME = "terraform";
    static constexpr std::uint8_t PRIORITY = 90;

    std::string_view name() const override { return NAME; }
    std::uint8_t priority() const override { return PRIORITY; }

protected:
    const InfraToolKeywords& keywords() const override;
    std::string compact(std::string_view text, const PluginContext& context) const override;
};

// The whole compaction of a plan or apply run; addresses become path
// placeholders through the context's dictionary manager, when it has one.
std::string compact_terraform(std::string_view text, const PluginContext& context);

}  // namespace zantibrel
