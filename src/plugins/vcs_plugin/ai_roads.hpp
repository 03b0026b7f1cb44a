#pragma once

#include <map>
#include <string>
#include <string_view>

#include "core/plugin_interface/plugin_context.hpp"
#include "plugins/vcs_plugin/road_choice.hpp"
#include "plugins/vcs_plugin/types.hpp"

namespace zantibrel {

// What an AI-compaction road takes over from compress once it has chosen
// the road.
struct VcsAiRoadInput {
    std::string_view text;
    VcsKind tool = VcsKind::Unknown;
    VcsRoad road = VcsRoad::Generic;
    // The show test's answer, which tells the log road a show from a log.
    bool show = false;
    // The echoed command line is git checkout, git grep or git worktree.
    bool echoed_git_checkout = false;
    bool echoed_git_grep = false;
    bool echoed_git_worktree = false;
    const PluginContext& context;
};

// Runs the chosen road's AI-compaction steps: writes its "mode" into the
// metadata and gives back the result text. Taken only while the thread's
// AI-compaction switch is on.
std::string run_vcs_ai_road(const VcsAiRoadInput& input, std::map<std::string, std::string>& metadata);

}  // namespace zantibrel
