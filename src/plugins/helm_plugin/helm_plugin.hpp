#pragma once

#include <string>
#include <string_view>

#include "plugins/infra_tools_common/infra_tool_plugin.hpp"

namespace zantibrel {

// Release commands: the first line, the status fields and failures on one
// line, and the release's distinct resources on another.
class HelmPlugin final : public InfraToolPlugin {
public:
    static constexpr std::string_view NAME = "helm";
    static constexpr std::uint8_t PRIORITY = 94;

    std::string_view name() const override { return NAME; }
    std::uint8_t priority() const override { return PRIORITY; }

protected:
    const InfraToolKeywords& keywords() const override;
    std::string compact(std::string_view text, const PluginContext& context) const override;
};

std::string compact_helm(std::string_view text);

}  // namespace zantibrel
