/*
 * Tests a compressor for Maven build logs on two levels: the whole plugin, run through a harness,
 * and the block functions it is made of. A block function takes a list of lines and a start index,
 * and returns replacement text with the number of lines it took; zero taken means that the block
 * was not recognised and the lines stay for the caller. Compile errors also need a record of
 * errors already reported, which must be the same object for later calls if repeats are to be
 * counted. The build summary is tested apart, on whole texts, because it depends on where a run
 * begins and ends.
 */
#include "plugins/maven_plugin/maven_plugin.hpp"

#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "base/utils/ansi.hpp"
#include "base/utils/line_rules.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugin_harness.hpp"
#include "sample_files.hpp"
#include "plugins/plugin_support/text_helpers.hpp"

namespace zantibrel {
namespace {

using testing::lines_text;

// Calls the plugin's detection directly with a slice that has only its text set, so the scores
// tested here depend on the text and on no harness.
Detection detect_text(std::string_view text) {
    SliceInput slice;
    slice.text_storage = text;
    return MavenPlugin().detect(slice);
}

// Builds a new harness for each call, so two compressions in one test share no harness state. The
// default plugin is a temporary that lives until the end of the calling expression, which is long
// enough because only the resulting text is returned.
std::string compress_text(std::string_view text, const MavenPlugin& plugin = MavenPlugin()) {
    testing::PluginHarness harness;
    return testing::only_text(harness.run(plugin, text));
}

// A line that no step recognises, long enough to lift a slice over 200 bytes.
constexpr std::string_view kFiller =
    "[INFO] ---------------------------------------------------------------------------------------------";
// The same outside the "[INFO]" lines that a block walks over.
constexpr std::string_view kPlain =
    "Some line that no step of the walk recognises, long enough to lift a slice over two hundred bytes.";

TEST(MavenPlugin, WindowsCompilationErrorsBecomeJavacLinesAndTheBuildStatus) {
    // The two errors stand here twice, first under the compiler's heading and again after "Failed
    // to execute goal". The second pair is what the expected text turns into one counted line.
    const std::string input = lines_text({
        "[INFO] Scanning for projects...",
        "[INFO] Building demo 1.0",
        "[2024-01-15T10:30:45.123Z] Generating C:\\w\\demo\\target\\site\\apidocs\\index.html...",
        "[INFO] --- maven-compiler-plugin:3.11.0:compile (default-compile) @ demo ---",
        "[ERROR] COMPILATION ERROR :",
        "[ERROR] C:\\w\\demo\\src\\main\\java\\App.java:[12,5] cannot find symbol",
        "[ERROR] C:\\w\\demo\\src\\main\\java\\App.java:[20,9] incompatible types",
        "[INFO] 2 errors",
        "[INFO] BUILD FAILURE",
        "[INFO] Total time:  3.2 s",
        "[ERROR] Failed to execute goal compile (default-compile) on project demo: Compilation failure: ",
        "[ERROR] C:\\w\\demo\\src\\main\\java\\App.java:[12,5] cannot find symbol",
        "[ERROR] C:\\w\\demo\\src\\main\\java\\App.java:[20,9] incompatible types",
    });
    // Guards the test's own input: under 200 bytes the plugin hands a slice back untouched, and
    // the comparison below would then fail for a reason unrelated to javac lines.
    ASSERT_GE(input.size(), 200u);
    EXPECT_EQ(detect_text(input), (Detection{true, 1.0f}));
    testing::PluginHarness harness;
    const PluginOutput out = harness.run(MavenPlugin(), input);
    EXPECT_EQ(out.plugin_name, "maven");
    // The error count, the verdict and its time stay where they stood; the
    // closing report's repeat of each error is counted.
    EXPECT_EQ(testing::only_text(out),
              lines_text({
                  "[INFO] Scanning for projects...",
                  "[INFO] Building demo 1.0",
                  "[2024-01-15T10:30:45.123Z] Generating C:\\w\\demo\\target\\site\\apidocs\\index.html...",
                  "[INFO] --- maven-compiler-plugin:3.11.0:compile (default-compile) @ demo ---",
                  "[ERROR] COMPILATION ERROR :",
                  "[JAVAC] Error: cannot find symbol in C:\\w\\demo\\src\\main\\java\\App.java:12:5",
                  "[JAVAC] Error: incompatible types in C:\\w\\demo\\src\\main\\java\\App.java:20:9",
                  "[INFO] 2 errors",
                  "[INFO] BUILD FAILURE",
                  "[INFO] Total time:  3.2 s",
                  "[ERROR] Failed to execute goal compile (default-compile) on project demo: Compilation failure: ",
                  "(2 repeated error lines suppressed)",
                  "[MAVEN] BUILD FAILURE (3.2 s)",
              }));
}

TEST(MavenPlugin, DetectScoresPhrasesAndPatterns) {
    // One "Downloaded from" line alone scores 0.6 in the table below, while these two lines joined
    // by a line feed score nothing. Detection of download lines therefore does not grow with their
    // number.
    const std::string downloads =
        "Downloading from central: https://repo/a.jar\n"
        "Downloaded from central: https://repo/a.jar";
    // Each expected value holds the match flag and the exact confidence. Text that is not detected
    // has confidence 0, as with "Generating docs", which lacks the leading time stamp and the
    // ".html..." ending of the line that is detected.
    const std::pair<std::string_view, Detection> cases[] = {
        {"", {false, 0.0f}},
        {"reading from pom.xml", {true, 0.5f}},
        {"Downloaded from central: https://repo.maven.org/a/b/c.jar", {true, 0.6f}},
        {downloads, {false, 0.0f}},
        {"[INFO] Building x\n[2024-01-15T10:30:45Z] Generating a/b.html...", {true, 1.0f}},
        {"Generating docs", {false, 0.0f}},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(detect_text(text), expected) << text;
}

TEST(MavenPlugin, SlicesUnder200BytesComeBackByteForByte) {
    // 199 is the longest size that is still returned as it came; the second half of the test
    // starts at the first size that is walked.
    const std::string short_slice = std::string(199, 'x');
    EXPECT_EQ(compress_text(short_slice), short_slice);
    // At 200 bytes the walk runs: a CR LF slice comes back with plain line feeds.
    std::string crlf;
    while (crlf.size() < 200) crlf.append(kFiller).append("\r\n");
    // The loop above appends whole lines, so the text ends in a full CR LF pair. No step changes a
    // filler line, which leaves the line endings as the one difference between input and output.
    EXPECT_EQ(compress_text(crlf), replace_every(crlf, "\r\n", "\n"));
}

TEST(MavenPlugin, UnrecognisedSlicesComeBackUnchangedWithOrWithoutFinalLineFeed) {
    const std::string text = lines_text({kFiller, kFiller, kFiller});
    EXPECT_EQ(compress_text(text), text);
    // Drops just the last byte, the line feed. The output must not gain a line feed that the input
    // lacked, although the walk works on lines that have been split from their endings.
    const std::string without_lf = text.substr(0, text.size() - 1);
    EXPECT_EQ(compress_text(without_lf), without_lf);
}

// An error between warnings ends their block and stays where it stood.
TEST(MavenPlugin, AnErrorBetweenWarningsStaysWhereItStood) {
    // The first warning forms a block of its own and is rewritten without a count. The four after
    // the error share one message, so the first of them is shown and the other 3 are counted. If
    // blocks could reach across the error, the count would be 4 and the error would have moved.
    // The plain lines bring the slice over the 200 byte limit.
    const std::string input = lines_text({
        "[WARNING] /a/B.java:[1,2] unchecked call",
        "[ERROR] the build cache is broken",
        "[WARNING] /a/C.java:[3,4] unchecked call",
        "[WARNING] /a/D.java:[5,6] unchecked call",
        "[WARNING] /a/E.java:[7,8] unchecked call",
        "[WARNING] /a/F.java:[9,1] unchecked call",
        kPlain,
        kPlain,
    });
    EXPECT_EQ(compress_text(input),
              lines_text({"[JAVAC] Warning: unchecked call in /a/B.java:1:2", "[ERROR] the build cache is broken",
                          "[JAVAC] Warning: unchecked call in /a/C.java:3:4 (3 similar warnings suppressed)", kPlain,
                          kPlain}));
}

TEST(MavenPlugin, ConfigureSwitchesTheFoldsAndRefusesForeignValues) {
    // Three download lines are the fewest that fold, and the plain line brings the slice to the
    // size at which the plugin starts to work.
    const std::string input = lines_text({
        "Downloading from central: https://repo/x/a.jar",
        "Downloading from central: https://repo/x/b.jar",
        "Downloading from central: https://repo/x/c.jar",
        kPlain,
    });
    MavenPlugin plugin;
    // A value of another type gives an error text and leaves the settings as they were, so the
    // fold still happens in the next comparison.
    EXPECT_EQ(plugin.configure(std::any(42)), "Invalid config type");
    EXPECT_TRUE(plugin.config().fold_downloads);
    EXPECT_EQ(compress_text(input, plugin),
              lines_text({"[MAVEN] Resolving dependencies (3 download lines suppressed)", kPlain}));
    // Success is reported as an empty optional. With all three switches off, the same plugin
    // object returns the same input unchanged, which shows that the new settings apply to later
    // runs.
    EXPECT_EQ(plugin.configure(std::any(MavenConfig{false, false, false})), std::nullopt);
    EXPECT_EQ(compress_text(input, plugin), input);
}

// Compactors over a list of lines.
std::vector<std::string_view> cut(const std::string& text) { return split_lines_crlf_or_lf(text); }

TEST(FoldDependencyDownloads, FoldsThreeOrMoreAndTakesEveryLineWalked) {
    struct Case {
        std::string text;
        BlockResult expected;
    };
    // In the first case the blank line and the bare "[INFO] " are walked over: 5 lines are taken
    // but only the 3 downloads are counted, and the goal header stays outside. In the second and
    // fourth cases another line ends the block after one and two downloads, and downloads after it
    // do not help to reach three. The third case simply has two.
    const Case cases[] = {
        {lines_text({"Downloading from central: https://r/a.jar", "", "[INFO] ",
                     "Downloaded from central: https://r/a.jar", "Downloading from central: https://r/b.jar",
                     "[INFO] --- resources:3.3.1:resources (default-resources) @ app ---"}),
         {"[MAVEN] Resolving dependencies (3 download lines suppressed)\n", 5}},
        {lines_text({"Downloading from central: https://r/a.jar", "[INFO] resolving",
                     "Downloaded from central: https://r/a.jar", "Downloading from central: https://r/b.jar"}),
         {"", 0}},
        {lines_text({"Downloading from central: https://r/a.jar", "Downloaded from central: https://r/a.jar", "plain"}),
         {"", 0}},
        {lines_text({"Downloading from a: x", "Downloading from a: y", "[WARNING] w", "Downloading from a: z"}),
         {"", 0}},
    };
    for (const Case& c : cases) {
        const BlockResult got = fold_dependency_downloads(cut(c.text), 0);
        EXPECT_EQ(got.taken, c.expected.taken) << c.text;
        // With nothing taken the caller keeps its own lines, so the text is compared only for
        // blocks that were folded.
        if (c.expected.taken > 0) {
            EXPECT_EQ(got.text, c.expected.text);
        }
    }
}

TEST(CompressJavacWarnings, GroupsByMessageInOrderOfFirstAppearance) {
    // Lines A, C and D share a message, so A is shown and 2 are counted, even with another group's
    // warning between them. The line number in D is the largest unsigned 64-bit value and is still
    // accepted as a position. "4 warnings" has no file position and ends the block.
    const std::string text = lines_text({
        "[WARNING] /s/A.java:[1,1] deprecated API",
        "  detail one",
        "  detail two",
        "[WARNING] /s/B.java:[2,2] unchecked cast",
        "[INFO] ",
        "[WARNING] C:\\s\\C.java:[3,3] deprecated API",
        "[WARNING] /s/D.java:[18446744073709551615,4] deprecated API",
        "[WARNING] 4 warnings",
        "after",
    });
    const BlockResult got = compress_javac_warnings(cut(text), 0);
    EXPECT_EQ(got.text,
              "[JAVAC] Warning: deprecated API in /s/A.java:1:1 (2 similar warnings suppressed)\n"
              "[JAVAC] Warning: unchecked cast in /s/B.java:2:2\n"
              "(2 warning detail lines suppressed)\n");
    // The seven lines are four warnings, two detail lines and the bare "[INFO] ". The detail lines
    // are left out of the text but counted in its last line, so the reader knows that something
    // was cut.
    EXPECT_EQ(got.taken, 7u);
    // "[a]" is not a numeric position, so the line does not count as a javac warning and no block
    // starts.
    EXPECT_EQ(compress_javac_warnings(cut(lines_text({"[WARNING] x.java:[a] y", "[INFO] z"})), 0).taken, 0u);
    // A line of the build's own between warnings ends the block: it stays where it stood.
    const std::string noted =
        lines_text({"[WARNING] /s/A.java:[1,1] x", "[INFO] Note: noise", "[WARNING] /s/C.java:[3,3] x"});
    EXPECT_EQ(compress_javac_warnings(cut(noted), 0).taken, 1u);
}

TEST(CompressJavacErrors, ListsEveryErrorWithSigned32BitPositions) {
    // 2147483648 is one more than a signed 32-bit number can hold; that line number is printed as
    // 0 while the column 3 is kept. Unlike warnings, errors with the same message are not grouped,
    // and the same position under two different paths counts as two errors.
    const std::string text = lines_text({
        "[ERROR] /s/A.java:[2147483648,3] cannot find symbol",
        "  symbol: x",
        "[ERROR] /s/A.java:[7,9] cannot find symbol",
        "[INFO] 2 errors",
        "",
        "[ERROR] ",
        "[ERROR] C:\\s\\A.java:[7,9] cannot find symbol",
        "[ERROR] COMPILATION ERROR :",
    });
    // Starts empty, so no error in this text counts as said before. The call adds the errors it
    // lists, which is why the record is passed in by the caller and not made inside the function.
    ReportedErrors reported;
    const BlockResult got = compress_javac_errors(cut(text), 0, reported);
    EXPECT_EQ(got.text,
              "[JAVAC] Error: cannot find symbol in /s/A.java:0:3\n"
              "  symbol: x\n"
              "[JAVAC] Error: cannot find symbol in /s/A.java:7:9\n"
              "[INFO] 2 errors\n"
              "\n"
              "[ERROR] \n"
              "[JAVAC] Error: cannot find symbol in C:\\s\\A.java:7:9\n");
    // The error count, the empty line and the bare "[ERROR] " are taken and copied, so the block
    // goes on past them to the last positioned error. The "COMPILATION ERROR" heading is the
    // eighth line and is left.
    EXPECT_EQ(got.taken, 7u);
}

TEST(CompressJavacErrors, AnyOtherErrorReportEndsTheBlockAndIsCopied) {
    const std::string text = lines_text({
        "[ERROR] /s/A.java:[1,2] cannot find symbol",
        kFiller,
        "[ERROR] Failed to execute goal compile: Compilation failure",
        "[ERROR] /s/A.java:[1,2] cannot find symbol",
        kFiller,
        "[ERROR]   symbol:   method totl()",
        kPlain,
    });
    ReportedErrors reported;
    // The block takes the error and the "[INFO]" filler and stops at "Failed to execute goal". A
    // call that starts on that line takes nothing, because the line has no file position.
    EXPECT_EQ(compress_javac_errors(cut(text), 0, reported).taken, 2u);
    EXPECT_EQ(compress_javac_errors(cut(text), 2, reported).taken, 0u);
    // Rewriting the first error makes it 8 bytes longer (42 to 50), while counting its repeat
    // saves 7 (42 to 35). The result would not be shorter than the input, so the input comes back
    // as written.
    EXPECT_EQ(compress_text(text), text);
}

// Maven's closing report repeats each compile error: said once, then counted
// where it stood; the detail lines kept in both places.
TEST(CompressJavacErrors, ADiagnosticSaidBeforeIsCountedWhereItStood) {
    const std::string text = lines_text({
        "[ERROR] /s/A.java:[22,44] cannot find symbol",
        "  symbol:   method totl()",
        "[INFO] 1 error",
        "[ERROR] Failed to execute goal compile: Compilation failure: ",
        "[ERROR] /s/A.java:[22,44] cannot find symbol",
        "[ERROR]   symbol:   method totl()",
    });
    // The same record goes into both calls. With a new one for the second call, the repeated error
    // would be listed in full again.
    ReportedErrors reported;
    const BlockResult first = compress_javac_errors(cut(text), 0, reported);
    EXPECT_EQ(first.text,
              "[JAVAC] Error: cannot find symbol in /s/A.java:22:44\n  symbol:   method totl()\n[INFO] 1 error\n");
    EXPECT_EQ(first.taken, 3u);
    // Starts at index 4, past the "Failed to execute goal" line at index 3 that the first block
    // left. Just the repeated error is taken; the "symbol:" line after it is not, so it stays in
    // the output.
    const BlockResult repeat = compress_javac_errors(cut(text), 4, reported);
    EXPECT_EQ(repeat.text, "(1 repeated error lines suppressed)\n");
    EXPECT_EQ(repeat.taken, 1u);
}

TEST(CompressJunitOutput, SumsTheTotalsOfEveryLevelAndListsFailedTests) {
    // Only the two lines after "Results:" are added up: 2 + 1 tests, 1 + 0 failures, 0 + 1
    // skipped. The earlier line with a "Time elapsed" belongs to one class and would count its
    // tests a second time. Their levels differ, "[ERROR]" and "[WARNING]", and both are read.
    const std::string text = lines_text({
        "[INFO]  T E S T S",
        "[INFO] Tests run: 2, Failures: 1, Errors: 0, Skipped: 0, Time elapsed: 0.1 s",
        "[ERROR] shop.CartTest.total  Time elapsed: 0.01 s  <<< FAILURE!",
        "[INFO] Results:",
        "[ERROR] Tests run: 2, Failures: 1, Errors: 0, Skipped: 0",
        "[WARNING] Tests run: 1, Failures: 0, Errors: 0, Skipped: 1",
    });
    const BlockResult got = compress_junit_output(cut(text), 0);
    // The failed test keeps its level and time but loses the "<<< FAILURE!" mark. Its line is
    // still among the 6 counted as suppressed, since it is replaced by a line of the summary.
    EXPECT_EQ(got.text,
              "[JUNIT] Tests run: 3, Failures: 1, Errors: 0, Skipped: 1\n"
              "[JUNIT] Failed tests: [ERROR] shop.CartTest.total  Time elapsed: 0.01 s\n"
              "(6 surefire lines suppressed)\n");
    EXPECT_EQ(got.taken, 6u);
    // Without a total there is nothing to sum, so the block is refused as a whole and the line of
    // the failed test remains in the log.
    const std::string no_counts = lines_text({"T E S T S", "[ERROR] a <<< FAILURE!"});
    EXPECT_EQ(compress_junit_output(cut(no_counts), 0).taken, 0u);
}

// surefire's count line of each test class and the total after "Results:"
// count the same tests: a section of five tests says five, and a section whose
// total stands in another slice says no number.
TEST(CompressJunitOutput, CountsEachTestOnce) {
    const std::string classes = lines_text({
        "[INFO]  T E S T S",
        "[INFO] Running shop.CartTest",
        "[INFO] Tests run: 3, Failures: 0, Errors: 0, Skipped: 0, Time elapsed: 0.031 s - in shop.CartTest",
        "[INFO] Running shop.ItemTest",
        "[INFO] Tests run: 2, Failures: 0, Errors: 0, Skipped: 0, Time elapsed: 0.002 s - in shop.ItemTest",
    });
    const std::string total = lines_text({
        "[INFO] Results:",
        "[INFO] ",
        "[INFO] Tests run: 5, Failures: 0, Errors: 0, Skipped: 0",
    });
    // The class lines say 3 and 2 and the total says 5, so a sum over all count lines would give
    // 10. The 8 suppressed lines are the 5 of the classes and the 3 of the total.
    EXPECT_EQ(compress_junit_output(cut(classes + total), 0).text,
              "[JUNIT] Tests run: 5, Failures: 0, Errors: 0, Skipped: 0\n(8 surefire lines suppressed)\n");
    EXPECT_EQ(compress_junit_output(cut(classes), 0).taken, 0u);
    const std::string opening = "[INFO] Scanning for projects...\n";
    // The opening line is needed for a summary at all. With the total missing, as in the second
    // call, the verdict is still given but no test number, even though the class lines would add
    // up to 5.
    EXPECT_EQ(extract_build_summary(opening + classes + total + "[INFO] BUILD SUCCESS\n"),
              "[MAVEN] BUILD SUCCESS, 5 tests (0 failed)\n");
    EXPECT_EQ(extract_build_summary(opening + classes + "[INFO] BUILD SUCCESS\n"), "[MAVEN] BUILD SUCCESS\n");
}

// surefire's output ends with the total after "Results:": the plugin goal or
// module header after it is the build's again, and every line the block
// leaves out is counted; a failure's report lines stay as written.
TEST(CompressJunitOutput, EndsWhereSurefireOutputEndsAndCountsWhatItLeavesOut) {
    struct Case {
        std::string text;
        std::string expected;
        std::size_t taken;
    };
    // The second case takes 10 lines: 6 counted, 2 lines of the failure report copied, then 2 more
    // counted, so each count stands where its lines were. The third has lines without a level and
    // "Results :" with a space. In the fourth, "Building web" ends the section before any total,
    // so nothing is taken and the later total is not used.
    const Case cases[] = {
        {lines_text({"[INFO]  T E S T S", "[INFO] ---------------", "[INFO] Running com.acme.CartTest",
                     "[INFO] Tests run: 4, Failures: 0, Errors: 0, Skipped: 0, Time elapsed: 0.05 s -- in "
                     "com.acme.CartTest",
                     "[INFO] Results:", "[INFO] Tests run: 4, Failures: 0, Errors: 0, Skipped: 0",
                     "[INFO] --- jar:3.3.0:jar (default-jar) @ api ---", "[INFO] Building jar: /w/api-1.0.jar"}),
         "[JUNIT] Tests run: 4, Failures: 0, Errors: 0, Skipped: 0\n(6 surefire lines suppressed)\n", 6},
        {lines_text({"[INFO]  T E S T S", "[INFO] Running com.acme.CartTest",
                     "[ERROR] Tests run: 2, Failures: 1, Errors: 0, Skipped: 0, Time elapsed: 0.04 s <<< FAILURE! - in "
                     "com.acme.CartTest",
                     "[INFO] ", "[INFO] Results:", "[INFO] ",
                     "[ERROR] Failures: ", "[ERROR]   CartTest.total:14 expected: <5> but was: <4>", "[INFO] ",
                     "[ERROR] Tests run: 2, Failures: 1, Errors: 0, Skipped: 0", "[INFO] ",
                     "[INFO] ------------------------< com.acme:web >-------------------------"}),
         "[JUNIT] Tests run: 2, Failures: 1, Errors: 0, Skipped: 0\n(6 surefire lines suppressed)\n"
         "[ERROR] Failures: \n[ERROR]   CartTest.total:14 expected: <5> but was: <4>\n"
         "(2 surefire lines suppressed)\n",
         10},
        {lines_text({" T E S T S", "-------------", "Running com.acme.CartTest",
                     "Tests run: 3, Failures: 0, Errors: 0, Skipped: 0, Time elapsed: 0.1 sec", "", "Results :", "",
                     "Tests run: 3, Failures: 0, Errors: 0, Skipped: 0", "",
                     "[INFO] ------------------------------------------------------------------------"}),
         "[JUNIT] Tests run: 3, Failures: 0, Errors: 0, Skipped: 0\n(8 surefire lines suppressed)\n", 8},
        {lines_text({"[INFO]  T E S T S", "[INFO] Running com.acme.CartTest", "[INFO] Building web 1.0",
                     "[INFO] Results:", "[INFO] Tests run: 4, Failures: 0, Errors: 0, Skipped: 0"}),
         "", 0},
    };
    for (const Case& c : cases) {
        const BlockResult got = compress_junit_output(cut(c.text), 0);
        // Here the text is compared in the refused case too: it must be empty when no line is
        // taken.
        EXPECT_EQ(got.text, c.expected) << c.text;
        EXPECT_EQ(got.taken, c.taken) << c.text;
    }
}

TEST(FoldJavadocLines, FoldsFourOrMore) {
    const std::string line = "[2024-01-15T10:30:45.1Z] Generating /d/a.html...";
    const std::string three = lines_text({line, line, line, "x"});
    // Three lines are one too few for a fold. The "x" at the end shows in the second call that the
    // block stops after the fourth line and does not take what follows.
    EXPECT_EQ(fold_javadoc_lines(cut(three), 0).taken, 0u);
    const BlockResult four = fold_javadoc_lines(cut(lines_text({line, line, line, line, "x"})), 0);
    EXPECT_EQ(four.text, "[JAVADOC] Generating HTML documentation (4 lines suppressed)\n");
    EXPECT_EQ(four.taken, 4u);
}

TEST(RewriteDownloadLine, AddressDirectoryBecomesAPathPlaceholder) {
    testing::PluginHarness harness;
    const std::string text = "Downloaded from central: https://repo.maven.org/org/x/x-1.jar";
    // The harness supplies a context with a dictionary, where the directory of the address is
    // replaced by a placeholder. The file name stays readable, and the checks fix only the start
    // "$P" and the end of the line, not the placeholder's full name.
    const BlockResult got = rewrite_download_line(cut(text), 0, harness.context);
    EXPECT_EQ(got.taken, 1u);
    EXPECT_TRUE(got.text.starts_with("Downloaded from central: $P")) << got.text;
    EXPECT_TRUE(got.text.ends_with("/x-1.jar\n")) << got.text;
    // The line must begin with the download phrase: with "[INFO] " in front it is not taken.
    EXPECT_EQ(rewrite_download_line(cut("[INFO] " + text), 0, harness.context).taken, 0u);
    // Without a dictionary there is nowhere to keep the directory, so the line keeps its full
    // address and just gets its line feed back.
    const PluginContext no_dictionary(nullptr);
    EXPECT_EQ(rewrite_download_line(cut(text), 0, no_dictionary).text, text + "\n");
}

// The summary's numbers are the run's own: surefire's totals after
// "Results:" summed over the modules, a test in error counted failed and the
// skipped ones said; the source files the compiler plugin compiled over the
// run, said only where javac reported no error; javac's warnings, one line
// each. A run is read from its first line on: a text that begins inside one
// has no summary, its verdict and time standing as written.
TEST(ExtractBuildSummary, CountsAreTheRunsOwnFromItsFirstLine) {
    const std::string opening = "[INFO] Scanning for projects...\n";
    // The two totals give 4 + 2 = 6 tests. One failure and one error make 2 failed, and 1 is
    // skipped. The first line repeats the numbers of the first total with a "Time elapsed" and is
    // left out of the sum.
    const std::string tests = lines_text({
        "[ERROR] Tests run: 4, Failures: 1, Errors: 1, Skipped: 1, Time elapsed: 0.1 s <<< FAILURE! -- in a.CartTest",
        "[INFO] Results:",
        "[ERROR] Tests run: 4, Failures: 1, Errors: 1, Skipped: 1",
        "[INFO] Compiling 1 source file with javac [debug release 17] to target/classes",
        "[INFO] Results:",
        "[INFO] Tests run: 2, Failures: 0, Errors: 0, Skipped: 0",
    });
    // Gives 2 warnings: the detail line belongs to the warning above it, and the one about a POM
    // has no file position, so it is not from javac.
    const std::string warnings = lines_text({
        "[INFO] Compiling 3 source files with javac [debug release 17] to target/classes",
        "[WARNING] /w/Old.java:[5,33] Date(int,int,int) in java.util.Date has been deprecated",
        "[WARNING] /w/Old.java:[6,12] found raw type: java.util.List",
        "  missing type arguments for generic class java.util.List<E>",
        "[WARNING] The POM for org.apache.maven:maven-core:jar:3.2.5 is missing",
    });
    const std::string compile_error = lines_text({
        "[INFO] Compiling 12 source files to /t/classes",
        "[ERROR] COMPILATION ERROR : ",
        "[ERROR] /w/App.java:[12,9] cannot find symbol",
        "[INFO] 1 error",
    });
    const std::string end = lines_text({"[INFO] BUILD FAILURE", "[INFO] Total time:  1.5 s"});
    // A compiled count follows the verdict after a colon; without it the other numbers follow
    // after a comma. In the third case 3 + 12 files were announced, but javac reported an error,
    // so only the 2 warnings are said. The time appears where the run has a "Total time" line. In
    // the last two-run case the second run has no verdict, so the first one's stands.
    const std::pair<std::string, std::string_view> cases[] = {
        {opening + tests + end,
         "[MAVEN] BUILD FAILURE: 1 source files compiled, 6 tests (2 failed, 1 skipped) (1.5 s)\n"},
        {opening + warnings + "[INFO] BUILD SUCCESS\n", "[MAVEN] BUILD SUCCESS: 3 source files compiled, 2 warnings\n"},
        {opening + warnings + compile_error + end, "[MAVEN] BUILD FAILURE, 2 warnings (1.5 s)\n"},
        {opening + "BUILD SUCCESS", "[MAVEN] BUILD SUCCESS\n"},
        // A text that begins inside the run.
        {tests + end, ""},
        {"[INFO] Compiling 12 source files to /t/classes\n[INFO] BUILD FAILURE", ""},
        // Two runs: the verdict said is the last, with what its own run counted.
        {opening + tests + "[INFO] BUILD FAILURE\n" + opening +
             "[INFO] Results:\n"
             "[INFO] Tests run: 3, Failures: 0, Errors: 0, Skipped: 0\n[INFO] BUILD SUCCESS\n[INFO] Total time:  1.5 "
             "s\n",
         "[MAVEN] BUILD SUCCESS, 3 tests (0 failed) (1.5 s)\n"},
        {opening + tests + "[INFO] BUILD FAILURE\n" + opening,
         "[MAVEN] BUILD FAILURE: 1 source files compiled, 6 tests (2 failed, 1 skipped)\n"},
        {"[INFO] Total time: 2 s", ""},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(extract_build_summary(text), expected) << text;
}

// A real reactor of three modules run on past a failing one (Maven 3.8.7,
// surefire 3.2.5): whole, the summary counts every module's tests, the one
// in error among the failed; the slice the dispatcher hands the plugin
// begins after the blank line under the last failure's trace, inside the
// run, and has none.
TEST(ExtractBuildSummary, ARealReactorsTestsAreSurefiresOwnTotals) {
    // Colour codes are removed before the text is searched, so that phrases and line starts can be
    // matched as plain text.
    const std::string run = strip_ansi_codes(
        testing::read_file(std::filesystem::path(ZANTIBREL_FIXTURES_DIR) / "tool_output" / "maven_reactor_tests.txt"));
    const std::size_t at = run.find("Total time:");
    // Must stop the test here: the "not found" value plus 11 wraps round to 10, and the next step
    // would cut out an unrelated piece of text instead of failing.
    ASSERT_NE(at, std::string::npos);
    // 11 is the length of "Total time:". The time is read from the log itself, so the expected
    // text does not repeat it as a fixed value.
    const std::string time(trim_unicode_space(run.substr(at + 11, run.find('\n', at) - at - 11)));
    EXPECT_EQ(extract_build_summary(run),
              "[MAVEN] BUILD FAILURE: 7 source files compiled, 10 tests (2 failed, 1 skipped) (" + time + ")\n");
    // The 2 skips both line feeds of the last blank line, so the slice starts on a full line. The
    // opening line of the run is no longer in it.
    EXPECT_EQ(extract_build_summary(run.substr(run.rfind("\n\n") + 2)), "");
}

TEST(MavenPlugin, RealOfflineBuildKeepsBothErrorsAndTheStatus) {
    // Moving "[18,16]" behind the path and adding the "[JAVAC] Error:" form makes each error 8
    // bytes longer, and there is no repeat to win them back. No summary is added either, because
    // the text does not hold the opening line of a run.
    const std::string input = lines_text({
        "[INFO] Building shop 1.0",
        "[INFO] Compiling 2 source files with javac [debug release 17] to target/classes",
        "[ERROR] COMPILATION ERROR : ",
        "[ERROR] /tmp/s/src/main/java/shop/Cart.java:[18,16] incompatible types: possible lossy conversion",
        "[ERROR] /tmp/s/src/main/java/shop/Cart.java:[22,44] cannot find symbol",
        "  symbol:   method totl()",
        "[INFO] 2 errors ",
        "[INFO] BUILD FAILURE",
    });
    // The detail line under an error, the error count and the verdict stay,
    // so nothing is shorter than the build's own lines.
    EXPECT_EQ(compress_text(input), input);
}

}  // namespace
}  // namespace zantibrel
