#pragma once

#include <optional>
#include <string_view>

#include "core/plugin_interface/plugin.hpp"
#include "plugins/plugin_support/plugin_config.hpp"

namespace zantibrel {

// Compacts C and C++ build output (gcc and g++ diagnostics, make, ninja, the
// GNU linker, CMake and CTest): each line becomes a short tool line, a
// warning repeated more than three times is folded, a summary line closes
// the slice and a "paths: " legend lists its paths. Its tool lines are final
// output: its restore is the default, and the placeholders in them come back
// through the dictionary.
class GccLogPlugin final : public Plugin {
public:
    static constexpr std::string_view NAME = "gcc_log";
    static constexpr std::uint8_t PRIORITY = 150;
    // Its final text is never longer than its slice.
    static constexpr bool LENGTH_GUARDED = true;

    std::string_view name() const override { return NAME; }
    std::uint8_t priority() const override { return PRIORITY; }
    Detection detect(const SliceInput& slice) const override;
    DetectLiterals detect_literals() const override;
    std::optional<PluginOutput> compress(const SliceInput& slice, PluginContext& context, PluginScratch& scratch,
                                         Arena& arena) const override;
    // As compress, with each line's time stamp or "[Pipeline]" prefix
    // converted first.
    std::optional<PluginOutput> process(const SliceInput& slice, PluginContext& context, PluginScratch& scratch,
                                        Arena& arena, TimestampConverter& converter) const override;
    // Accepts the shared PluginConfig and keeps nothing of it.
    std::optional<std::string> configure(const std::any& config) override;

private:
    PluginOutput compact_slice(std::string_view text, const PluginContext& context,
                               TimestampConverter* converter) const;
};

}  // namespace zantibrel
