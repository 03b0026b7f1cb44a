// The helm plugin: release commands as a few lines, and the tool's description.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "plugins/infra_tools_common/infra_tool_plugin.hpp"

namespace zantibrel {

std::string compact_helm(std::string_view text);

// Release commands: the first line and the command lines, each helm
// command's status fields and failures on one line, its release's distinct
// resources on another, and what a dry run renders (its values, hooks and
// manifests) as written; a resource table's row in a state that is not a
// healthy one stays as written, and a command line ends helm's sections:
// another tool's output after it comes back as written. Every other line
// (the notes, a status's resource tables) is counted where it stood.
struct HelmTool {
    static constexpr std::string_view NAME = "helm";
    static constexpr std::uint8_t PRIORITY = 94;
    static constexpr std::array<std::string_view, 4> KEYWORDS = {"helm install", "helm upgrade",
                                                                 "last deployed:", "release \""};
    static constexpr auto LINE_OPENING_KEYWORDS = KEYWORDS;
    static std::string compact(std::string_view text, const PluginContext& /*context*/) { return compact_helm(text); }
};
using HelmPlugin = InfraToolPluginOf<HelmTool>;

}  // namespace zantibrel
