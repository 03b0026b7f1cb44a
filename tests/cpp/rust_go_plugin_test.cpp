/*
 * Checks the plugin for Rust and Go output from detection to restoring. The compact helper runs
 * the folding of cargo builds, cargo tests, go tests and rustc diagnostics without a dictionary,
 * and some tests call a block function directly to see how many lines it consumed. Tests of paths
 * go through a harness with a dictionary, where a shared directory becomes a placeholder, and then
 * ask decompress to put it back. Folding is one way: suppressed lines are not restored, only paths
 * are. Two tests compare the fast checks on a line with the slower reading they stand in for.
 */
#include "plugins/rust_go_plugin/rust_go_plugin.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/utils/line_rules.hpp"
#include "base/utils/regex.hpp"
#include "base/utils/unicode_pattern.hpp"
#include "plugin_harness.hpp"
#include "plugins/rust_go_plugin/blocks.hpp"
#include "plugins/rust_go_plugin/parser.hpp"

namespace zantibrel {
namespace {

// The context has no dictionary, so paths come out as they went in and the expected texts hold no
// placeholders.
std::string compact(std::string_view text) {
    const PluginContext no_dictionary(nullptr);
    return apply_advanced_compression(text, no_dictionary);
}

TEST(RustGoPlugin, DetectWeighsHeadsAndPlacedLines) {
    const RustGoPlugin plugin;
    // The score is weight over number of lines, capped at 1. A head such as error[E0599] weighs
    // two and a location one, so the first row gives (2 + 1) / 4 = 0.75 and two heads on two lines
    // are capped. A test line weighs one: in the go test row four of five lines count and the
    // printed message does not, which gives 0.8. The score needed lies above 2/7, which is refused
    // with its score still reported, and no higher than 1/3, which is accepted. Ordinary sentences
    // that open with similar words score nothing.
    const std::pair<std::string_view, Detection> cases[] = {
        {"error[E0599]: no method\n  --> src/main.rs:4:5\nplain\nplain\n", {true, 0.75f}},
        {"error[E0599]: a\nerror[E0599]: b\n", {true, 1.0f}},
        {"goroutine 1 [running]:\nmain.main()\n\t/app/main.go:5 +0x1d\nplain\n", {true, 0.5f}},
        {"warning:\nplain\nplain\nplain\n", {false, 0.0f}},
        {"panic: x\nplain\nplain\nplain\nplain\nplain\nplain\n", {false, 2.0f / 7.0f}},
        {"", {false, 0.0f}},
        // The runs its blocks fold count as its own lines.
        {"running 2 tests\ntest a ... ok\ntest b ... FAILED\n", {true, 1.0f}},
        {"test result: FAILED. 1 passed; 1 failed\nplain\nplain\n", {true, 1.0f / 3.0f}},
        {"=== RUN   TestA\n--- PASS: TestA (0.00s)\n=== RUN   TestB\n    b_test.go:3: off\n--- FAIL: TestB (0.00s)\n",
         {true, 0.8f}},
        {"   Compiling ledger v0.1.0 (/src/ledger)\n    Finished `dev` profile\n", {true, 0.5f}},
        {"running 1 test\nplain\nplain\n", {false, 0.0f}},
        {"test this first\nCompiling the report\nrunning two tests\n", {false, 0.0f}},
    };
    for (const auto& [text, expected] : cases) {
        SliceInput slice;
        slice.text_storage = text;
        EXPECT_EQ(plugin.detect(slice), expected) << text;
    }
}

TEST(RustGoPlugin, CargoBuildRunsFoldWithTheirFinishedLine) {
    std::string input;
    // One line for each of the five letters, which is where the count of 5 below comes from.
    for (const char crate : std::string("abcde")) input += std::string("   Compiling ") + crate + " v0.1.0\n";
    input += "    Finished dev profile [unoptimized + debuginfo] target(s) in 2.34s\n";
    // The finished line keeps its words but trades its indent for the tag, so the build's result
    // can still be read after the crate lines are gone.
    EXPECT_EQ(compact(input),
              "[CARGO] Compiling 5 crates (details suppressed)\n"
              "[CARGO] Finished dev profile [unoptimized + debuginfo] target(s) in 2.34s\n");
}

// The failures section comes back as written, blank lines aside: what the
// test printed, its panic, both sides of a failed assertion, the notes.
TEST(RustGoPlugin, CargoTestBlockKeepsItsFailuresSectionAsWritten) {
    // The word "failures:" comes twice, first over the printed output and then over the list of
    // names, so the block must not end at the second one or at the blank lines between them. The
    // result line is what closes the section.
    const std::string input =
        "running 3 tests\ntest a ... ok\ntest b ... FAILED\ntest c ... ignored\n\nfailures:\n\n---- b stdout ----\n"
        "reading fixture data/b.json\nthread 'b' panicked at src/lib.rs:10:5:\nassertion `left == right` failed\n"
        "  left: 1\n right: 2\nnote: run with `RUST_BACKTRACE=1` environment variable to display a backtrace\n\n"
        "failures:\n    b\n\ntest result: FAILED. 1 passed; 1 failed; 1 ignored; 0 measured; 0 filtered out\n\n"
        "error: test failed\n";
    // One test of each outcome adds up to the 3 announced, so the tally stands without "in this
    // block". The result line is dropped because the tally says the same. The blank line after it
    // lies outside the block and therefore stays, unlike those inside.
    EXPECT_EQ(compact(input),
              "[TEST] Running 3 tests\n[TEST] 1 passed, 1 failed, 1 ignored (details below)\ntest b ... FAILED\n"
              "failures:\n---- b stdout ----\nreading fixture data/b.json\nthread 'b' panicked at src/lib.rs:10:5:\n"
              "assertion `left == right` failed\n  left: 1\n right: 2\n"
              "note: run with `RUST_BACKTRACE=1` environment variable to display a backtrace\nfailures:\n    b\n\n"
              "error: test failed\n");
}

// A run cut by another voice's lines: the part tallies fewer tests than cargo
// announced and says the tally is its own.
TEST(RustGoPlugin, CargoTestTallySaysWhenItIsOneBlocks) {
    const std::string_view cut[] = {"running 4 tests", "test a ... ok", "test b ... FAILED", "test c ... ok"};
    // 2 passed, 1 failed and 0 ignored make 3, fewer than the 4 announced. Without the words "in
    // this block" a reader could take the tally for that of the whole run.
    EXPECT_EQ(compress_cargo_test(cut, 0).text,
              "[TEST] Running 4 tests\n[TEST] 2 passed, 1 failed, 0 ignored in this block (details below)\n"
              "test b ... FAILED\n");
}

TEST(RustGoPlugin, CargoTestHeaderNeedsAPluralCount) {
    const std::string_view lines[] = {"running 1 test", "test a ... ok"};
    // Nothing consumed means that the block was not taken and the caller's lines stay as they are.
    EXPECT_EQ(compress_cargo_test(lines, 0).consumed, 0u);
    // The count may carry a plus sign, which the summary drops, and may be as large as 2^64 - 1.
    const std::string_view big[] = {"running +18446744073709551615 tests", "test a ... ok"};
    EXPECT_EQ(compress_cargo_test(big, 0).text,
              "[TEST] Running 18446744073709551615 tests\n[TEST] 1 passed, 0 failed, 0 ignored in this block (details "
              "below)\n");
    // This is 2^64, one more than 64 bits hold. The header is refused, not wrapped round to 0 or
    // cut to the largest value.
    const std::string_view too_big[] = {"running 18446744073709551616 tests"};
    EXPECT_EQ(compress_cargo_test(too_big, 0).consumed, 0u);
}

// Passing tests that printed nothing, as go test -v writes them.
std::string passing_runs(std::initializer_list<std::string_view> names, std::string_view indent = "") {
    std::string runs;
    for (const std::string_view name : names) {
        // Two lines come from each name, so a note that counts suppressed lines shows twice the
        // number of tests: three names make 6.
        runs.append("=== RUN   ").append(name).append("\n");
        runs.append(indent).append("--- PASS: ").append(name).append(" (0.00s)\n");
    }
    return runs;
}

TEST(RustGoPlugin, GoTestBlockKeepsFailingTestsWithWhatTheyPrinted) {
    const std::string three_passing = passing_runs({"TestAdd", "TestMul", "TestNeg"});
    // The failing test keeps its start line, message and result together. The note stands where
    // the passing lines were, and the verdict lines after the failure stay as written.
    EXPECT_EQ(compact(three_passing + "=== RUN   TestSub\n    math_test.go:12: expected 1, got 2\n"
                                      "--- FAIL: TestSub (0.00s)\nFAIL\nexit status 1\n"),
              "[GO TEST] 3 passed, 1 failed in this block\n(6 passing test lines suppressed)\n=== RUN   TestSub\n"
              "    math_test.go:12: expected 1, got 2\n--- FAIL: TestSub (0.00s)\nFAIL\nexit status 1\n");
    // A run that failed with no test failing keeps its lines as written: no
    // "0 failed" stands over its verdict.
    const std::string failed_alone = "=== RUN   TestA\n--- PASS: TestA (0.00s)\nFAIL\n";
    EXPECT_EQ(compact(failed_alone), failed_alone);
    // The package's ok line is folded too, so the note counts 6 + 1 = 7 lines, and the time that
    // line gave moves up into the summary. Since the line shows that the run passed, "0 failed"
    // may be said here.
    EXPECT_EQ(compact(passing_runs({"TestA", "TestB", "TestC"}) + "ok  \texample.com/m\t0.003s\n"),
              "[GO TEST] 3 passed, 0 failed in this block (0.003s)\n(7 passing test lines suppressed)\n");
}

// Lines of a go test run, why they make a case, and the text they become.
struct GoTestCase {
    // Printed when a row fails, to name the rule it stands for.
    std::string_view why;
    std::string lines;
    std::string text;
};

// A go test block leaves out only the tests that passed and printed nothing,
// counted where they stood; every other line comes back in its place.
TEST(RustGoPlugin, GoTestBlockKeepsEveryOtherLineInItsPlace) {
    // Two tests with two lines each, hence the 4 in the note below.
    const std::string passing = passing_runs({"TestAdd", "TestSub"});
    const std::string passing_note = "(4 passing test lines suppressed)\n";
    // In the subtest row 3 passed are the two leading tests and by_one_hundred, and 2 failed are
    // TestDiv and by_zero. The note for one line is 33 characters long. The start line of
    // by_one_hundred has 32 and stays, while its result line has 44 and is replaced. A skipped
    // test is in neither count. Where the rows show no verdict and no failure, the summary line is
    // left out, because the rest of the run might still fail.
    const GoTestCase cases[] = {
        {"a failure message that another voice's line cuts from its result stays with its test",
         "=== RUN   TestA57\n    a_test.go:57: expected 3, got 4\n",
         "=== RUN   TestA57\n    a_test.go:57: expected 3, got 4\n"},
        // A lone line no longer than its note stays as written.
        {"a parent's failure stands above its subtests' results, the passing ones counted",
         passing +
             "=== RUN   TestDiv\n=== RUN   TestDiv/by_zero\n    calc_test.go:28: expected an error, got nil\n"
             "=== RUN   TestDiv/by_one_hundred\n--- FAIL: TestDiv (0.00s)\n    --- FAIL: TestDiv/by_zero (0.00s)\n"
             "    --- PASS: TestDiv/by_one_hundred (0.00s)\n",
         "[GO TEST] 3 passed, 2 failed in this block\n" + passing_note +
             "=== RUN   TestDiv\n=== RUN   TestDiv/by_zero\n    calc_test.go:28: expected an error, got nil\n"
             "=== RUN   TestDiv/by_one_hundred\n--- FAIL: TestDiv (0.00s)\n    --- FAIL: TestDiv/by_zero (0.00s)\n"
             "(1 passing test lines suppressed)\n"},
        {"a skip keeps its reason",
         passing +
             "=== RUN   TestFetchRates\n    calc_test.go:39: needs network\n--- SKIP: TestFetchRates (0.00s)\nPASS\n",
         "[GO TEST] 2 passed, 0 failed in this block\n" + passing_note +
             "=== RUN   TestFetchRates\n    calc_test.go:39: needs network\n--- SKIP: TestFetchRates (0.00s)\n"
             "PASS\n"},
        {"a passing test that printed keeps what it printed",
         passing + "=== RUN   TestRound\n    calc_test.go:46: rounding 2.5\n--- PASS: TestRound (0.00s)\n",
         passing_note + "=== RUN   TestRound\n    calc_test.go:46: rounding 2.5\n--- PASS: TestRound (0.00s)\n"},
        {"a failing verdict with no failing test under it", passing + "FAIL\texample.com/calc\t0.004s\n",
         passing + "FAIL\texample.com/calc\t0.004s\n"},
    };
    for (const GoTestCase& c : cases) {
        // A line that go test would not write is added to give the block something to stop at.
        const std::string text = c.lines + "cache hit 1\n";
        // The lines are views into text, which therefore has to live until the checks below are
        // done.
        const std::vector<std::string_view> lines = split_lines_dropping_final_cr(text);
        const RustGoBlockResult result = compress_go_test(lines, 0);
        EXPECT_EQ(result.text, c.text) << c.why;
        // The block has to take in the whole run, even where its text comes back unchanged, and
        // leave the added line to whatever reads on from there.
        EXPECT_EQ(result.consumed, lines.size() - 1) << c.why;
    }
}

// A blank line may cut a go test run anywhere, so a slice may open or close
// at any of its lines. Its block opens at the first line of the run it holds
// and counts every result line in it; it says 0 failed only where it shows
// the run passed, and keeps every line but a passing test's as written.
TEST(RustGoPlugin, GoTestSliceOpeningOrClosingAnywhereInARun) {
    // Three tests make the 6 lines of the note. The rows put this same quiet stretch before, after
    // or between the lines under test, so that the summary is worth its length and gets written.
    const std::string passing = passing_runs({"TestA", "TestB", "TestC"});
    const std::string passing_note = "(6 passing test lines suppressed)\n";
    const std::string one_failed = "[GO TEST] 3 passed, 1 failed in this block\n";
    const std::string failing_verdict = "FAIL\nFAIL\texample.com/calc\t0.006s\n";
    // Notes join across neighbouring runs of passing lines: two subtest results and the 6 lines
    // after them make 8. In the row with the passing verdict, the start, pause, 6 passing lines,
    // continuation, result and PASS make 11, and TestSlow is the fourth test passed. A start line
    // whose result is not in the slice stays, since its test may yet fail, and no summary is given
    // for that row. Rows with nothing to suppress come back unchanged.
    const GoTestCase cases[] = {
        {"at a test's failing result",
         "--- FAIL: TestParse (0.00s)\n    calc_test.go:13: expected 3, got 4\n" + passing,
         one_failed + "--- FAIL: TestParse (0.00s)\n    calc_test.go:13: expected 3, got 4\n" + passing_note},
        {"at a subtest's failing result",
         "    --- FAIL: TestDiv/by_zero (0.00s)\n        calc_test.go:16: expected an error, got nil\n" + passing +
             failing_verdict,
         one_failed + "    --- FAIL: TestDiv/by_zero (0.00s)\n        calc_test.go:16: expected an error, got nil\n" +
             passing_note + failing_verdict},
        {"at a failing test's message",
         "    calc_test.go:42: expected 3, got 4\n--- FAIL: TestParse (0.00s)\n" + passing,
         one_failed + "    calc_test.go:42: expected 3, got 4\n--- FAIL: TestParse (0.00s)\n" + passing_note},
        {"at a parallel test going on",
         "=== CONT  TestFetch\n    fetch_test.go:9: timeout after 5s\n--- FAIL: TestFetch (5.00s)\n" + passing,
         one_failed + "=== CONT  TestFetch\n    fetch_test.go:9: timeout after 5s\n--- FAIL: TestFetch (5.00s)\n" +
             passing_note},
        {"around a parallel test paused among others",
         "=== RUN   TestFetch\n=== PAUSE TestFetch\n" + passing +
             "=== CONT  TestFetch\n    fetch_test.go:9: timeout after 5s\n--- FAIL: TestFetch (5.00s)\n",
         one_failed + "=== RUN   TestFetch\n=== PAUSE TestFetch\n" + passing_note +
             "=== CONT  TestFetch\n    fetch_test.go:9: timeout after 5s\n--- FAIL: TestFetch (5.00s)\n"},
        {"at passing subtests' results after their parent's failure",
         "    --- PASS: TestDiv/by_one (0.00s)\n    --- PASS: TestDiv/by_two (0.00s)\n" + passing,
         "(8 passing test lines suppressed)\n"},
        {"before a started test's result", "=== RUN   TestParse\n" + passing, "=== RUN   TestParse\n" + passing_note},
        {"before the run's verdict", passing, passing_note},
        {"at the run's passing verdict, a parallel test passing silently",
         "=== RUN   TestSlow\n=== PAUSE TestSlow\n" + passing +
             "=== CONT  TestSlow\n--- PASS: TestSlow (0.10s)\nPASS\n",
         "[GO TEST] 4 passed, 0 failed in this block\n(11 passing test lines suppressed)\n"},
        {"at the run's failing verdict", failing_verdict, failing_verdict},
        {"at a passing package's line", "ok  \texample.com/calc\t0.006s\n", "ok  \texample.com/calc\t0.006s\n"},
        {"between a test's start and its result: its messages alone",
         "    calc_test.go:13: expected 3, got 4\n    calc_test.go:14: input was \"abc\"\n",
         "    calc_test.go:13: expected 3, got 4\n    calc_test.go:14: input was \"abc\"\n"},
        {"a run without -v", "--- FAIL: TestParse (0.00s)\n    calc_test.go:13: expected 3, got 4\n" + failing_verdict,
         "--- FAIL: TestParse (0.00s)\n    calc_test.go:13: expected 3, got 4\n" + failing_verdict},
    };
    // Compared through the whole compression and not the block function alone, so the choice of
    // the line at which a block opens is tested as well.
    for (const GoTestCase& c : cases) EXPECT_EQ(compact(c.lines), c.text) << c.why;
}

// A test block ends where the runner's own lines end: another tool's line
// that opens with the runner's words stays as written after the summary.
TEST(RustGoPlugin, TestBlocksEndBeforeAnotherToolsLine) {
    // Both runs are built from the same four names, so the go run has 8 lines to suppress and the
    // cargo run tallies the 4 tests its header announces.
    std::string go_run;
    std::string cargo_run = "running 4 tests\n";
    for (const std::string name : {"TestAdd", "TestSub", "TestMul", "TestDiv"}) {
        go_run += "=== RUN   " + name + "\n--- PASS: " + name + " (0.00s)\n";
        cargo_run += "test tests::" + name + " ... ok\n";
    }
    // The go block does not show its run's verdict: no count says 0 failed.
    const std::string go_note = "(8 passing test lines suppressed)\n";
    const std::string cargo_summary = "[TEST] Running 4 tests\n[TEST] 4 passed, 0 failed, 0 ignored (details below)\n";
    // The added lines share a beginning with the runner's own: FAILED and PASSWORD_FILE with the
    // verdicts FAIL and PASS, "test data" with a cargo result line. A match on the first letters
    // alone would draw them into the block, where they would be dropped or counted.
    const std::pair<std::string, std::string> cases[] = {
        {go_run + "FAILED tests/test_api.py::test_get - assert 500 == 200\n",
         go_note + "FAILED tests/test_api.py::test_get - assert 500 == 200\n"},
        {go_run + "PASSWORD_FILE=/run/secrets/db not found\n", go_note + "PASSWORD_FILE=/run/secrets/db not found\n"},
        {cargo_run + "test data written to /tmp/fixtures\n", cargo_summary + "test data written to /tmp/fixtures\n"},
        // A failures section that no result line closes holds none of what
        // follows it; its heading stays where it stood.
        {cargo_run + "failures:\nupload 3 artefacts to bucket qa-7\n",
         cargo_summary + "failures:\nupload 3 artefacts to bucket qa-7\n"},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(compact(input), expected) << input;
}

TEST(RustGoPlugin, LocationsAndFramesTakePlaceholdersAndComeBack) {
    // Three locations lie in one directory, two of them in Go frames, so the plugin has a prefix
    // worth a dictionary entry.
    const std::string input =
        "  --> /home/user/project/src/parser/mod.rs:12:5\n"
        "goroutine 8 [running]:\n"
        "\t/home/user/project/src/parser/x.go:11\n"
        "\t/home/user/project/src/parser/y.go:19 +0x6e\n";
    testing::PluginHarness harness;
    const RustGoPlugin plugin;
    const std::string text = testing::only_text(harness.run(plugin, input));
    // The entry covers the directory without its last slash. File name, line, column and offset
    // stay readable in the compact text.
    EXPECT_EQ(text, "  --> $P1/mod.rs:12:5\ngoroutine 8 [running]:\n\t$P1/x.go:11\n\t$P1/y.go:19 +0x6e\n");
    EXPECT_EQ(plugin.decompress(text, harness.manager->build_dictionary()), input);
    // Nothing is returned when no line changes, which lets a caller tell that apart from a text
    // rewritten to something equal.
    EXPECT_EQ(plugin.decompress("plain\n", harness.manager->build_dictionary()), std::nullopt);
    // A placeholder in ordinary text is not a location and is left as it stands by this step.
    EXPECT_EQ(plugin.decompress("plain $P1\r\nlast", harness.manager->build_dictionary()), std::nullopt);
    // Only the location line changes. The carriage returns and the missing line feed at the end
    // have to come back exactly.
    EXPECT_EQ(plugin.decompress("x\r\n  --> $P1/a.rs:1:2\r\nlast", harness.manager->build_dictionary()),
              "x\r\n  --> /home/user/project/src/parser/a.rs:1:2\r\nlast");
    // A line that opens with a dollar sign is left alone although it holds the same placeholder.
    EXPECT_EQ(plugin.decompress("$W|a|$P1|b\n  --> $P1/a.rs:1:2\n", harness.manager->build_dictionary()),
              "$W|a|$P1|b\n  --> /home/user/project/src/parser/a.rs:1:2\n");
    // Lines a text repeats come back as each does alone: rewritten, or left
    // as they are where none of them changes.
    const auto times = [](std::string_view lines, std::size_t count) {
        // Laid end to end without separators, so the text passed in has to bring its own line
        // feeds.
        std::string out;
        for (std::size_t i = 0; i < count; ++i) out += lines;
        return out;
    };
    // A thousand lines made of two different ones, with a last line that breaks the repetition.
    // The carriage return has to survive on the rewritten line each time it comes back.
    EXPECT_EQ(
        plugin.decompress(times("$JST|a\n  --> $P1/a.rs:1:2\r\n", 500) + "x\n", harness.manager->build_dictionary()),
        times("$JST|a\n  --> /home/user/project/src/parser/a.rs:1:2\r\n", 500) + "x\n");
    // The repeated lines do not change but a later one does, so they must still be copied into the
    // result and not be lost with the "nothing changed" answer.
    EXPECT_EQ(
        plugin.decompress(times("$JST|a\n$S|2 b\n", 500) + "\t$P1/y.go:19\n", harness.manager->build_dictionary()),
        times("$JST|a\n$S|2 b\n", 500) + "\t/home/user/project/src/parser/y.go:19\n");
    EXPECT_EQ(plugin.decompress(times("$JST|a\n$S|2 b\n", 500), harness.manager->build_dictionary()), std::nullopt);
}

// Lines that open with a tab, built slot by slot (Go frames, Java frames,
// digits of other scripts, offsets, carriage returns): a Go frame is
// rewritten wherever its pattern alone takes the line.
TEST(RustGoPlugin, GoFrameTestAgreesWithItsPatternAlone) {
    // The reference reading: a tab, a file without a colon, a colon, digits of whatever script,
    // then perhaps white space and a hexadecimal offset, up to the end of the line.
    const Regex go_frame(unicode_pattern("^\\t(?P<file>[^:]+):(?P<line>\\d+)(?:\\s+\\+(?P<offset>0x[0-9a-fA-F]+))?$"));
    // The slots combine to 5 * 3 * 5 * 7 * 4 = 2100 lines, many of them near misses. A piece may
    // be completed by the next slot: " +0x" alone has no digits and spoils the frame, but with the
    // "f" after it becomes a valid offset.
    const std::vector<std::vector<std::string_view>> slots = {
        {"\t"},
        {"", "at com.x.Y.z(Y.java", "/go/src/x.go", "main.go", " "},
        {"", ":", "::"},
        {"", "12", "\u0663", "x", "1)"},
        {"", " +0x1d", " +0x", "\t+0xAF", ")", "\u00a0+0xf", " +0xg"},
        {"", "\r", " ", "f"},
    };
    // The path is handed back unchanged, because the question is whether a line is taken, not what
    // it turns into.
    const FilePathRewrite same = [](std::string_view file) { return std::string(file); };
    // A fixed seed makes a failure come back on the next run with the same standard library.
    std::mt19937 random(9);
    for (int round = 0; round < 20000; ++round) {
        std::string line;
        for (const auto& choices : slots) {
            line += choices[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(random)];
        }
        // Agreement is asked both ways: a frame missed and a line wrongly taken both fail.
        EXPECT_EQ(rewrite_rust_go_line(line, same).has_value(), go_frame.is_match(line)) << line;
    }
}

// Lines the rewrite takes, each also with a byte of every value put before
// it or in place of its first: the restore skips a line by its first byte
// alone, so no line the rewrite takes may open with a byte refused.
TEST(RustGoPlugin, LinesRewrittenOpenWithAByteTheFirstByteTestAccepts) {
    // Two of the lines open with white space outside ASCII, whose first bytes are 0xC2 and 0xE3,
    // so the first-byte test cannot look for blank and tab alone.
    const std::vector<std::string> taken = {
        "  --> src/a.rs:1:2",     "-->src/a.rs:1:2",   "\u00a0--> a.rs:3:4", "\u3000-->\ta.rs:3:4",
        "goroutine 7 [running]:", "goroutine\t7 [x]:", "\t/go/x.go:12",      "\tmain.go:1 +0x1f",
    };
    const FilePathRewrite same = [](std::string_view file) { return std::string(file); };
    std::size_t rewritten = 0;
    for (const std::string& line : taken) {
        // The lines must be taken as they stand, or their variants would prove little.
        ASSERT_TRUE(rewrite_rust_go_line(line, same).has_value()) << line;
        for (int byte = 0; byte < 256; ++byte) {
            // A line does not contain its own line feed, so this byte cannot open one.
            if (byte == '\n') continue;
            const char first = static_cast<char>(byte);
            for (const std::string& variant : {first + line, first + line.substr(1)}) {
                // Variants the rewrite refuses are passed over: the first-byte test may let
                // through a line that is then left alone, but it must not turn away one that would
                // be rewritten.
                if (!rewrite_rust_go_line(variant, same)) continue;
                ++rewritten;
                EXPECT_TRUE(may_open_rust_go_line(first)) << variant;
            }
        }
    }
    // White space and dashes in front make many more lines it takes.
    EXPECT_GT(rewritten, 4 * taken.size());
    // The test also has to refuse something, or it would save no work. A dollar sign is among
    // these bytes, so lines that open with a placeholder or marker are skipped.
    for (const char refused : std::string_view("$Aaz|.0\x7f")) EXPECT_FALSE(may_open_rust_go_line(refused)) << refused;
}

// Frames that stay whole, each label under its line, where the statistics
// would make the slice longer than it was: it comes back as written, lines of
// other tools and cargo's lines before the error in their places.
TEST(RustGoPlugin, DiagnosticsTheStatisticsWouldLengthenComeBackAsWritten) {
    // A statistics line for one code takes 58 bytes with its line feed, and labelled frames offer
    // nothing to leave out in return. The slice is then given back whole, not half changed:
    // cargo's lines keep their own form instead of the [CARGO] one, and a full path that occurs
    // once is not replaced.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"a borrow error's frame after cargo's line",
         "   Compiling rs v0.1.0 (/x)\n"
         "error[E0499]: cannot borrow `s` as mutable more than once at a time\n --> src/main.rs:7:14\n  |\n"
         "6 |     let r1 = &mut s;\n  |              ------ first mutable borrow occurs here\n"
         "7 |     let r2 = &mut s;\n  |              ^^^^^^ second mutable borrow occurs here\n"
         "8 |     r1.push_str(\"a\");\n  |     -- first borrow later used here\n"},
        {"a type mismatch under its source line",
         "error[E0308]: mismatched types\n --> /home/user/project/src/main.rs:8:30\n  |\n"
         "8 |     println!(\"{}\", v.len() + parse(\"4\"));\n"
         "  |                              ^^^^^^^^^^ expected `usize`, found `i32`"},
        {"a repeated headline, other tools' errors and cargo's verdict",
         "error[E0308]: mismatched types\n --> src/main.rs:8:30\n  |\n"
         "8 |     let error_count = v.len() + parse(\"4\");\n"
         "  |                       ^^^^^^^ expected `usize`, found `i32`\n"
         "error[E0308]: mismatched types\n --> src/main.rs:9:5\n  |\n"
         "  |     ^^^ expected `String`, found `&str`\n"
         "error[E0308]: mismatched types\n --> src/main.rs:9:9\n  |\n"
         "  |     ^^^ expected `String`, found `&str`\n"
         "src/shim.c:5:3: error: 'x' undeclared (first use in this function)\n"
         "sshd[123]: Connection refused by 10.0.0.1 port 22\n"
         "error: could not compile `app` (bin \"app\") due to 3 previous errors\n"},
        {"help lines and the changes they suggest, a warning's fix hint, a warning without one",
         "error[E0106]: missing lifetime specifier\n  --> src/lib.rs:11:57\n   |\n"
         "11 | pub fn find(entries: &[Entry], account: &str) -> Option<&Entry> {\n"
         "   |                      --------           ----            ^ expected named lifetime parameter\n"
         "   |\n   = help: this function's return type contains a borrowed value\n"
         "help: consider introducing a named lifetime parameter\n   |\n"
         "11 | pub fn find<'a>(entries: &'a [Entry], account: &'a str) -> Option<&'a Entry> {\n"
         "   |            ++++           ++                    ++                 ++\n\n"
         "warning: manual implementation of an assign operation\n --> src/lib.rs:7:9\n  |\n"
         "7 |         total = total + entries[i].cents;\n"
         "  |         ^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^ help: replace it with: `total += entries[i].cents`\n"
         "  |\n  = note: `#[warn(clippy::assign_op_pattern)]` on by default\n\n"
         "warning: unused variable: `unused_total`\n --> src/lib.rs:7:9\n  |\n"
         "7 |     let unused_total = 0;\n  |         ^^^^^^^^^^^^\n"},
        {"another tool's lines among rustc's and cargo's, whatever they open with",
         "   Compiling ledger v0.1.0 (/tmp/ledger)\n==4242==ERROR: AddressSanitizer: heap-use-after-free\n"
         "error[E0308]: mismatched types\n --> src/main.rs:8:30\n  |\n"
         "8 |     entries.iter().sum::<i64>().to_string()\n"
         "  |     ^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^ expected `i64`, found `String`\n"
         "help: try removing the method call\n  |\n8 -     entries.iter().sum::<i64>().to_string()\n"
         "8 +     entries.iter().sum::<i64>()\n  |\n   = note: see the docs of the sum\n"
         "Segmentation fault (core dumped)\n"
         "the deploy step is skipped\n"},
        {"a warning and cargo's status line beside an error",
         "warning: this `if` has identical blocks\nCompiling crate app v0.1.0\nerror[E0308]: mismatched types\n"},
    };
    for (const auto& [why, input] : cases) {
        // A new harness for each row keeps dictionary entries from one input out of the next.
        testing::PluginHarness harness;
        EXPECT_EQ(testing::only_text(harness.run(RustGoPlugin{}, input)), input) << why;
    }
}

// The statistics lead; cargo's line stays before the error; a frame no label
// speaks in and the notes are counted where they stood; the labelled frame
// stays whole.
TEST(RustGoPlugin, ErrorCodesCountedOverDiagnosticsKeptInOrder) {
    // Used in both the input and the expected text, which is how the test says that a labelled
    // frame passes through untouched, closing bar included.
    const std::string frame =
        "   |\n11 |     let r1 = &mut s;\n   |              ------ first mutable borrow occurs here\n"
        "12 |     let r2 = &mut s;\n   |              ^^^^^^ second mutable borrow occurs here\n"
        "13 |     println!(\"{}, {}\", r1, r2);\n   |                        -- first borrow later used here\n   |\n";
    const std::string input =
        "   Compiling borrow v0.1.0 (/home/user/project)\n"
        "warning: unused import: `std::collections::HashMap`\n --> /home/user/project/src/main.rs:1:5\n  |\n"
        "1 | use std::collections::HashMap;\n  |     ^^^^^^^^^^^^^^^^^^^^^^^^^\n  |\n"
        "  = note: `#[warn(unused_imports)]` (part of `#[warn(unused)]`) on by default\n"
        "error[E0499]: cannot borrow `s` as mutable more than once at a time\n"
        "  --> /home/user/project/src/main.rs:12:14\n" +
        frame + "   = note: expected struct `String`\n              found reference `&str`\n";
    // Builds the expected text for either spelling of the directory, so the compact and the
    // restored form differ in that one part.
    const auto compact_form = [&frame](std::string_view place) {
        // The warning has no code and is not in the statistics. Its four frame lines and the note
        // make 5 suppressed lines; the error's note and the line that carries it on make 2. These
        // cuts outweigh the line added at the top, so here the statistics stay.
        return "[ERROR_STATS] error[E0499] occurred 1 times in this block\n"
               "[CARGO] Compiling 1 crates (details suppressed)\n"
               "warning: unused import: `std::collections::HashMap`\n --> " +
               std::string(place) +
               "/main.rs:1:5\n(5 code frame lines suppressed)\n"
               "error[E0499]: cannot borrow `s` as mutable more than once at a time\n  --> " +
               std::string(place) + "/main.rs:12:14\n" + frame + "(2 code frame lines suppressed)\n";
    };
    testing::PluginHarness harness;
    const RustGoPlugin plugin;
    const std::string text = testing::only_text(harness.run(plugin, input));
    EXPECT_EQ(text, compact_form("$P1"));
    // Restoring brings back the paths alone. The counts, the statistics and the folded cargo line
    // remain, so the result is not the input.
    EXPECT_EQ(plugin.decompress(text, harness.manager->build_dictionary()), compact_form("/home/user/project/src"));
}

TEST(RustGoPlugin, StatisticsCountCodesAndKeepTheSliceWhenLonger) {
    const std::string_view lines[] = {"error[E0425]: cannot find value", "error[E0308]: mismatched types",
                                      "error[E0308]: mismatched types", "error: aborting due to 3 previous errors",
                                      "For more information about an error, try `rustc --explain E0308`."};
    // E0308 leads with its count of 2 although E0425 came first in the input. The error without a
    // code is not counted, nor is the code in the advice to run rustc --explain, which would have
    // made the 2 a 3.
    EXPECT_EQ(extract_error_code_stats(lines),
              "[ERROR_STATS] error[E0308] occurred 2 times in this block; error[E0425] occurred 1 times in this "
              "block\n");
    const std::string slice = join_lines(lines);
    // For this slice the statistics would add 103 bytes and nothing else could be cut, so the text
    // has to come back unchanged.
    EXPECT_EQ(compact(slice), slice);
}

}  // namespace
}  // namespace zantibrel
