#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/plugin_interface/plugin.hpp"
#include "plugins/noise_filter_plugin/types.hpp"

namespace zantibrel {

// Noise around real output: binary text becomes a one-line summary with its
// size and digest; otherwise progress lines keep their final state, long
// hexadecimal runs become placeholders or a note of their length, and runs
// of more than five status lines (generating, copying, checking,
// installing, skipping) become their first line and a count. Nothing to
// restore: the noise is not meant to come back.
class NoiseFilterPlugin final : public Plugin {
public:
    static constexpr std::string_view NAME = "noise_filter";
    static constexpr std::uint8_t PRIORITY = 200;

    std::string_view name() const override { return NAME; }
    std::uint8_t priority() const override { return PRIORITY; }
    Detection detect(const SliceInput& slice) const override;
    // None: control bytes and hexadecimal runs have no literal to look for.
    DetectLiterals detect_literals() const override { return {}; }
    std::optional<PluginOutput> compress(const SliceInput& slice, PluginContext& context,
                                         PluginScratch& scratch, Arena& arena) const override;
    // Bracketed progress percentages become "[...%]".
    std::string normalize(std::string_view text) const override;
    // Takes a whole NoiseFilterSettings; refuses anything else.
    std::optional<std::string> configure(const std::any& config) override;

    const NoiseFilterSettings& settings() const { return settings_; }

private:
    NoiseFilterSettings settings_;
};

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
