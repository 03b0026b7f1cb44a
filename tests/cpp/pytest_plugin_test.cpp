/*
 * Checks how pytest output is shortened, at two levels. Direct calls to compact_pytest use a
 * context built on a null pointer, so their expected texts show the report with test ids written
 * out. Runs through PluginHarness go the whole way, where directories can become placeholders and
 * a report longer than its input gives way to the input. A report puts the run's first line on
 * top, then a PYTEST line when something was counted, then the kept lines in order with a count
 * where others were left out. Smaller tests cover detection, line ownership, id shortening and
 * restoring placeholders.
 */
#include "plugins/pytest_plugin/pytest_plugin.hpp"

#include <gtest/gtest.h>

#include "plugin_harness.hpp"

namespace zantibrel {
namespace {

// Shared by the direct calls. With the null pointer compact_test_id returns an id unchanged, so
// expected strings can spell out paths instead of depending on the placeholder numbers a harness
// would hand out.
const PluginContext kNoDictionary{nullptr};

TEST(PytestPlugin, DetectsItsFivePhrasesIgnoringAsciiCase) {
    const PytestPlugin plugin;
    // The rejected texts mark the limits. A closing count such as "3 passed in 0.1s" does not
    // identify pytest by itself, although compact_pytest reads such a line for its totals once it
    // has been given the output. "PyTest" matches after a "$ " prompt but not inside a sentence,
    // and "collected" does not match in another program's memory message.
    const std::pair<std::string_view, bool> cases[] = {
        {"Collected 3 items", true},
        {"tests/test_a.py::test_x", true},
        {"=== TEST SESSION STARTS ===", true},
        {"short test summary info", true},
        {"$ PyTest -q", true},
        {"3 passed in 0.1s", false},
        // The words inside a sentence or another tool's line are no pytest run.
        {"ran PyTest", false},
        {"GC: collected 12 MB in 3 ms", false},
        {"", false}};
    for (const auto& [text, matched] : cases) {
        SliceInput slice;
        slice.text_storage = text;
        // Both fields are compared, so a slice that does not match must still carry the confidence
        // 0.9f next to false.
        EXPECT_EQ(plugin.detect(slice), (Detection{matched, 0.9f})) << text;
    }
}

// Three result lines give passed=2 failed=1. The two passing lines shrink to "(2 other lines
// suppressed)", while the failing one stays with its column padding reduced to one blank. The
// totals end in "in this block" because they were added up from result lines and not read from a
// closing summary, which this input lacks.
TEST(PytestPlugin, VerboseRunBecomesCountsAndFailures) {
    const std::string input =
        "collected 3 items\n"
        "tests/test_a.py::test_one PASSED                                         [ 33%]\n"
        "tests/test_a.py::test_two PASSED                                         [ 66%]\n"
        "tests/test_b.py::test_three FAILED                                       [100%]\n";
    testing::PluginHarness harness;
    const PytestPlugin plugin;
    const PluginOutput out = harness.run(plugin, input);
    EXPECT_EQ(testing::only_text(out),
              "collected 3 items\n"
              "PYTEST: passed=2 failed=1 skipped=0 errors=0 xfail=0 xpass=0 in this block\n"
              "(2 other lines suppressed)\ntests/test_b.py::test_three FAILED [100%]");
    EXPECT_EQ(out.plugin_name, "pytest");
}

TEST(PytestPlugin, PlainRunLosesToItsShorterSlice) {
    const std::string input =
        "===== test session starts =====\n"
        "collected 3 items\n"
        "tests/test_a.py ...\n"
        "===== 3 passed in 0.05s =====\n";
    // The direct call shows what the report would be before the harness chooses. Its totals come
    // from the closing summary, so "in this block" is absent; the one progress line is replaced by
    // a count.
    const std::string report = compact_pytest(input, kNoDictionary);
    EXPECT_EQ(report,
              "===== test session starts =====\n"
              "PYTEST: passed=3 failed=0 skipped=0 errors=0 xfail=0 xpass=0\ncollected 3 items\n"
              "(1 other lines suppressed)\n===== 3 passed in 0.05s =====");
    // The check below proves the fallback only if the report really is longer. Here the input is
    // 100 bytes and the report 167, since the PYTEST line and the suppression count cost more than
    // the dropped progress line saves. ASSERT stops the test if wording changes ever reverse that.
    ASSERT_GT(report.size(), input.size());
    testing::PluginHarness harness;
    // The input must come back byte for byte, final newline included, which a report would not
    // have.
    EXPECT_EQ(testing::only_text(harness.run(PytestPlugin{}, input)), input);
}

// Many inputs open with a filler line such as "s" because the first line of a run is written as it
// stands; a line under test has to come second for its rule to show. Where there is nothing to
// count, fold or collapse, the input returns unchanged with its final newline, as for "pytest"
// alone. A real report ends without one.
TEST(CompactPytest, LinesFollowTheRulesInOrder) {
    struct Case {
        std::string_view name;
        std::string input;
        std::string expected;
    };
    // Totals have two sources. With a result line present, "a.py::t PASSED" followed by "5 passed"
    // gives passed=1 "in this block"; without one, the closing summary supplies the numbers. The
    // twenty-digit count exceeds 64 bits and reads as 0, yet its line is still printed, and the "1
    // rerun" beside it adds reruns=1, a field that is absent when there were none. PASSEDX is no
    // status, so that line is merely counted as left out.
    const Case cases[] = {
        {"summary counts without result lines, the run's first line heading them",
         "session\n==== 1 failed, 2 passed, 1 error, 3 warnings in 1.10s ====\n",
         "session\n==== 1 failed, 2 passed, 1 error, 3 warnings in 1.10s ====\n"
         "PYTEST: passed=2 failed=1 skipped=0 errors=1 xfail=0 xpass=0"},
        {"a summary line naming failures stays, in the run's words", "a.py::t ERROR\n==  1 error in 1s ==\n",
         "a.py::t ERROR\nPYTEST: passed=0 failed=0 skipped=0 errors=1 xfail=0 xpass=0 in this block\n== "
         "1 error in 1s "
         "=="},
        {"a counts line without ' in ' is not read", "session\n1 failed, 2 passed\n", "session\n1 failed, 2 passed\n"},
        {"result lines win over the summary line and count this block", "a.py::t PASSED\n==== 5 passed in 1s ====\n",
         "a.py::t PASSED\nPYTEST: passed=1 failed=0 skipped=0 errors=0 xfail=0 xpass=0 in this block\n"
         "==== 5 passed in 1s ===="},
        {"a count that does not read is 0, reruns alone print", "s\n99999999999999999999 failed, 1 rerun in 2s\n",
         "s\nPYTEST: passed=0 failed=0 skipped=0 errors=0 xfail=0 xpass=0 reruns=1\n"
         "99999999999999999999 failed, 1 rerun in 2s"},
        {"worker reruns", "s\n[gw1] [ 25%] RERUN tests/test_b.py::test_y\n",
         "s\nPYTEST: passed=0 failed=0 skipped=0 errors=0 xfail=0 xpass=0 reruns=1 in this block\n[gw1] [ 25%] RERUN "
         "tests/test_b.py::test_y"},
        {"a worker's failure keeps its worker", "s\n[gw0] [ 16%] FAILED test_six.py::test_a \n",
         "s\nPYTEST: passed=0 failed=1 skipped=0 errors=0 xfail=0 xpass=0 in this block\n[gw0] [ 16%] FAILED "
         "test_six.py::test_a"},
        {"the failures section keeps its rule", "s\n==== FAILURES ====\nE   assert 0\n==== 1 failed in 1s ====\n",
         "s\nPYTEST: passed=0 failed=1 skipped=0 errors=0 xfail=0 xpass=0\n==== FAILURES ====\nE assert 0\n"
         "==== 1 failed in 1s ===="},
        {"status word must end there", "s\na.py::t PASSEDX\nb.py::u XFAIL\n",
         "s\nPYTEST: passed=0 failed=0 skipped=0 errors=0 xfail=1 xpass=0 in this block\n(1 other lines suppressed)\n"
         "b.py::u XFAIL"},
        {"short summary lines are collapsed failure lines and do not count",
         "s\nFAILED  tests/x.py::t  -  assert 1 == 2\nERROR t.py - boom\n",
         "s\nFAILED tests/x.py::t - assert 1 == 2\nERROR t.py - boom"},
        {"worker, JUnit XML and coverage lines stand where they stood",
         "s\ncreated: 4/4 workers\ngenerated xml file: /r/j.xml\n-- generated xml file: /r/k.xml --\nTOTAL    1200    "
         "60    95%\nTOTAL 1200 60\n",
         "s\ncreated: 4/4 workers\ngenerated xml file: /r/j.xml\n(1 other lines suppressed)\nTOTAL 1200 60 95%\n"
         "(1 other lines suppressed)"},
        {"coverage failures and details; a failing line no traceback holds is another tool's, as written",
         "s\nFAIL Required test coverage of 90% not reached\n>   assert x\nE   AssertionError\n",
         "s\nFAIL Required test coverage of 90% not reached\n>   assert x\nE AssertionError"},
        {"progress no counts line sums up is counted", "$ pytest -q\n....F   [100%]\n==== FAILURES ====\n",
         "$ pytest -q\n(1 other lines suppressed)\n==== FAILURES ===="},
        {"a warning's test ids stand over its location, as written",
         "s\na.py::t PASSED\n==== warnings summary ====\n"
         "a.py::t\n  a.py:3: DeprecationWarning: x\n    warn(x)\n\na.py::u\nb.py::v\n  b.py:3: UserWarning: y\n",
         "s\nPYTEST: passed=1 failed=0 skipped=0 errors=0 xfail=0 xpass=0 in this block\n(2 other lines suppressed)\n"
         "a.py::t\n  a.py:3: DeprecationWarning: x\n(1 other lines suppressed)\na.py::u\nb.py::v\n"
         "  b.py:3: UserWarning: y"},
        {"only a first line", "pytest\n", "pytest\n"},
        {"collected line heading the output is written once", "  collected 5 items\n", "  collected 5 items\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(compact_pytest(c.input, kNoDictionary), c.expected) << c.name;
}

// The run's verdict stands as it wrote it; the lines the report leaves out
// are counted, unless a line the report writes says them; a count counts
// what its line names; no line is written twice.
TEST(CompactPytest, TheVerdictStandsAndEveryLineIsWrittenOrCounted) {
    // The input and expected text are owning strings because some cases are joined with progress
    // by +. A string_view of such a temporary would dangle before the loop reads it; the names are
    // plain literals, so a view is enough for them.
    struct Case {
        std::string_view name;
        std::string input;
        std::string expected;
    };
    // One full-width progress line: 40 dots, 33 blanks and the percentage. The dots are not added
    // up; passed=40 in the cases using it comes from the closing line, and the progress line
    // itself appears as "(1 other lines suppressed)".
    const std::string progress = std::string(40, '.') + std::string(33, ' ') + "[100%]\n";
    // In the last case the four suppressed lines are the three bare test starts plus the PASSED
    // line of test_a. test_b started but has no result, so it is part of that four and of no
    // PYTEST total. In the case of ids with blanks, failed=2 joins a plain result line and a
    // worker line, whose status stands before the id; an id therefore cannot be assumed to end at
    // its first blank.
    const Case cases[] = {
        {"a quiet passing run after its command", "$ pytest -q\n" + progress + "40 passed, 2 warnings in 0.03s\n",
         "$ pytest -q\nPYTEST: passed=40 failed=0 skipped=0 errors=0 xfail=0 xpass=0\n(1 other lines suppressed)\n"
         "40 passed, 2 warnings in 0.03s"},
        {"a ruled verdict with deselected tests",
         "$ pytest\n" + progress + "==== 40 passed, 1 deselected in 0.12s ====\n",
         "$ pytest\nPYTEST: passed=40 failed=0 skipped=0 errors=0 xfail=0 xpass=0\n(1 other lines suppressed)\n"
         "==== 40 passed, 1 deselected in 0.12s ===="},
        {"an excerpt from a failure header writes it once",
         "____ test_e ____\nt.py:11: in test_e\nE   assert 1 == 2\n== 1 failed in 0.1s ==\n",
         "____ test_e ____\nPYTEST: passed=0 failed=1 skipped=0 errors=0 xfail=0 xpass=0\nt.py:11: in test_e\n"
         "E assert 1 == 2\n== 1 failed in 0.1s =="},
        {"a worker's expected failures count as what they are",
         "s\n[gw1] [ 96%] XFAIL tests/a.py::test_x \n[gw0] [100%] XPASS tests/a.py::test_y \n",
         "s\nPYTEST: passed=0 failed=0 skipped=0 errors=0 xfail=1 xpass=1 in this block\n"
         "[gw1] [ 96%] XFAIL tests/a.py::test_x \n(1 other lines suppressed)"},
        {"an id with blanks counts, and a failing one is written whole",
         "s\nt.py::test_div[one by one] PASSED   [ 33%]\nt.py::test_div[nine / three] FAILED   [ 66%]\n"
         "t.py::test_skip SKIPPED (not on CI)   [100%]\n[gw1] [ 50%] FAILED t.py::test_div[two / one] \n",
         "s\nPYTEST: passed=1 failed=2 skipped=1 errors=0 xfail=0 xpass=0 in this block\n(1 other lines suppressed)\n"
         "t.py::test_div[nine / three] FAILED [ 66%]\n(1 other lines suppressed)\n[gw1] [ 50%] FAILED "
         "t.py::test_div[two / one]"},
        {"a line naming trouble the report would leave out stands where it stood",
         "=== test session starts ===\nplatform linux\nplugins: rerunfailures-16.7\ncollected 2 items\n"
         "=== 2 passed in 0.1s ===\n",
         "=== test session starts ===\nPYTEST: passed=2 failed=0 skipped=0 errors=0 xfail=0 xpass=0\n"
         "(1 other lines suppressed)\nplugins: rerunfailures-16.7\ncollected 2 items\n=== 2 passed in 0.1s ==="},
        {"a line reading as the first stands again where it stood",
         "t.py:13: in test_div\n    assert div(a, b) == 4\n____ test_x ____\nt.py:13: in test_div\nE   assert 3.0 == "
         "4\n",
         "t.py:13: in test_div\n(1 other lines suppressed)\n__ test_x __\nt.py:13: in test_div\nE assert 3.0 == 4"},
        {"a test's start is counted where it stood, its result written or not",
         "s\nt.py::test_a \nt.py::test_b \nt.py::test_c \n[gw0] [ 33%] PASSED t.py::test_a \n"
         "[gw1] [ 66%] FAILED t.py::test_c \n",
         "s\nPYTEST: passed=1 failed=1 skipped=0 errors=0 xfail=0 xpass=0 in this block\n(4 other lines suppressed)\n"
         "[gw1] [ 66%] FAILED t.py::test_c"},
    };
    for (const Case& c : cases) EXPECT_EQ(compact_pytest(c.input, kNoDictionary), c.expected) << c.name;
}

// Neither kind of line is capped or folded: nine scheduling lines and twenty failures come back in
// full, in order. Twenty is deliberately above the twelve lines of detail kept for one failure, so
// applying that limit to result lines would break this test.
TEST(CompactPytest, KeepsWorkerLinesAndEveryFailureWhereTheyStood) {
    std::string input = "s\n";
    for (int i = 0; i < 9; ++i) input += "scheduling tests via LoadScheduling " + std::to_string(i) + "\n";
    for (int i = 0; i < 20; ++i) input += "t.py::test_" + std::to_string(i) + " FAILED\n";
    input += "E   detail kept: every failure is named\n";
    std::string expected = "s\nPYTEST: passed=0 failed=20 skipped=0 errors=0 xfail=0 xpass=0 in this block\n";
    for (int i = 0; i < 9; ++i) expected += "scheduling tests via LoadScheduling " + std::to_string(i) + "\n";
    for (int i = 0; i < 20; ++i) expected += "t.py::test_" + std::to_string(i) + " FAILED\n";
    // The blanks after the E are reduced to one, and no newline follows because this is the end of
    // the report.
    expected += "E detail kept: every failure is named";
    EXPECT_EQ(compact_pytest(input, kNoDictionary), expected);
}

TEST(CompactPytest, EachFailureKeepsTwelveDetailLinesAndCountsTheRest) {
    std::string input = "s\n";
    std::string expected = "s\n";
    // Declaring the element as std::string converts the literals, which the joins with + below
    // depend on.
    for (const std::string name : {"test_a", "test_b"}) {
        input += "________ " + name + " ________\n";
        expected += "__ " + name + " __\n";
        for (int i = 0; i < 14; ++i) {
            input += "E   " + name + " line " + std::to_string(i) + "\n";
            if (i < 12) expected += "E " + name + " line " + std::to_string(i) + "\n";
        }
        expected += "(2 more failure detail lines suppressed)\n";
    }
    // The loop ends each line with a newline, but a report has none after its last line.
    expected.pop_back();
    EXPECT_EQ(compact_pytest(input, kNoDictionary), expected);
}

// Six failures in the short traceback form, each with a location, a source line, carets and four E
// lines. That stays under the limit of twelve, so later tests must not lose their message because
// earlier ones used up space. An E line with nothing after it is kept as a bare "E".
TEST(CompactPytest, ShortTracebacksKeepEveryFailingTestsHeaderLocationAndMessage) {
    std::string input =
        "=== test session starts ===\ncollected 6 items\n\ntest_six.py FFFFFF   [100%]\n\n"
        "=== FAILURES ===\n";
    // Collected apart from the input because the summary section has to follow all six failures,
    // while the same loop produces both texts.
    std::string summary = "=== short test summary info ===\n";
    for (const char name : std::string_view("abcdef")) {
        const std::string test = std::string("test_") + name;
        input += "____ " + test + " ____\ntest_six.py:1: in " + test + "\n    def " + test +
                 "(): assert [0] == [1]\n                  ^^^^^^^^^^^^^^^^^\nE   assert [0] == [1]\nE     \n"
                 "E     At index 0 diff: 0 != 1\nE     Use -v to get more diff\n";
        summary += "FAILED test_six.py::" + test + " - assert [0] == [1]\n";
    }
    // The report is searched for pieces instead of compared whole, so this test does not pin the
    // totals or the order of the failures. The last piece looked for ends in a newline, which the
    // closing "6 failed" line guarantees.
    const std::string report = compact_pytest(input + summary + "=== 6 failed in 0.05s ===\n", kNoDictionary);
    for (const char name : std::string_view("abcdef")) {
        const std::string test = std::string("test_") + name;
        // The source line and its carets are counted where they stood.
        const std::string failure = "__ " + test + " __\ntest_six.py:1: in " + test +
                                    "\n(2 other lines suppressed)\nE assert [0] == [1]\nE\n"
                                    "E At index 0 diff: 0 != 1\nE Use -v to get more diff\n";
        EXPECT_NE(report.find(failure), std::string::npos) << test << "\n" << report;
        EXPECT_NE(report.find("FAILED test_six.py::" + test + " - assert [0] == [1]\n"), std::string::npos) << test;
    }
}

// The run is its lines from its first of pytest's shapes to its closing
// summary: another tool's line before, among or after them comes back as
// written, where it stood, while what the run quotes in its sections stays
// folded.
TEST(CompactPytest, OtherToolsLinesComeBackWhereTheyStood) {
    struct Case {
        std::string_view name;
        std::string input;
        std::string expected;
    };
    // One pass and one failure. Where this text opens the run, the passing line is the run's first
    // and is written out; where a header or another first line comes before it, the same line
    // turns into "(1 other lines suppressed)".
    const std::string results = "t.py::test_a PASSED [ 50%]\nt.py::test_b FAILED [100%]\n";
    // The wording "in this block" is expected even in cases whose closing summary states the same
    // numbers, because result lines take precedence as the source.
    const std::string counts = "PYTEST: passed=1 failed=1 skipped=0 errors=0 xfail=0 xpass=0 in this block\n";
    // The PYTEST line follows the first line of the run, not of the whole output, so the sanitizer
    // text stays above it. A second run gets its own heading and totals: passed=1 failed=0, with
    // nothing carried over from the first. In a failure section "captured line" is folded because
    // an E line of the run comes after it, whereas "deploying release 4711" is written out when no
    // line of the run follows, or when it stands before the first report.
    const Case cases[] = {
        {"before the run's header",
         "=================================================================\n==42==ERROR: AddressSanitizer: SEGV\n"
         "=== test session starts ===\nplatform linux\ncollected 2 items\n" +
             results,
         "=================================================================\n==42==ERROR: AddressSanitizer: SEGV\n"
         "=== test session starts ===\n" +
             counts +
             "(1 other lines suppressed)\ncollected 2 items\n(1 other lines suppressed)\nt.py::test_b FAILED [100%]"},
        {"among its result lines",
         "t.py::test_a PASSED [ 50%]\nmake[1]: Leaving directory\nt.py::test_b FAILED [100%]\n",
         "t.py::test_a PASSED [ 50%]\n" + counts + "make[1]: Leaving directory\nt.py::test_b FAILED [100%]"},
        {"after its closing summary, even holding counts and ' in '",
         results + "== 1 failed, 1 passed in 0.1s ==\n  4:3  error  duplication of key in mapping\n",
         "t.py::test_a PASSED [ 50%]\n" + counts +
             "t.py::test_b FAILED [100%]\n== 1 failed, 1 passed in 0.1s ==\n  4:3  error  duplication of key in "
             "mapping"},
        {"the next run after its closing summary, its header its own",
         results + "== 1 failed, 1 passed in 0.1s ==\n=== test session starts ===\nplatform linux\ncollected 1 item\n" +
             "u.py::test_c PASSED [100%]\n== 1 passed in 0.2s ==\n",
         "t.py::test_a PASSED [ 50%]\n" + counts +
             "t.py::test_b FAILED [100%]\n== 1 failed, 1 passed in 0.1s ==\n=== test session starts ===\n"
             "PYTEST: passed=1 failed=0 skipped=0 errors=0 xfail=0 xpass=0 in this block\n(1 other lines suppressed)\n"
             "collected 1 item\n(1 other lines suppressed)\n== 1 passed in 0.2s =="},
        {"not what a failure section quotes",
         results + "=== FAILURES ===\n___ test_b ___\n    def test_b():\ncaptured line\nE   assert 1 == 2\n",
         "t.py::test_a PASSED [ 50%]\n" + counts +
             "t.py::test_b FAILED [100%]\n=== FAILURES ===\n__ test_b __\n(2 other lines suppressed)\nE assert 1 == 2"},
        {"after what a section would quote, with no line of the run after it",
         results + "=== FAILURES ===\n___ test_b ___\nE   assert 1 == 2\ndeploying release 4711\n",
         "t.py::test_a PASSED [ 50%]\n" + counts +
             "t.py::test_b FAILED [100%]\n=== FAILURES ===\n__ test_b __\nE assert 1 == 2\ndeploying release 4711"},
        {"before a failures section's first report",
         results + "=== FAILURES ===\ndeploying release 4711\n___ test_b ___\nE   assert 1 == 2\n" +
             "== 1 failed, 1 passed in 0.1s ==\n",
         "t.py::test_a PASSED [ 50%]\n" + counts +
             "t.py::test_b FAILED [100%]\n=== FAILURES ===\ndeploying release 4711\n__ test_b __\nE assert 1 == 2\n"
             "== 1 failed, 1 passed in 0.1s =="},
        {"after a traceback no section frames",
         results + "E   assert 1 == 2\nt.py:5: AssertionError\nSegmentation fault (core dumped)\n",
         "t.py::test_a PASSED [ 50%]\n" + counts +
             "t.py::test_b FAILED [100%]\nE assert 1 == 2\nt.py:5: AssertionError\nSegmentation fault (core dumped)"},
        {"and the run's first line is written once", "E   assert 1 == 2\nSegmentation fault (core dumped)\n" + results,
         "E   assert 1 == 2\n" + counts +
             "Segmentation fault (core dumped)\n(1 other lines suppressed)\nt.py::test_b FAILED [100%]"},
    };
    for (const Case& c : cases) EXPECT_EQ(compact_pytest(c.input, kNoDictionary), c.expected) << c.name;
}

// The directory is what gets replaced: "tests/integration" becomes $P1, while the file name and
// the part from "::" on stay readable. An id without "::" comes back as it is, even with a
// dictionary at hand.
TEST(CompactTestId, TheFilePartBecomesAPathPlaceholder) {
    testing::PluginHarness harness;
    EXPECT_EQ(compact_test_id("tests/integration/test_api.py::test_x", harness.context), "$P1/test_api.py::test_x");
    EXPECT_EQ(compact_test_id("tests/integration/test_api.py::test_x", kNoDictionary),
              "tests/integration/test_api.py::test_x");
    EXPECT_EQ(compact_test_id("no_separator", harness.context), "no_separator");
}

// No test ran, so there is no PYTEST line, and the platform line is counted as left out. The
// internal error has to stay as the reason for the empty run. The escape codes around the header
// are gone from the result.
TEST(PytestPlugin, KeepsAnErrorLineTheReportDropped) {
    const std::string input =
        "\x1B[1m=== test session starts ===\x1B[0m\n"
        "platform linux -- Python 3.11.7, pytest-9.0.3\n"
        "collected 0 items\n"
        "INTERNALERROR> Traceback (most recent call last):\n";
    testing::PluginHarness harness;
    EXPECT_EQ(testing::only_text(harness.run(PytestPlugin{}, input)),
              "=== test session starts ===\n(1 other lines suppressed)\ncollected 0 items\n"
              "INTERNALERROR> Traceback (most recent call last):");
}

// The expected text equals the input down to its final newline. That proves the compiler's
// messages keep their indentation and order, and that the FAILED line is not written a second time
// as a failure of the report.
TEST(PytestPlugin, KeepsAnotherToolsErrorsAndWritesItsFailureOnce) {
    const std::string input =
        "FAILED tests/test_api.py::test_get - AssertionError: assert 500 == 200\n"
        "error[E0308]: mismatched types\n"
        "  --> src/main.rs:12:18\n"
        "error: could not compile `myapp` (bin \"myapp\") due to 1 previous error\n";
    testing::PluginHarness harness;
    EXPECT_EQ(testing::only_text(harness.run(PytestPlugin{}, input)),
              "FAILED tests/test_api.py::test_get - AssertionError: assert 500 == 200\n"
              "error[E0308]: mismatched types\n"
              "  --> src/main.rs:12:18\n"
              "error: could not compile `myapp` (bin \"myapp\") due to 1 previous error\n");
}

// The words FAIL, FAILED, ERROR or error alone do not make a line pytest's, as the three rejected
// ones show. The accepted lines have more of its shape: a test id, the E margin, a header of
// underscores, the coverage message, or counts followed by " in ", with or without the ruling of
// equals signs.
TEST(PytestPlugin, OwnsItsReportLinesOnly) {
    const std::pair<std::string_view, bool> cases[] = {
        {"tests/a.py::test_x FAILED", true},
        {"FAILED tests/a.py::test_x - ValueError", true},
        {"E       assert 1 == 2", true},
        {"==== 1 failed, 2 passed in 0.12s ====", true},
        {"1 failed, 2 passed in 0.12s", true},
        {"_____ ERROR at setup of test_db _____", true},
        {"FAIL: Required test coverage of 90% not reached", true},
        {"--- FAIL: TestSum (0.00s)", false},
        {"error[E0308]: mismatched types", false},
        {"ERROR: /src/BUILD:3:10: Compiling main.cc failed", false},
    };
    for (const auto& [line, owned] : cases) EXPECT_EQ(pytest_owns_line(line), owned) << line;
}

TEST(PytestPlugin, RestoreExpandsTheTestIdPlaceholders) {
    const std::string input =
        "collected 3 items\n"
        "tests/integration/test_api.py::test_x FAILED\n"
        "tests/integration/test_api.py::test_y PASSED\n"
        "tests/integration/test_api.py::test_z PASSED\n";
    // A new harness starts its placeholders at $P1, which the expected text relies on. Sharing one
    // between tests could shift the numbers.
    testing::PluginHarness harness;
    const PytestPlugin plugin;
    const std::string text = testing::only_text(harness.run(plugin, input));
    EXPECT_EQ(text,
              "collected 3 items\n"
              "PYTEST: passed=2 failed=1 skipped=0 errors=0 xfail=0 xpass=0 in this block\n"
              "$P1/test_api.py::test_x FAILED\n(2 other lines suppressed)");
    // The dictionary is built after the run, because compacting is what enters "tests/integration"
    // into the manager; built earlier it would have no $P1 to expand. Restoring brings back the
    // path but not the two passing lines, whose count stays in the text.
    EXPECT_EQ(plugin.decompress(text, harness.manager->build_dictionary()),
              "collected 3 items\n"
              "PYTEST: passed=2 failed=1 skipped=0 errors=0 xfail=0 xpass=0 in this block\n"
              "tests/integration/test_api.py::test_x FAILED\n(2 other lines suppressed)");
}

}  // namespace
}  // namespace zantibrel
