// The cloudformation plugin: stack event listings counted by state, and the tool's description.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "plugins/cloudformation_plugin/parser.hpp"
#include "plugins/infra_tools_common/infra_tool_plugin.hpp"

namespace zantibrel {

std::string compact_cloudformation(std::string_view text);

// Stack event listings: the first line, the events counted by state, the
// first rows without table borders, and the failures not shown yet; the
// lines left out are counted where they stood. A listing is known by its
// rows, never by the tool's name: the keywords are the endings of the
// resource statuses its rows hold.
struct CloudformationTool {
    static constexpr std::string_view NAME = "cloudformation";
    static constexpr std::uint8_t PRIORITY = 93;
    static constexpr std::array<std::string_view, 4> KEYWORDS = {"_in_progress", "_complete", "_failed", "_skipped"};
    static std::string compact(std::string_view text, const PluginContext& /*context*/) {
        return compact_cloudformation(text);
    }
    static bool reads_as_tool_output(const SliceInput& slice) { return reads_as_stack_event_listing(slice); }
};
using CloudformationPlugin = InfraToolPluginOf<CloudformationTool>;

}  // namespace zantibrel
