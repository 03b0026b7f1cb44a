#pragma once

#include <string_view>

#include "core/plugin_interface/plugin.hpp"

namespace zantibrel {

// Terminal transcripts: one Text token per command, so that each command's
// output reaches, through delegation, the plugin of the tool that wrote it.
// Counted, masked and dropped lines are gone, so nothing is restored.
class ShellSessionPlugin final : public Plugin {
public:
    static constexpr std::string_view NAME = "shell_session";
    static constexpr std::uint8_t PRIORITY = 200;

    std::string_view name() const override { return NAME; }
    std::uint8_t priority() const override { return PRIORITY; }
    // A loose, low claim for any slice holding a prompt-like mark.
    Detection detect(const SliceInput& slice) const override;
    DetectLiterals detect_literals() const override;
    std::optional<PluginOutput> compress(const SliceInput& slice, PluginContext& context, PluginScratch& scratch,
                                         Arena& arena) const override;
    std::vector<std::string_view> delegate_plugins() const override;
};

}  // namespace zantibrel
