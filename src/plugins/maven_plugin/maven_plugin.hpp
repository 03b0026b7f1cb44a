// The maven plugin: Maven console output, each section a few tagged summary lines.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <unordered_set>

#include "plugins/plugin_support/plugin_of.hpp"
#include "plugins/maven_plugin/types.hpp"

namespace zantibrel {

// Maven console output: dependency downloads, javac diagnostics, the surefire
// section and javadoc progress each become a few tagged summary lines, every
// other line is copied, and one build summary line closes the text.
struct MavenDescription {
    static constexpr std::string_view NAME = "maven";
    static constexpr std::uint8_t PRIORITY = 210;
    static constexpr bool LENGTH_GUARDED = true;
    static constexpr std::string_view CONFIG_REFUSAL = "Invalid config type";

    MavenConfig config;

    static Detection detect(const SliceInput& slice);
    static DetectLiterals detect_literals();
    // Its only markers are path placeholders, which the dictionary restores.
    std::optional<PluginOutput> compress(const SliceInput& slice, const PluginContext& context) const;
};
using MavenPlugin = PluginOf<MavenDescription>;

using MavenLines = std::span<const std::string_view>;

// The block compactors, each looking at the lines from `start` on.
BlockResult fold_dependency_downloads(MavenLines lines, std::size_t start);
BlockResult compress_javac_warnings(MavenLines lines, std::size_t start);
// The diagnostics of a slice said so far, as written after their level.
using ReportedErrors = std::unordered_set<std::string_view>;
// A diagnostic said before (Maven's closing report repeats them) is counted, not said again.
BlockResult compress_javac_errors(MavenLines lines, std::size_t start, ReportedErrors& reported);
BlockResult compress_junit_output(MavenLines lines, std::size_t start);
BlockResult fold_javadoc_lines(MavenLines lines, std::size_t start);
// One download line with its address's directory as a path placeholder, its
// verb and repository as written (`shortened_download_line`).
BlockResult rewrite_download_line(MavenLines lines, std::size_t start, const PluginContext& context);

// One "[MAVEN] BUILD ..." line read from the whole text, where it shows the
// run of its last verdict from the run's first line ("Scanning for
// projects..."): the verdict, the run's source files compiled (where javac
// reported no error), javac's warnings, surefire's totals (a test in error
// counted failed) and the total time; empty where the text names no build
// status or begins inside its run.
std::string extract_build_summary(std::string_view text);

// The whole compaction of a slice of 200 bytes or more, before the guards.
std::string compact_maven(std::string_view text, const MavenConfig& config, const PluginContext& context);

}  // namespace zantibrel
