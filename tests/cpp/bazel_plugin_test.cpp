/*
 * Checks how compact_bazel shortens logs of Bazel commands and how BazelPlugin tells such text
 * from other text. Three tests hand whole logs straight to compact_bazel and compare the complete
 * result, so the wording of the suppression notes, their counts and their places among the kept
 * lines are all fixed here. The last test goes through the plugin instead, first detect on a slice
 * and then a full run under the shared harness. In the tables of pairs the input comes first and
 * the expected text or flag second.
 */
#include "plugins/bazel_plugin/bazel_plugin.hpp"

#include <gtest/gtest.h>

#include "plugin_harness.hpp"

namespace zantibrel {
namespace {

TEST(BazelPlugin, BuildKeepsFirstLineAndResultLines) {
    // Three neighbouring lines go: the progress line, the "up-to-date" line and the path below it.
    // They share one note with the count 3, placed where they stood. The run of spaces in
    // "processes:   300" shrinks to one, so kept lines are not byte for byte those of the log.
    const std::string log =
        "bazel build //app:server\n"
        "INFO: Analyzed target //app:server (12 packages loaded, 340 targets configured).\n"
        "INFO: Found 1 target...\n"
        "[1,024 / 1,200] Compiling app/server.cc; 3s linux-sandbox\n"
        "Target //app:server up-to-date:\n"
        "  bazel-bin/app/server\n"
        "INFO: Elapsed time: 12.345s, Critical Path: 8.90s\n"
        "INFO: 1,200 processes:   300 internal, 900 linux-sandbox.\n"
        "INFO: Build completed successfully, 1,200 total actions\n";
    // The log ends in a newline and the compacted text does not.
    EXPECT_EQ(compact_bazel(log),
              "bazel build //app:server\n"
              "INFO: Analyzed target //app:server (12 packages loaded, 340 targets configured).\n"
              "INFO: Found 1 target...\n"
              "(3 other lines suppressed)\n"
              "INFO: Elapsed time: 12.345s, Critical Path: 8.90s\n"
              "INFO: 1,200 processes: 300 internal, 900 linux-sandbox.\n"
              "INFO: Build completed successfully, 1,200 total actions");
}

TEST(BazelPlugin, SummariesAndFallbacks) {
    const std::pair<std::string, std::string> cases[] = {
        // Version and query outputs take precedence over the report; a
        // one-line form keeps the result lines after it and counts the
        // other lines it does not stand for.
        {"$ bazel version\nBuild label: 7.0.0\nBuild target: bazel-out/x.jar\nINFO: Found 1 target\n",
         "$ bazel version\nVER 7.0.0 target=bazel-out/x.jar\nINFO: Found 1 target"},
        {"$ bazel version\n  Build label: 7.0.0\n", "$ bazel version\nVER 7.0.0"},
        {"bazel version\nBazelisk version: v1.19.0\nBuild label: 7.0.0\nBuild time: Mon Dec 11 16:51:49 2023\n"
         "Build timestamp: 1702313509\n",
         "bazel version\nVER 7.0.0\n(3 other lines suppressed)"},
        {"$ bazel query //...\n//app:server\n  //app:lib  \nerror: x\n",
         "$ bazel query //...\nTARGETS[2]: //app:server, //app:lib\nerror: x"},
        {"$ bazel version && bazel build //a\nBuild label: 7.0.0\nLoading: 1 packages\n"
         "INFO: Build completed successfully, 8 total actions\n",
         "$ bazel version && bazel build //a\nVER 7.0.0\n(1 other lines suppressed)\n"
         "INFO: Build completed successfully, 8 total actions"},
        {"$ bazel query deps\nLoading: 0 packages\n", "$ bazel query deps\nTARGETS: 0\n(1 other lines suppressed)"},
        {"$ bazel sync\nLoading\n", "$ bazel sync\nSYNC: repositories up-to-date\n(1 other lines suppressed)"},
        {"$ bazel clean\nINFO: Starting clean.\n",
         "$ bazel clean\nCLEAN: output base removed\n(1 other lines suppressed)"},
        {"$ bazel info\nBuild label: 7.0.0\n", "$ bazel info\nBuild label: 7.0.0"},
        // Test results of targets, and failure lines, whatever else they hold.
        {"bazel test //...\n//a:t   PASSED in 0.1s\n//b:t FAILED\n//c:t NO STATUS\nERROR: Build did NOT complete\n",
         "bazel test //...\n//a:t PASSED in 0.1s\n//b:t FAILED\n(1 other lines suppressed)\nERROR: Build did NOT "
         "complete"},
        // A failing test's output keeps its first lines and counts the rest;
        // a line naming a failure stands apart from them.
        {"bazel test //...\n==================== Test output for //a:t:\na.cc:12: Failure\nExpected equality\n"
         "  Which is: 4\n" +
             std::string(12, 'x') + "\n" + std::string(12, 'y') + "\n" +
             "1\n2\n3\n4\n5\n6\n7\n8\n9\n"
             "=========\n//a:t FAILED in 0.4s\n",
         "bazel test //...\n==================== Test output for //a:t:\na.cc:12: Failure\nExpected equality\n"
         "Which is: 4\n" +
             std::string(12, 'x') + "\n" + std::string(12, 'y') + "\n" +
             "1\n2\n3\n4\n5\n6\n7\n8\n(1 more test output lines suppressed)\n(1 other lines suppressed)\n"
             "//a:t FAILED in 0.4s"},
        {"nothing here\n", "nothing here\n"},
    };
    // A mismatch does not stop the loop, and the input is printed because the pairs carry no
    // names.
    for (const auto& [text, expected] : cases) EXPECT_EQ(compact_bazel(text), expected) << text;
}

// A one-line form speaks for its command's own output: a command line ends
// it, and so does the first line past its own that the command does not
// print; what follows is read as its own output, another tool's as written.
TEST(BazelPlugin, AOneLineFormEndsWhereItsCommandsOutputEnds) {
    // The label and target go into the VER line; the Bazelisk and build time lines are the two
    // that the expected notes count.
    const std::string version =
        "Bazelisk version: v1.19.0\nBuild label: 7.4.1\nBuild target: @@//src/main:BazelServer\n"
        "Build time: Mon Nov 11 21:24:07 2024 (1731360247)\n";
    // Of these four lines just the quoted source line, "7 |   foo();", is dropped, which gives the
    // count of 1 in build_kept.
    const std::string build =
        "INFO: Analyzed 3 targets (0 packages loaded, 0 targets configured).\n"
        "src/a.cc:7:3: error: 'foo' was not declared in this scope\n    7 |   foo();\n"
        "FAILED: Build did NOT complete successfully\n";
    // Ends without a newline, as compacted text does, so a case that goes on after it has to add
    // one.
    const std::string build_kept =
        "INFO: Analyzed 3 targets (0 packages loaded, 0 targets configured).\n"
        "src/a.cc:7:3: error: 'foo' was not declared in this scope\n(1 other lines suppressed)\n"
        "FAILED: Build did NOT complete successfully";
    // The padding before PASSED and FAILED shrinks to one space, and the closing "=" line becomes
    // the single suppressed line in tests_kept.
    const std::string tests =
        "//src:lexer_test                                                PASSED in 0.3s\n"
        "==================== Test output for //src:parser_test:\nparser_test.cc:12: Failure\n"
        "================================================================================\n"
        "//src:parser_test                                               FAILED in 0.5s\n";
    const std::string tests_kept =
        "//src:lexer_test PASSED in 0.3s\n==================== Test output for //src:parser_test:\n"
        "parser_test.cc:12: Failure\n(1 other lines suppressed)\n//src:parser_test FAILED in 0.5s";
    // In the first case no command line parts the two outputs, so "INFO: Analyzed" has to end the
    // version form. In the third, "//src:lexer_test ... PASSED" opens with a label like a query
    // result, yet the list must stay at TARGETS[2] and the line must be read as a test result.
    // Command lines may open with "$" or "+". The indented "external" under ls shows that foreign
    // output keeps its leading spaces, which Bazel lines lose.
    const std::pair<std::string, std::string> cases[] = {
        {"$ bazel version\n" + version + build,
         "$ bazel version\nVER 7.4.1 target=@@//src/main:BazelServer\n(2 other lines suppressed)\n" + build_kept},
        {"$ bazel version\n" + version + "$ bazel build //...\n" + build,
         "$ bazel version\nVER 7.4.1 target=@@//src/main:BazelServer\n(2 other lines suppressed)\n"
         "$ bazel build //...\n" +
             build_kept},
        {"$ bazel query //src/...\nLoading: 1 packages loaded\n//src:lexer_test\n//src:parser_test\n" + tests,
         "$ bazel query //src/...\nTARGETS[2]: //src:lexer_test, //src:parser_test\n(1 other lines suppressed)\n" +
             tests_kept},
        {"$ bazel query //src/...\n//src:lexer_test\n+ bazel test //src/...\n" + tests,
         "$ bazel query //src/...\nTARGETS[1]: //src:lexer_test\n+ bazel test //src/...\n" + tests_kept},
        // A script's output is Bazel's where its lines open as Bazel's do.
        {"$ ./scripts/ci.sh\n" + build, "$ ./scripts/ci.sh\n" + build_kept},
        // Another command's output comes back as written; a command run
        // again stands again.
        {"$ bazel build //...\n" + build + "$ ls bazel-bin\nsrc\n  external\n$ bazel build //...\n" + build,
         "$ bazel build //...\n" + build_kept + "\n$ ls bazel-bin\nsrc\n  external\n$ bazel build //...\n" +
             build_kept},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(compact_bazel(text), expected) << text;
}

TEST(BazelPlugin, DetectsByPhraseAndKeepsAnErrorLine) {
    BazelPlugin plugin;
    // The list type is spelled out because nested braces give the loop nothing to deduce a type
    // from.
    for (const auto& [text, matched] : std::initializer_list<std::pair<std::string_view, bool>>{
             {"INFO: Analyzed target", true},
             {"Build Completed", true},
             {"bazel run", false},
             {"INFO: Build completed successfully, 4 total actions", true},
             {"the build completed early", false},
             {"see bazel build docs", false}}) {
        SliceInput slice;
        slice.text_storage = text;
        // The confidence is 0.9 whether or not the text matches, so the flag alone tells the two
        // results apart.
        EXPECT_EQ(plugin.detect(slice), (Detection{matched, 0.9f})) << text;
    }
    testing::PluginHarness harness;
    // Each run of 200 dots is one line. The PANIC line between them is kept and splits them, so
    // two notes of 1 are expected and not one note of 2.
    const std::string log =
        "bazel build //x\n" + std::string(200, '.') + "\nPANIC: out of memory\n" + std::string(200, '.');
    EXPECT_EQ(testing::only_text(harness.run(plugin, log)),
              "bazel build //x\n(1 other lines suppressed)\nPANIC: out of memory\n(1 other lines suppressed)");
}

}  // namespace
}  // namespace zantibrel
