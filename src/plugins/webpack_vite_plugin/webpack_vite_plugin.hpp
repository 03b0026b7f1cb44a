// The webpack and Vite plugin (`WebpackViteDescription`): bundler output folded.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "plugins/plugin_support/plugin_of.hpp"
#include "plugins/webpack_vite_plugin/types.hpp"

namespace zantibrel {

// Console output of the webpack and Vite bundlers: banner, hash and timing
// lines dropped (one that a line kept as written stands under, indented
// deeper, kept over it); HMR updates, module lists, module groups and asset
// tables folded into one count line each (a table's rows those written alike,
// with vite's bar between columns or without; the lines an HMR run or a table
// folds counted where they stood, a table's sizes summed in the units it
// writes); long hexadecimal hashes interned as "$M" placeholders; a build
// summary of the error and warning lines at the end.
struct WebpackViteDescription {
    static constexpr std::string_view NAME = "webpack_vite";
    static constexpr std::uint8_t PRIORITY = 82;
    static constexpr bool LENGTH_GUARDED = true;
    static constexpr std::string_view CONFIG_REFUSAL = "Invalid config type";

    WebpackViteConfig config;

    static Detection detect(const SliceInput& slice);
    static DetectLiterals detect_literals();
    static std::optional<PluginOutput> compress(const SliceInput& slice, const PluginContext& context);
    // Hashes become "[HASH]" and durations "[TIME]", so two builds compare.
    static std::string normalize(std::string_view text);
};
using WebpackVitePlugin = PluginOf<WebpackViteDescription>;

// The compaction of one slice, before the length guard.
std::string compact_build_output(std::string_view text, const PluginContext& context);

// Banner, hash and timing lines, tested on the trimmed line.
bool is_bundler_noise_line(std::string_view trimmed);
void classify_error(BuildLogState& state, std::string_view line);
void classify_warning(BuildLogState& state, std::string_view line);
std::optional<std::string> build_summary_line(const BuildLogState& state);

}  // namespace zantibrel
