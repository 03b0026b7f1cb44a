// The artifact_summary plugin: JUnit XML reports and SARIF files as a few summary lines.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/plugin_support/plugin_of.hpp"
#include "plugins/artifact_summary_plugin/types.hpp"

namespace zantibrel {

// JUnit XML test reports and SARIF result files pasted into a log: a few
// summary lines of counts, failing tests or findings. The lines are for
// reading; nothing restores the artifact.
struct ArtifactSummaryDescription {
    static constexpr std::string_view NAME = "artifact_summary";
    static constexpr std::uint8_t PRIORITY = 55;
    static constexpr bool LENGTH_GUARDED = true;
    using Restore = SharedPlaceholderRestore;

    static Detection detect(const SliceInput& slice);
    static DetectLiterals detect_literals();
    static std::optional<PluginOutput> compress(const SliceInput& slice, const PluginContext& context);
};
using ArtifactSummaryPlugin = PluginOf<ArtifactSummaryDescription>;

// The first line of the text, then the JUnit or the SARIF summary; the text
// itself when neither reads.
std::string compact_artifact_summary(std::string_view text);

std::vector<std::string> render_junit_summary(const JunitReport& report);
std::vector<std::string> render_sarif_summary(const SarifSummary& summary);

// Line breaks made blanks, then blank runs collapsed and the ends trimmed.
std::string one_line(std::string_view text);
// At most `max` bytes cut back to a character boundary, "..." added when cut.
std::string truncate(std::string_view text, std::size_t max);

}  // namespace zantibrel
