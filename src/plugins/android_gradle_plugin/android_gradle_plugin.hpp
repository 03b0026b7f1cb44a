// The android_gradle plugin: Gradle console output with task lines counted and failures kept.
#pragma once

#include <string>
#include <string_view>

#include "plugins/plugin_support/plugin_of.hpp"
#include "plugins/android_gradle_plugin/types.hpp"

namespace zantibrel {

// Gradle console output, Android builds above all: task lines become one
// count line and notes counting them where they stood, and every line a tool
// printed under a task, the failures and the closing block stay as written;
// resource-shrinker warnings and environment dumps fold. It writes plain
// text, so nothing is restored.
struct AndroidGradleDescription {
    static constexpr std::string_view NAME = "android_gradle";
    static constexpr std::uint8_t PRIORITY = 80;
    static constexpr bool LENGTH_GUARDED = true;
    static constexpr std::string_view CONFIG_REFUSAL = "Invalid config";

    AndroidGradleConfig config;

    static Detection detect(const SliceInput& slice);
    static DetectLiterals detect_literals();
    static std::optional<PluginOutput> compress(const SliceInput& slice, const PluginContext& context);
};
using AndroidGradlePlugin = PluginOf<AndroidGradleDescription>;

// Whether a "[GRADLE]" line sums up each run of Gradle a text shows: a text
// that shows only a part of its run (a piece of a paragraph longer than a
// slice) leaves its task lines counted where they stood, and no more.
enum class RunSummaries { stated, left_to_the_lines };

// The main pass: with five or more task lines, the text with its task and
// download lines counted where they stood ("(N task lines suppressed)"), and
// before each run's first task line its "[GRADLE]" line, which counts the
// run's tasks (a run ends at Gradle's close or the next command line); a
// task line that heads its task's output or failed kept. With fewer, the
// text unchanged.
std::string optimize_generic_gradle(std::string_view text, RunSummaries summaries = RunSummaries::stated);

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
