// The cloudformation plugin: stack event listings counted by state, and the tool's description.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "plugins/infra_tools_common/infra_tool_plugin.hpp"

namespace zantibrel {

std::string compact_cloudformation(std::string_view text);

// Stack event listings: the first line, the events counted by state, the
// first rows without table borders, and the failures not shown yet.
struct CloudformationTool {
    static constexpr std::string_view NAME = "cloudformation";
    static constexpr std::uint8_t PRIORITY = 93;
    static constexpr std::array<std::string_view, 4> KEYWORDS = {"cloudformation", "aws cloudformation",
                                                                 "create_in_progress", "update_rollback"};
    static std::string compact(std::string_view text, const PluginContext& /*context*/) {
        return compact_cloudformation(text);
    }
};
using CloudformationPlugin = InfraToolPluginOf<CloudformationTool>;

}  // namespace zantibrel
