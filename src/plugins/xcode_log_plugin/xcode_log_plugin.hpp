// The Xcode log plugin (`XcodeLogDescription`): xcodebuild logs as compact "$XC|" lines.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "plugins/plugin_support/plugin_of.hpp"

namespace zantibrel {

// xcodebuild logs: build steps, tool calls, cd and response-file lines become
// "$XC|…" lines whose paths are placeholders, and come back on restore; runs
// of compiler probes against /dev/null are only counted.
struct XcodeLogDescription {
    static constexpr std::string_view NAME = "xcode_log";
    static constexpr std::uint8_t PRIORITY = 195;
    static constexpr bool LENGTH_GUARDED = true;
    static constexpr std::array<std::string_view, 1> DELEGATES = {"smart_path"};

    static Detection detect(const SliceInput& slice);
    static DetectLiterals detect_literals();
    static std::optional<PluginOutput> compress(const SliceInput& slice, const PluginContext& context);
    static RestoreDescription restore_description();
    static std::optional<std::string> decompress(std::string_view text, const Dictionary& dict);
    static std::string normalize(std::string_view text);
};
using XcodeLogPlugin = PluginOf<XcodeLogDescription>;

// Every line of the text, compacted where a rule applies, each followed by a
// line feed.
std::string compact_xcode_log(std::string_view text, const PluginContext& context);

}  // namespace zantibrel
