#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "plugins/plugin_support/plugin_of.hpp"
#include "plugins/noise_filter_plugin/types.hpp"

namespace zantibrel {

// Noise around real output: binary text becomes a one-line summary with its
// size and digest; otherwise progress lines keep their final state, long
// hexadecimal runs become placeholders or a note of their length, and runs
// of more than five status lines (generating, copying, checking,
// installing, skipping) become their first line and a count. Nothing to
// restore: the noise is not meant to come back.
struct NoiseFilterDescription {
    static constexpr std::string_view NAME = "noise_filter";
    static constexpr std::uint8_t PRIORITY = 200;
    static constexpr std::string_view CONFIG_REFUSAL = "Invalid config type";

    NoiseFilterSettings config;

    static Detection detect(const SliceInput& slice);
    // None: control bytes and hexadecimal runs have no literal to look for.
    static DetectLiterals detect_literals() { return {}; }
    std::optional<PluginOutput> compress(const SliceInput& slice, const PluginContext& context) const;
    // Bracketed progress percentages become "[...%]".
    static std::string normalize(std::string_view text);
};
using NoiseFilterPlugin = PluginOf<NoiseFilterDescription>;

// A byte below 0x20 that is not tab, line feed, carriage return, nor the
// escape, backspace, vertical tab and form feed of terminal output.
bool is_control_byte(unsigned char byte);

// The line begins with one of the six status words.
bool is_noise_line(std::string_view line);

// "[BINARY_DATA: Size={n}B, MD5={first 8 hex digits}]" of the whole text.
std::string binary_summary(std::string_view text);

// The text rewritten line by line as the settings say; every line written
// ends with a line feed.
std::string filter_noise_lines(std::string_view text, const NoiseFilterSettings& settings,
                               const PluginContext& context);

}  // namespace zantibrel
