#pragma once

#include <string>
#include <string_view>

#include "core/plugin_interface/plugin.hpp"
#include "plugins/android_gradle_plugin/types.hpp"

namespace zantibrel {

// Gradle console output, Android builds above all: task lines become one
// count line, and only failures, diagnostics, the closing block and CI
// signals stay; resource-shrinker warnings and environment dumps fold.
class AndroidGradlePlugin final : public Plugin {
public:
    static constexpr std::string_view NAME = "android_gradle";
    static constexpr std::uint8_t PRIORITY = 80;
    static constexpr bool LENGTH_GUARDED = true;

    std::string_view name() const override { return NAME; }
    std::uint8_t priority() const override { return PRIORITY; }
    Detection detect(const SliceInput& slice) const override;
    DetectLiterals detect_literals() const override;
    std::optional<PluginOutput> compress(const SliceInput& slice, PluginContext& context,
                                         PluginScratch& scratch, Arena& arena) const override;
    // It writes plain text, so nothing is restored.
    std::optional<std::string> configure(const std::any& config) override;

    const AndroidGradleConfig& config() const { return config_; }

private:
    AndroidGradleConfig config_;
};

// The main pass: with five or more task lines, the report of the lines that
// matter; with fewer, the text unchanged.
std::string optimize_generic_gradle(std::string_view text);

// The "[GRADLE] tasks=... executed=..." line; zero counts past those two are left out.
std::string gradle_task_summary(const GradleTaskCounts& counts);

// Runs of six or more shrinker warnings about one package become one line.
// Every line comes out ending with a line feed.
std::string aggregate_resource_warnings(std::string_view text);

// Runs of nine or more KEY=VALUE lines become one line naming the well-known
// keys (all keys when the run is the whole text). Every line comes out ending
// with a line feed.
std::string compact_env_blocks(std::string_view text);

}  // namespace zantibrel
