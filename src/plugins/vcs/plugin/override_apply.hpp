// The settings of the "vcs" plugin that overrides change, built-in and with the overrides applied.
#pragma once

#include "plugins/vcs/plugin/override_config.hpp"
#include "plugins/vcs/plugin/override_layers.hpp"
#include "plugins/vcs/plugin/override_tool_lists.hpp"
#include "plugins/vcs/plugin/types.hpp"

namespace zantibrel {

// The six settings of the "vcs" plugin that overrides change.
struct VcsOverridableSettings {
    VcsLosslessSettings settings;
    VcsToolWordLists command_whitelists;
    VcsToolWordLists signatures;
};

// The built-in settings: the default switches and both full tables.
VcsOverridableSettings default_vcs_overridable_settings();

// Merges one override: the replace flags empty a table first, present
// switches overwrite, and each named tool's list replaces that tool's list
// whole. A tool key that names no tool is reported and its list dropped.
void apply_vcs_overrides(VcsOverridableSettings& target, VcsOverrideConfig config, const VcsMessageSink& report);

// The defaults with the three layers applied, as building the plugin makes
// them: read from the given sources, problems reported to `report`.
VcsOverridableSettings load_vcs_overridable_settings(const VcsOverrideSources& sources, const VcsMessageSink& report);

// The same for the process: its current directory and environment, problems
// on the standard error stream. Never fails.
VcsOverridableSettings load_vcs_overridable_settings();

}  // namespace zantibrel
