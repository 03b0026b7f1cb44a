// The version-control AI-compaction roads: what compress hands over, and the road that runs.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/plugin_interface/plugin_context.hpp"
#include "plugins/vcs/shared/block_support/vcs_block_input.hpp"
#include "plugins/vcs/shared/recognition/vcs_text.hpp"
#include "plugins/vcs/plugin/road_choice.hpp"
#include "plugins/vcs/plugin/types.hpp"

namespace zantibrel {

// What an AI-compaction road takes over from compress once it has chosen
// the road: the slice and everything compress has already read of it, so
// that no step reads the echoed command or the capability files again.
struct VcsAiRoadInput {
    VcsKind tool = VcsKind::Unknown;
    VcsRoad road = VcsRoad::Generic;
    // The show test's answer, which tells the log road a show from a log.
    bool show = false;
    // The echoed command line as compress read it.
    const std::optional<VcsCommandLine>& echoed;
    // The slice with its echoed line read for the per-tool entries.
    const VcsBlockInput& block;
    // The slice with its lowered view, for the recognisers.
    const VcsText& view;
    const VcsLosslessSettings& settings;
    const PluginContext& context;

    std::string_view text() const { return block.text; }
};

// Runs the chosen road's AI-compaction steps: writes its "mode" into the
// metadata and gives back the result text. Taken only while the thread's
// AI-compaction switch is on.
std::string run_vcs_ai_road(const VcsAiRoadInput& input, std::map<std::string, std::string>& metadata);

}  // namespace zantibrel
