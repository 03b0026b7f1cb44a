#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/plugin_interface/plugin.hpp"
#include "plugins/webpack_vite_plugin/types.hpp"

namespace zantibrel {

// Console output of the webpack and Vite bundlers: banner, hash and timing
// lines dropped; HMR updates, module lists, module groups and asset tables
// folded into one count line each; long hexadecimal hashes interned as "$M"
// placeholders; a build summary of the error and warning lines at the end.
class WebpackVitePlugin final : public Plugin {
public:
    static constexpr std::string_view NAME = "webpack_vite";
    static constexpr std::uint8_t PRIORITY = 82;
    static constexpr bool LENGTH_GUARDED = true;

    WebpackVitePlugin() = default;

    std::string_view name() const override { return NAME; }
    std::uint8_t priority() const override { return PRIORITY; }
    Detection detect(const SliceInput& slice) const override;
    DetectLiterals detect_literals() const override;
    std::optional<PluginOutput> compress(const SliceInput& slice, PluginContext& context,
                                         PluginScratch& scratch, Arena& arena) const override;
    // Hashes become "[HASH]" and durations "[TIME]", so two builds compare.
    std::string normalize(std::string_view text) const override;
    std::optional<std::string> configure(const std::any& config) override;

    const WebpackViteConfig& config() const { return config_; }

private:
    WebpackViteConfig config_;
};

// The compaction of one slice, before the length guard.
std::string compact_build_output(std::string_view text, const PluginContext& context);

// Banner, hash and timing lines, tested on the trimmed line.
bool is_bundler_noise_line(std::string_view trimmed);
// The first size of a line in KiB ("MiB" and "MB" count 1024 each).
std::optional<double> extract_size_kb(std::string_view line);
void classify_error(BuildLogState& state, std::string_view line);
void classify_warning(BuildLogState& state, std::string_view line);
std::optional<std::string> build_summary_line(const BuildLogState& state);

}  // namespace zantibrel
