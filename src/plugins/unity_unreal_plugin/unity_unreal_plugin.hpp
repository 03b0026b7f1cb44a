// The Unity and Unreal plugin (`UnityUnrealDescription`): engine logs with asset loading runs counted.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "plugins/plugin_support/plugin_of.hpp"
#include "plugins/unity_unreal_plugin/types.hpp"

namespace zantibrel {

// Unity and Unreal engine logs: long runs of asset loading lines become one
// count line, GUIDs become macro placeholders and paths path placeholders.
struct UnityUnrealDescription {
    static constexpr std::string_view NAME = "unity_unreal";
    static constexpr std::uint8_t PRIORITY = 88;
    static constexpr bool LENGTH_GUARDED = true;
    static constexpr std::string_view CONFIG_REFUSAL = "Invalid config type";

    UnityUnrealConfig config;

    static Detection detect(const SliceInput& slice);
    static DetectLiterals detect_literals();
    static std::optional<PluginOutput> compress(const SliceInput& slice, const PluginContext& context);
    // GUIDs and hexadecimal addresses replaced by fixed markers.
    static std::string normalize(std::string_view text);
};
using UnityUnrealPlugin = PluginOf<UnityUnrealDescription>;

// The compaction of a slice, before the length guard; every line it writes
// ends with a line feed.
std::string compact_engine_log(std::string_view text, const PluginContext& context);

// Every 32-digit upper-case hexadecimal GUID standing as a word of its own
// replaced by what `replacement` makes of it.
std::string replace_engine_guids(std::string_view text,
                                 const std::function<std::string(std::string_view)>& replacement);

}  // namespace zantibrel
