#pragma once

#include <string>
#include <string_view>

#include "plugins/infra_tools_common/infra_tool_plugin.hpp"

namespace zantibrel {

// Stack event listings: the first line, the events counted by state, the
// first rows without table borders, and the failures not shown yet.
class CloudformationPlugin final : public InfraToolPlugin {
public:
    std::string_view name() const override { return "cloudformation"; }
    std::uint8_t priority() const override { return 93; }

protected:
    const InfraToolKeywords& keywords() const override;
    std::string compact(std::string_view text, const PluginContext& context) const override;
};

std::string compact_cloudformation(std::string_view text);

}  // namespace zantibrel
