#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/plugin_interface/plugin.hpp"
#include "plugins/unity_unreal_plugin/types.hpp"

namespace zantibrel {

// Unity and Unreal engine logs: long runs of asset loading lines become one
// count line, GUIDs become macro placeholders and paths path placeholders.
class UnityUnrealPlugin final : public Plugin {
public:
    static constexpr std::string_view NAME = "unity_unreal";
    static constexpr std::uint8_t PRIORITY = 88;
    static constexpr bool LENGTH_GUARDED = true;

    std::string_view name() const override { return NAME; }
    std::uint8_t priority() const override { return PRIORITY; }
    Detection detect(const SliceInput& slice) const override;
    DetectLiterals detect_literals() const override;
    std::optional<PluginOutput> compress(const SliceInput& slice, PluginContext& context,
                                         PluginScratch& scratch, Arena& arena) const override;
    // GUIDs and hexadecimal addresses replaced by fixed markers.
    std::string normalize(std::string_view text) const override;
    std::optional<std::string> configure(const std::any& config) override;

    const UnityUnrealConfig& config() const { return config_; }

private:
    UnityUnrealConfig config_;
};

// The compaction of a slice, before the length guard; every line it writes
// ends with a line feed.
std::string compact_engine_log(std::string_view text, const PluginContext& context);

// Every 32-digit upper-case hexadecimal GUID standing as a word of its own
// replaced by what `replacement` makes of it.
std::string replace_engine_guids(std::string_view text,
                                 const std::function<std::string(std::string_view)>& replacement);

}  // namespace zantibrel
