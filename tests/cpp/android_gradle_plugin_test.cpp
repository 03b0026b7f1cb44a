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

// `count` task lines, each of its own task (":lib<first + i>:compileJava").
std::string up_to_date_tasks(int count, int first = 0) {
    std::string text;
    for (int i = first; i < first + count; ++i) {
        text += "> Task :lib" + std::to_string(i) + ":compileJava UP-TO-DATE\n";
    }
    return text;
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
              "(9 task lines suppressed)\n"
              "> Task :app:testDebugUnitTest FAILED\n"
              "BUILD FAILED in 12s\n");
}

// A word says 0.8; a run of five task headers is Gradle's by its structure
// and outweighs another tool's word in its lines (a test report's
// "AssertionError at ShopTest.java:12", which java_stack reads at 0.9).
TEST(AndroidGradlePlugin, DetectIsCaseSensitiveAndARunOfTaskHeadersOutweighsWords) {
    const std::string run = up_to_date_tasks(4) +
                            "> Task :app:test FAILED\n\nShopTest > total() FAILED\n"
                            "    java.lang.AssertionError at ShopTest.java:12";
    const std::pair<std::string, Detection> cases[] = {
        {"> Task :app:build", {true, 0.8f}},
        {"at com.android.tools.X", {true, 0.8f}},
        {"./gradlew build", {true, 0.8f}},
        {"Gradle 8.5", {false, 0.8f}},
        {"", {false, 0.8f}},
        {run, {true, 0.92f}},
        {up_to_date_tasks(4) + "> Task:app:test", {true, 0.8f}},
    };
    for (const auto& [text, detection] : cases) {
        SliceInput slice;
        slice.text_storage = text;
        EXPECT_EQ(AndroidGradlePlugin().detect(slice), detection) << text;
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

TEST(OptimizeGenericGradle, ProgressLinesAreCountedWhereTheyStoodAndEveryOtherLineStays) {
    const std::string text = lines_text({
        "Download https://repo/a.pom",
        "  > Task :app:processResources NO-SOURCE",
        "> Task :app:generateBuildConfig",
        "> Task :app:mergeDebugResources FROM-CACHE",
        "> Task :app:lintVitalRelease SKIPPED",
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
    // The counts are the task lines' own, whatever the build's closing line says of its actionable tasks;
    // the download lines are counted where they stood, and nowhere else: a run's downloads may stand in
    // a paragraph before its tasks (its configuration's), which a count here would leave out.
    EXPECT_EQ(optimize_generic_gradle(text),
              "(1 download lines suppressed)\n"
              "[GRADLE] tasks=5 executed=1 from_cache=1 skipped=1 no_source=1 failed=1\n"
              "(4 task lines suppressed)\n"
              "> Task :e FAILED\n"
              "(2 download lines suppressed)\n"
              "warning: unchecked call\n"
              "Warning: value not found in map\n"
              "Warning: plain note\n"
              "   at org.Foo.bar(Foo.java:1)\n"
              "look at this\n"
              "warning: unchecked call\n"
              "  BUILD FAILED in 3s\n"
              "30 actionable tasks: 2 executed, 28 up-to-date");
}

TEST(OptimizeGenericGradle, WhatAToolPrintsUnderATaskStaysUnderItsTaskLine) {
    const std::string counted = "[GRADLE] tasks=6 executed=1 up_to_date=5\n(5 task lines suppressed)\n";
    const std::pair<std::string, std::string> cases[] = {
        // javac's warning with its code line and caret, its note and its tally.
        {up_to_date_tasks(5) + "> Task :app:compileJava\n/w/A.java:5: warning: [deprecation] getFoo() in Bar\n"
                               "        bar.getFoo();\n           ^\nNote: Some input files use unchecked operations.\n"
                               "1 warning",
         counted + "> Task :app:compileJava\n/w/A.java:5: warning: [deprecation] getFoo() in Bar\n"
                   "        bar.getFoo();\n           ^\nNote: Some input files use unchecked operations.\n1 warning"},
        // A failing task and its errors; Gradle's configuration lines and the Android plugin's warnings before the
        // tasks.
        {"> Configure project :app\nWARNING: The option 'android.enableJetifier' is deprecated.\n" +
             up_to_date_tasks(5) + "> Task :app:compileJava FAILED\n/w/A.java:9: error: cannot find symbol\n1 error",
         "> Configure project :app\nWARNING: The option 'android.enableJetifier' is deprecated.\n"
         "[GRADLE] tasks=6 executed=0 up_to_date=5 failed=1\n(5 task lines suppressed)\n"
         "> Task :app:compileJava FAILED\n/w/A.java:9: error: cannot find symbol\n1 error"},
        // Kotlin's warnings; the last task line, whose output may follow the blank line that ends the text.
        {up_to_date_tasks(4) + "> Task :app:compileKotlin\nw: file:///w/A.kt:3:9 Variable 'x' is never used\n" +
             up_to_date_tasks(3, 4) + "> Task :app:build",
         "[GRADLE] tasks=9 executed=2 up_to_date=7\n(4 task lines suppressed)\n> Task :app:compileKotlin\n"
         "w: file:///w/A.kt:3:9 Variable 'x' is never used\n(3 task lines suppressed)\n> Task :app:build"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(optimize_generic_gradle(text), expected) << text;
}

// A run as the slicer hands it over (the blank lines between Gradle's task
// groups and inside a test report dropped): a task that printed while it ran
// has its outcome on a second header after its output, and it is one task of
// the run, failed where that header says so. A run ends at Gradle's close or
// at the next command line: the next run's tasks are counted apart.
TEST(OptimizeGenericGradle, EveryTaskOfARunIsCountedOnceWithItsLastOutcome) {
    const std::string javac = "> Task :app:compileJava\n/w/Cart.java:17: error: cannot find symbol\n1 error\n";
    const std::string report =
        "> Task :app:test\nShopTest > total() FAILED\n"
        "    java.lang.AssertionError at ShopTest.java:12\n3 tests completed, 1 failed\n";
    const std::string close = "FAILURE: Build failed with an exception.\nBUILD FAILED in 3s";
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"javac's errors before the compile task's outcome",
         up_to_date_tasks(4) + javac + "> Task :app:compileJava FAILED\n" + close,
         "[GRADLE] tasks=5 executed=0 up_to_date=4 failed=1\n(4 task lines suppressed)\n" + javac +
             "> Task :app:compileJava FAILED\n" + close},
        {"a test report before the test task's outcome",
         up_to_date_tasks(4) + report + "> Task :app:test FAILED\n" + close,
         "[GRADLE] tasks=5 executed=0 up_to_date=4 failed=1\n(4 task lines suppressed)\n" + report +
             "> Task :app:test FAILED\n" + close},
        {"a task that printed and ended well",
         up_to_date_tasks(4) + "> Task :app:run\nHello\n> Task :app:build\nBUILD SUCCESSFUL in 2s",
         "[GRADLE] tasks=6 executed=2 up_to_date=4\n(4 task lines suppressed)\n> Task :app:run\nHello\n"
         "> Task :app:build\nBUILD SUCCESSFUL in 2s"},
        {"two runs, one after the other's close",
         up_to_date_tasks(3) + "BUILD SUCCESSFUL in 1s\n" + up_to_date_tasks(3) + "> Task :lib3:test FAILED\n",
         "[GRADLE] tasks=3 executed=0 up_to_date=3\n(2 task lines suppressed)\n> Task :lib2:compileJava UP-TO-DATE\n"
         "BUILD SUCCESSFUL in 1s\n[GRADLE] tasks=4 executed=0 up_to_date=3 failed=1\n(3 task lines suppressed)\n"
         "> Task :lib3:test FAILED"},
        {"two runs, the second after its command line",
         "$ ./gradlew clean\n" + up_to_date_tasks(3) + "$ ./gradlew build\n" + up_to_date_tasks(3),
         "$ ./gradlew clean\n[GRADLE] tasks=3 executed=0 up_to_date=3\n(2 task lines suppressed)\n"
         "> Task :lib2:compileJava UP-TO-DATE\n$ ./gradlew build\n[GRADLE] tasks=3 executed=0 up_to_date=3\n"
         "(2 task lines suppressed)\n> Task :lib2:compileJava UP-TO-DATE"},
    };
    for (const Case& c : cases) EXPECT_EQ(optimize_generic_gradle(c.text), c.expected) << c.name;
}

// A piece of a paragraph longer than a slice holds a part of its run: its
// task lines are counted where they stood, and no count of the run's tasks
// is said.
TEST(AndroidGradlePlugin, APieceOfALongerParagraphSaysNoCountOfTheRun) {
    const std::string text = up_to_date_tasks(6) + "> Task :app:test FAILED";
    EXPECT_EQ(optimize_generic_gradle(text, RunSummaries::left_to_the_lines),
              "(6 task lines suppressed)\n> Task :app:test FAILED");
    SliceInput piece;
    piece.text_storage = text;
    piece.cut_from_longer_paragraph = true;
    testing::PluginHarness harness;
    const AndroidGradlePlugin plugin;
    EXPECT_EQ(testing::only_text(*plugin.compress(piece, harness.context, harness.scratch, harness.arena)),
              "(6 task lines suppressed)\n> Task :app:test FAILED\n");
}

TEST(OptimizeGenericGradle, AReportLongerThanItsInputGivesTheInput) {
    const std::string tight = "> Task :a\n> Task :b\n> Task :c\n> Task :d\n> Task :e\nBUILD X";
    EXPECT_EQ(optimize_generic_gradle(tight), tight);
    EXPECT_EQ(optimize_generic_gradle(up_to_date_tasks(5) + "BUILD X"),
              "[GRADLE] tasks=5 executed=0 up_to_date=5\n(4 task lines suppressed)\n"
              "> Task :lib4:compileJava UP-TO-DATE\nBUILD X");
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
