#pragma once

#include <string>
#include <string_view>

#include "core/plugin_interface/plugin.hpp"
#include "plugins/generic_text_plugin/types.hpp"

namespace zantibrel {

// The catch-all plugin: it claims any slice that is not blank, with a
// confidence just above the dispatcher's admission threshold, so every more
// confident plugin is tried first. It recognises no format; it tidies text.
//
// It is also the plugin to copy when adding one: its identity is written once
// here (the registry row reads NAME and PRIORITY), its compaction is a plain
// function of the text (tidy_text, testable without a dispatcher), and it
// builds its output with the kit in plugins/plugin_support.
class GenericTextPlugin final : public Plugin {
public:
    static constexpr std::string_view NAME = "generic_text";
    static constexpr std::uint8_t PRIORITY = 160;

    GenericTextPlugin() = default;

    std::string_view name() const override { return NAME; }
    std::uint8_t priority() const override { return PRIORITY; }
    Detection detect(const SliceInput& slice) const override;
    // None: the catch-all must be asked about every slice.
    DetectLiterals detect_literals() const override { return {}; }
    std::optional<PluginOutput> compress(const SliceInput& slice, PluginContext& context,
                                         PluginScratch& scratch, Arena& arena) const override;
    // No decompress: it writes no markers, so the interface's "unchanged" serves.

    std::optional<std::string> configure(const std::any& config) override;

    const GenericTextConfig& config() const { return config_; }

private:
    GenericTextConfig config_;
};

// Escape sequences removed, carriage-return overwrites resolved (a progress
// line keeps its final state), then, as configured, tabs made blanks,
// trailing blanks removed and runs of blank lines squeezed to one.
std::string tidy_text(std::string_view text, const GenericTextConfig& config);

}  // namespace zantibrel
