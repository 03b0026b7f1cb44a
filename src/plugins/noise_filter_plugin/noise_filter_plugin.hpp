// The noise filter plugin (`NoiseFilterDescription`): binary runs summarised, progress noise dropped.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "plugins/plugin_support/plugin_of.hpp"
#include "plugins/noise_filter_plugin/types.hpp"

namespace zantibrel {

// Noise around real output: each run of binary bytes becomes a summary
// with its size and digest, the text around it staying; progress lines keep
// their final state (and any earlier state that reports an error), long
// hexadecimal runs become placeholders or a note of their length, and runs
// of more than five status lines (generating, copying, checking,
// installing, skipping) become their first line and a count. Nothing to
// restore: the noise is not meant to come back.
struct NoiseFilterDescription {
    static constexpr std::string_view NAME = "noise_filter";
    static constexpr std::uint8_t PRIORITY = 200;
    static constexpr std::string_view CONFIG_REFUSAL = "Invalid config type";
    // Its filtering of a YAML document is judged by the reader where it is made.
    static constexpr bool JUDGES_ITS_OWN_DOCUMENTS = true;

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
// escape, bell, backspace, vertical tab and form feed of terminal output (a
// bell ends every terminal-title sequence).
bool is_control_byte(unsigned char byte);

// The line begins with one of the six status words.
bool is_noise_line(std::string_view line);

// "[BINARY_DATA: Size={n}B, MD5={first 8 hex digits}]" of the bytes.
std::string binary_summary(std::string_view bytes);

// The text with each run of characters that are no text and hold a control
// byte replaced in its place by the run's summary. No text is: a control
// byte, DEL, a C1 control, or what unreadable bytes became (U+FFFD); every
// other character, and so every line break and whatever text stands
// between binary bytes, stays as written.
std::string summarise_binary_runs(std::string_view text);

// The text rewritten line by line as the settings say; every line written
// ends with a line feed. Of a line rewritten in place by carriage returns,
// the states before the last that hold an error word are written too, each
// as a line of its own before the last state.
std::string filter_noise_lines(std::string_view text, const NoiseFilterSettings& settings,
                               const PluginContext& context);

}  // namespace zantibrel
