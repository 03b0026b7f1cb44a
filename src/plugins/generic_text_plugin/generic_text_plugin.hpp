// The generic_text plugin: the catch-all that claims any slice not blank and tidies it.
#pragma once

#include <string>
#include <string_view>

#include "plugins/plugin_support/plugin_of.hpp"
#include "plugins/generic_text_plugin/types.hpp"

namespace zantibrel {

// The catch-all plugin: it claims any slice that is not blank, with a
// confidence just above the dispatcher's admission threshold, so every more
// confident plugin is tried first. It recognises no format; it tidies text.
//
// It is also the plugin to copy when adding one: it is a description
// (PluginOf answers the interface from it), its identity is written once
// here (the registry row reads NAME and PRIORITY), its compaction is a plain
// function of the text (tidy_text, testable without a dispatcher), and it
// builds its output with the kit in plugins/plugin_support. It declares no
// detect literals, since the catch-all must be asked about every slice, and
// no restore, since it writes no markers.
struct GenericTextDescription {
    static constexpr std::string_view NAME = "generic_text";
    static constexpr std::uint8_t PRIORITY = 160;
    static constexpr std::string_view CONFIG_REFUSAL = "Invalid config type for GenericTextPlugin";
    // Its tidying of a YAML document is judged by the reader where it is made.
    static constexpr bool JUDGES_ITS_OWN_DOCUMENTS = true;

    GenericTextConfig config;

    static Detection detect(const SliceInput& slice);
    std::optional<PluginOutput> compress(const SliceInput& slice, const PluginContext& context) const;
};
using GenericTextPlugin = PluginOf<GenericTextDescription>;

// Escape sequences removed, carriage-return overwrites resolved (a progress
// line keeps its final state, and each earlier state that reports an error
// as a line of its own), then, as configured, tabs made blanks,
// trailing blanks removed and runs of blank lines squeezed to one.
std::string tidy_text(std::string_view text, const GenericTextConfig& config);

}  // namespace zantibrel
