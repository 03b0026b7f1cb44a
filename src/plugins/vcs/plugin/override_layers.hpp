// The version-control override layers: where overrides come from, loaded in order, with diagnostics.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "plugins/vcs/plugin/override_config.hpp"

namespace zantibrel {

// Receives each diagnostic of the override layers: one translated message,
// without its line feed.
using VcsMessageSink = std::function<void(std::string_view message)>;

// Receives each override that was read, in the order the layers apply.
using VcsOverrideApplier = std::function<void(VcsOverrideConfig config)>;

// What the layers are read from: the directory holding `config` and
// `.zantibrel` (none when the current directory is unknown) and the raw value
// of ZANTIBREL_VCS_CONFIG (none when unset).
struct VcsOverrideSources {
    std::optional<std::string> directory;
    std::optional<std::string> environment_value;
};

// The current directory and the variable, as the process has them now.
VcsOverrideSources vcs_override_sources_of_process();

// Applies at most one file of a layer: the first candidate that exists and
// reads; every failure is reported, and a layer whose existing files all
// failed says so once.
void load_vcs_override_layer(std::span<const std::string> candidates, std::string_view layer_name,
                             const VcsOverrideApplier& apply, const VcsMessageSink& report);

// The "repo" layer (config/), then the "local" layer (.zantibrel/), then the
// file the variable names. Nothing here throws or stops: problems become
// messages and the overrides read so far stay applied.
void load_vcs_override_layers(const VcsOverrideSources& sources, const VcsOverrideApplier& apply,
                              const VcsMessageSink& report);

}  // namespace zantibrel
