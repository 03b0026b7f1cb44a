// What the AI-road tests share: the plugin reading echoed commands through the capability fixture that lists every
// tool, and its road's result for a text.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "plugin_harness.hpp"
#include "plugins/vcs/plugin/command_recognition.hpp"
#include "plugins/vcs/plugin/thread_switches.hpp"
#include "plugins/vcs/plugin/vcs_plugin.hpp"

namespace zantibrel::testing {

// A plugin that reads echoed command lines through the capability fixture
// that lists every tool.
inline const VcsPlugin& plugin_listing_every_tool() {
    static const VcsCommandSource source =
        vcs_command_source_of(std::filesystem::path(ZANTIBREL_FIXTURES_DIR) / "route_capabilities" / "vcs_tools");
    static const VcsPlugin plugin(default_vcs_overridable_settings(), source);
    return plugin;
}

// The text the AI road of that plugin returns for the input, the family
// forced as given (0: none).
inline std::string compact_on_road(std::string_view text, std::uint8_t forced_family = 0) {
    const ScopedVcsThreadSwitches switches(true, forced_family);
    PluginHarness harness;
    return only_text(harness.run(plugin_listing_every_tool(), text));
}

}  // namespace zantibrel::testing
