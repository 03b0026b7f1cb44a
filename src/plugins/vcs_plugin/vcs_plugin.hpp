#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/plugin_interface/plugin.hpp"
#include "plugins/vcs_plugin/command_recognition.hpp"
#include "plugins/vcs_plugin/override_apply.hpp"
#include "plugins/vcs_plugin/types.hpp"

namespace zantibrel {

// The one plugin for the output of git, Subversion, Mercurial, Perforce,
// CVS, Bazaar, Fossil and Darcs. A recognised status, diff, log or query
// block comes back as it was ("mode" "lossless"); any other output of a
// version-control tool goes through the lossless line pass under a
// "$VCS {tool}" header. The metadata names the tool and the road. Its
// detect declares no pre-filter literals: its body tests have none.
class VcsPlugin final : public Plugin {
public:
    static constexpr std::string_view NAME = "vcs";
    static constexpr std::uint8_t PRIORITY = 150;

    // The built-in settings and word tables, no override file applied.
    VcsPlugin() : VcsPlugin(default_vcs_overridable_settings()) {}
    // Given settings; echoed command lines read through `commands` (the
    // build-time capability directory unless a test names another), which
    // must outlive the plugin.
    explicit VcsPlugin(VcsOverridableSettings settings,
                       const VcsCommandSource& commands = builtin_vcs_command_source())
        : settings_(std::move(settings)), commands_(&commands) {}

    std::string_view name() const override { return NAME; }
    std::uint8_t priority() const override { return PRIORITY; }
    Detection detect(const SliceInput& slice) const override;
    bool reads_diff_hunks() const override { return true; }
    std::optional<PluginOutput> compress(const SliceInput& slice, PluginContext& context, PluginScratch& scratch,
                                         Arena& arena) const override;
    // Takes VcsLosslessSettings (replacing the switches whole) or a
    // VcsOverrideConfig (merged as an override file would be).
    std::optional<std::string> configure(const std::any& config) override;

    const VcsOverridableSettings& settings() const { return settings_; }

private:
    VcsOverridableSettings settings_;
    const VcsCommandSource* commands_;
};

// The plugin as every plugin list builds it: the built-in settings with the
// override layers of the current directory and the environment applied,
// their complaints written on stderr.
std::unique_ptr<Plugin> make_vcs_plugin();

}  // namespace zantibrel
