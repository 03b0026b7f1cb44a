#pragma once

#include <string>
#include <string_view>

#include "plugins/infra_tools_common/infra_tool_plugin.hpp"

namespace zantibrel {

// Stack event listings: the first line, the events counted by state, the
// first rows without table borders, and the failures not shown yet.
class CloudformationPlugin final : public InfraToolPlugin {
public:
    static constexpr std::string_view NAME = "cloudformation";
    static constexpr std::uint8_t PRIORITY = 93;

    std::string_view name() const override { return NAME; }
    std::uint8_t priority() const override { return PRIORITY; }

protected:
    const InfraToolKeywords& keywords() const override;
    std::string compact(std::string_view text, const PluginContext& context) const override;
};

std::string compact_cloudformation(std::string_view text);

}  // namespace zantibrel
