#pragma once

#include <span>
#include <string>
#include <string_view>

#include "core/plugin_interface/plugin.hpp"
#include "plugins/maven_plugin/types.hpp"

namespace zantibrel {

// Maven console output: dependency downloads, javac diagnostics, the surefire
// section and javadoc progress each become a few tagged summary lines, every
// other line is copied, and one build summary line closes the text.
class MavenPlugin final : public Plugin {
public:
    static constexpr std::string_view NAME = "maven";
    static constexpr std::uint8_t PRIORITY = 210;
    static constexpr bool LENGTH_GUARDED = true;

    std::string_view name() const override { return NAME; }
    std::uint8_t priority() const override { return PRIORITY; }
    Detection detect(const SliceInput& slice) const override;
    DetectLiterals detect_literals() const override;
    std::optional<PluginOutput> compress(const SliceInput& slice, PluginContext& context,
                                         PluginScratch& scratch, Arena& arena) const override;
    // Its only markers are path placeholders, which the dictionary restores.
    std::optional<std::string> configure(const std::any& config) override;

    const MavenConfig& config() const { return config_; }

private:
    MavenConfig config_;
};

using MavenLines = std::span<const std::string_view>;

// The block compactors, each looking at the lines from `start` on.
BlockResult fold_dependency_downloads(MavenLines lines, std::size_t start);
BlockResult compress_javac_warnings(MavenLines lines, std::size_t start);
BlockResult compress_javac_errors(MavenLines lines, std::size_t start);
BlockResult compress_junit_output(MavenLines lines, std::size_t start);
BlockResult fold_javadoc_lines(MavenLines lines, std::size_t start);
// One download line shortened to its address, the directory a path placeholder.
BlockResult rewrite_download_line(MavenLines lines, std::size_t start, const PluginContext& context);

// One "[MAVEN] BUILD ..." line read from the whole text; empty when the text
// names no build status.
std::string extract_build_summary(std::string_view text);

// The whole compaction of a slice of 200 bytes or more, before the guards.
std::string compact_maven(std::string_view text, const MavenConfig& config, const PluginContext& context);

}  // namespace zantibrel
