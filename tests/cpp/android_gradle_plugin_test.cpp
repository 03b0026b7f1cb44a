#include "plugins/android_gradle_plugin/android_gradle_plugin.hpp"

#include <string>

#include <gtest/gtest.h>

#include "plugin_harness.hpp"
#include "plugins/android_gradle_plugin/parser.hpp"

namespace zantibrel {
namespace {

using testing::lines_text;

std::string compress_text(std::string_view text) {
    testing::PluginHarness harness;
    const PluginOutput out = harness.run(AndroidGradlePlugin(), text);
    EXPECT_EQ(out.plugin_name, "android_gradle");
    return testing::only_text(out);
}

std::string ten_task_build() {
    std::string text = "Starting a Gradle Daemon (subsequent builds will be faster)\n";
    for (const char* task : {"preBuild", "preDebugBuild", "mergeDebugResources", "processDebugManifest",
                             "generateDebugBuildConfig", "mergeDebugAssets", "compileDebugJavaWithJavac"}) {
        text += std::string("> Task :app:") + task + " UP-TO-DATE\n";
    }
    return text + lines_text({"> Task :app:compileDebugKotlin", "> Task :app:packageDebug",
                              "> Task :app:testDebugUnitTest FAILED", "BUILD FAILED in 12s"});
}

TEST(AndroidGradlePlugin, BuildBecomesTaskCountsFailuresAndTheClosingLine) {
    EXPECT_EQ(compress_text(ten_task_build()),
              "Starting a Gradle Daemon (subsequent builds will be faster)\n"
              "[GRADLE] tasks=10 executed=2 up_to_date=7 failed=1\n"
              "> Task :app:testDebugUnitTest FAILED\n"
              "BUILD FAILED in 12s\n");
}

TEST(AndroidGradlePlugin, DetectIsCaseSensitiveAndAlways08) {
    const std::pair<std::string_view, bool> cases[] = {
        {"> Task :app:build", true},
        {"at com.android.tools.X", true},
        {"./gradlew build", true},
        {"Gradle 8.5", false},
        {"", false},
    };
    for (const auto& [text, matched] : cases) {
        SliceInput slice;
        slice.text_storage = text;
        EXPECT_EQ(AndroidGradlePlugin().detect(slice), (Detection{matched, 0.8f})) << text;
    }
}

TEST(AndroidGradlePlugin, ShortSlicesKeepTheirTextAndLoseOnlyCarriageReturns) {
    const std::string plain = "> Task :app:a\n> Task :app:b\nBUILD SUCCESSFUL in 1s";
    EXPECT_EQ(compress_text(plain), plain);
    EXPECT_EQ(compress_text("> Task :app:a\r\nBUILD SUCCESSFUL\r\n"), "> Task :app:a\nBUILD SUCCESSFUL\n");
    EXPECT_EQ(compress_text(""), "");
}

TEST(AndroidGradlePlugin, ConfigureTakesItsOwnRecordOnly) {
    AndroidGradlePlugin plugin;
    EXPECT_EQ(plugin.configure(std::any(std::string("x"))), "Invalid config");
    EXPECT_TRUE(plugin.config().fold_env_blocks);
    EXPECT_EQ(plugin.configure(std::any(AndroidGradleConfig{false, false})), std::nullopt);
    EXPECT_FALSE(plugin.config().fold_env_blocks);
}

TEST(OptimizeGenericGradle, FewerThanFiveTaskLinesLeaveTheTextAlone) {
    const std::string four = lines_text({"> Task :a", "> Task :b", "> Task :c FAILED", "  > Task :d",
                                         "* What went wrong:", "Execution failed for task ':c'."});
    EXPECT_EQ(optimize_generic_gradle(four), four);
    // ">  Task" without its closing blank is no task line.
    EXPECT_EQ(optimize_generic_gradle(four + "> Task:e\n"), four + "> Task:e\n");
}

TEST(OptimizeGenericGradle, BuildSummaryLineReplacesTheCountsAndKeptLinesAreUnique) {
    const std::string text = lines_text({
        "Download https://repo/a.pom",
        "  > Task :a NO-SOURCE",
        "> Task :b",
        "> Task :c FROM-CACHE",
        "> Task :d SKIPPED",
        "> Task :e FAILED",
        "Download https://repo/b.pom",
        "Download https://repo/c.pom",
        "warning: unchecked call",
        "Warning: value not found in map",
        "Warning: plain note",
        "   at org.Foo.bar(Foo.java:1)",
        "look at this",
        "warning: unchecked call",
        "  BUILD FAILED in 3s",
        "30 actionable tasks: 2 executed, 28 up-to-date",
    });
    EXPECT_EQ(optimize_generic_gradle(text),
              "> Task :a NO-SOURCE\n"
              "[GRADLE] tasks=5 executed=2 up_to_date=28 no_source=1 failed=1\n"
              "[GRADLE] downloads=3\n"
              "> Task :e FAILED\n"
              "warning: unchecked call\n"
              "Warning: value not found in map\n"
              "at org.Foo.bar(Foo.java:1)\n"
              "BUILD FAILED in 3s\n"
              "30 actionable tasks: 2 executed, 28 up-to-date");
}

TEST(OptimizeGenericGradle, AReportLongerThanItsInputGivesTheInput) {
    const std::string text = lines_text({"> Task :a", "> Task :b", "> Task :c", "> Task :d", "> Task :e", "BUILD X"});
    EXPECT_EQ(optimize_generic_gradle(text), "> Task :a\n[GRADLE] tasks=5 executed=5\nBUILD X");
    const std::string tight = "> Task :a\n> Task :b\n> Task :c\n> Task :d\n> Task :e";
    EXPECT_EQ(optimize_generic_gradle(tight), "> Task :a\n[GRADLE] tasks=5 executed=5");
    // Large counts make the summary line longer than the five task lines it replaces.
    const std::string large = tight +
                              "\n5 actionable tasks: 99999999999999 executed, 99999999999999 up-to-date, "
                              "99999999999999 from cache, 99999999999999 skipped";
    EXPECT_EQ(optimize_generic_gradle(large), large);
}

TEST(ParseActionableSummary, ReadsEachLabelAndRefusesOverflow) {
    const std::pair<std::string_view, std::optional<ActionableSummary>> cases[] = {
        {"12 actionable tasks: 3 executed, 4 from cache, 5 skipped, 9 executed", ActionableSummary{9, 0, 4, 5}},
        {"1 actionable tasks:", ActionableSummary{}},
        {"1 actionable tasks: 99999999999999999999 executed", std::nullopt},
        {"BUILD SUCCESSFUL", std::nullopt},
    };
    for (const auto& [line, expected] : cases) EXPECT_EQ(parse_actionable_summary(line), expected) << line;
}

TEST(GradleLineRules, DiagnosticsAndCiSignals) {
    const std::pair<std::string_view, bool> diagnostics[] = {
        {"e: file.kt: Unresolved reference: foo", true},
        {"Type MISMATCH here", true},
        {"AssertionFailedError: x", true},
        {"Warning: plain", false},
        {"look at this", false},
    };
    for (const auto& [line, expected] : diagnostics) EXPECT_EQ(is_diagnostic_detail(line), expected) << line;
    const std::pair<std::string_view, bool> signals[] = {
        {"Starting 3 Tests On Pixel_6", true}, {"Starting the daemon", false},
        {"See the report at: file", true},     {"2 TESTS FAILED", true},
        {"ran connectedAndroidTest", true},    {"quiet", false},
    };
    for (const auto& [line, expected] : signals) EXPECT_EQ(is_ci_gradle_signal(line), expected) << line;
}

std::string resource_warnings(std::string_view package, int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) {
        text += "warn: removing resource " + std::string(package) + ":string/n" + std::to_string(i) +
                " without default value.\n";
    }
    return text;
}

TEST(AggregateResourceWarnings, FoldsSixOrMoreOfOnePackage) {
    EXPECT_EQ(aggregate_resource_warnings("a\n" + resource_warnings("com.ex", 6) + "b"),
              "a\n[RES_WARN_AGG: warn removing resource without default value; com.ex: [n1, ..., n6] (total 6)]\nb\n");
    EXPECT_EQ(aggregate_resource_warnings(resource_warnings("com.ex", 5)), resource_warnings("com.ex", 5));
    std::string alternating;
    for (int i = 0; i < 7; ++i) alternating += resource_warnings(i % 2 == 0 ? "com.a" : "com.b", 1);
    EXPECT_EQ(aggregate_resource_warnings(alternating), alternating);
    EXPECT_EQ(aggregate_resource_warnings("x\r\ny"), "x\ny\n");
    EXPECT_EQ(aggregate_resource_warnings(""), "");
}

TEST(CompactEnvBlocks, FoldsNineOrMoreKeepingTheWellKnownKeys) {
    const std::pair<std::string, std::string> cases[] = {
        {"start\nA1=1\nJOB_NAME=ci\nA2=2\nGIT_BRANCH=main\nA3=3\nA4=4\nA5=5\nA6=6\nA7=7\nend",
         "start\n[ENV_BLOCK: 9 vars (key_info: JOB_NAME=ci, GIT_BRANCH=main)]\nend\n"},
        {"s\nA=1\nB=2\nC=3\nD=4\nE=5\nF=6\nG=7\nH=8\nI=\ne", "s\n[ENV_BLOCK: 9 vars (key_info: )]\ne\n"},
        {"A=1\nB=2\nC=3\nD=4\nE=5\nF=6\nG=7\nH=8\nI=9\nJ=10",
         "[ENV_BLOCK: 10 vars (key_info: A=1, B=2, C=3, D=4, E=5, F=6, G=7, H=8, I=9, J=10)]\n"},
        {"A=1\nB=2\nC=3\nD=4\nE=5\nF=6\nG=7\nH=8", "A=1\nB=2\nC=3\nD=4\nE=5\nF=6\nG=7\nH=8\n"},
        {"A=1\nB=2\nC=3\nD=4\nexport E=5\nF=6\nG=7\nH=8\nI=9\nj=1",
         "A=1\nB=2\nC=3\nD=4\nexport E=5\nF=6\nG=7\nH=8\nI=9\nj=1\n"},
        {"", ""},
        {"\n", "\n"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(compact_env_blocks(text), expected) << text;
}

}  // namespace
}  // namespace zantibrel
