// The version-control plugin (`VcsPlugin`), the entry of plugins/vcs.
// The compacting roads run only while the calling thread's switch is on
// (`ScopedVcsThreadSwitches`, thread_switches.hpp; nothing on the Python road
// turns it on): `VcsDescription::compress` (vcs_plugin.cpp) then hands the slice
// to `run_vcs_ai_road` (ai_roads.cpp), whose roads call the routers
// (ai_routers.cpp) and through them the tools' compactors (tools/<tool>/).
// With the switch off, the lossless roads below are all there is.
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "plugins/plugin_support/plugin_of.hpp"
#include "plugins/vcs/plugin/command_recognition.hpp"
#include "plugins/vcs/plugin/override_apply.hpp"
#include "plugins/vcs/plugin/types.hpp"

namespace zantibrel {

// The one plugin for the output of git, Subversion, Mercurial, Perforce,
// CVS, Bazaar, Fossil and Darcs. A recognised status, diff, log or query
// block comes back as it was ("mode" "lossless"); any other output of a
// version-control tool goes through the lossless line pass under a
// "$VCS {tool}" header, which the restore takes off. The metadata names the tool and the road. Its
// detect declares no pre-filter literals: its body tests have none. The
// tool's block ends at the next command line, or where its last diff hunk
// ends (vcs_block_end.hpp): the lines from there on are the next command's
// output and come back as written.
struct VcsDescription {
    static constexpr std::string_view NAME = "vcs";
    static constexpr std::uint8_t PRIORITY = 150;
    static constexpr bool READS_DIFF_HUNKS = true;

    // The built-in settings and word tables, no override file applied.
    VcsDescription() : VcsDescription(default_vcs_overridable_settings()) {}
    // Given settings; echoed command lines read through `source` (the
    // build-time capability directory unless a test names another), which
    // must outlive the plugin.
    explicit VcsDescription(VcsOverridableSettings settings,
                            const VcsCommandSource& source = builtin_vcs_command_source())
        : config(std::move(settings)), commands(&source) {}

    VcsOverridableSettings config;
    const VcsCommandSource* commands;

    Detection detect(const SliceInput& slice) const;
    std::optional<PluginOutput> compress(const SliceInput& slice, const PluginContext& context) const;
    // The restore takes off the "$VCS {tool}" header lines the line pass
    // wrote (its paths come back with every placeholder).
    static RestoreDescription restore_description();
    static std::optional<std::string> decompress(std::string_view text, const Dictionary& dict);
    // Takes VcsLosslessSettings (replacing the switches whole) or a
    // VcsOverrideConfig (merged as an override file would be).
    std::optional<std::string> configure(const std::any& value);
};
using VcsPlugin = PluginOf<VcsDescription>;

// The plugin as every plugin list builds it: the built-in settings with the
// override layers of the current directory and the environment applied,
// their complaints written on stderr.
std::unique_ptr<Plugin> make_vcs_plugin();

}  // namespace zantibrel
