// The gcc_log plugin: C and C++ build output, each line a short tool line.
#pragma once

#include <optional>
#include <string_view>

#include "plugins/plugin_support/plugin_of.hpp"
#include "plugins/plugin_support/plugin_config.hpp"

namespace zantibrel {

// Compacts C and C++ build output (gcc and g++ diagnostics, make, ninja, the
// GNU linker, CMake and CTest): each line becomes a short tool line, a
// warning repeated more than three times is folded, a summary line closes
// the slice and a "paths: " legend lists its paths. Its tool lines are final
// output: its restore is the default, and the placeholders in them come back
// through the dictionary.
struct GccLogDescription {
    static constexpr std::string_view NAME = "gcc_log";
    static constexpr std::uint8_t PRIORITY = 150;
    // Its final text is never longer than its slice.
    static constexpr bool LENGTH_GUARDED = true;

    static Detection detect(const SliceInput& slice);
    static DetectLiterals detect_literals();
    static std::optional<PluginOutput> compress(const SliceInput& slice, const PluginContext& context);
    // As compress, with each line's time stamp or "[Pipeline]" prefix
    // converted first.
    static std::optional<PluginOutput> process(const SliceInput& slice, const PluginContext& context,
                                               PluginScratch& scratch, Arena& arena, TimestampConverter& converter);
    // Accepts the shared PluginConfig and keeps nothing of it.
    static std::optional<std::string> configure(const std::any& config);
};
using GccLogPlugin = PluginOf<GccLogDescription>;

}  // namespace zantibrel
