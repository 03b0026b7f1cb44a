/*
 * Pins down how Python tracebacks in a slice of text are shortened to compact lines and restored
 * again. Some tests run the plugin through a harness, which also holds the dictionary manager that
 * decompress needs afterwards; others call the stack, duplicate and chain passes directly on plain
 * strings. A compact line gives its original line back, but a fold loses text for good, so tests
 * that restore folded text expect the fold's notes to be still in it.
 */
#include "plugins/python_traceback_plugin/python_traceback_plugin.hpp"

#include <gtest/gtest.h>

#include "plugin_harness.hpp"
#include "plugins/python_traceback_plugin/parser.hpp"

namespace zantibrel {
namespace {

const std::string kHeader = "Traceback (most recent call last):\n";

std::string frame(int number) {
    return "  File \"app.py\", line " + std::to_string(number) + ", in f" + std::to_string(number) + "\n";
}

// Both ends are included, so frames(1, 17) gives seventeen frames. The source line is indented by
// four spaces, deeper than the frame's two, which ties it to the frame above.
std::string frames(int first, int last, bool with_source = false) {
    std::string out;
    for (int i = first; i <= last; ++i) out += frame(i) + (with_source ? "    call()\n" : "");
    return out;
}

// The harness is gone on return and its dictionary manager with it, so a test that restores the
// text afterwards keeps a harness of its own.
std::string compress_text(std::string_view input) {
    testing::PluginHarness harness;
    return testing::only_text(harness.run(PythonTracebackPlugin{}, input));
}

TEST(PythonTracebackPlugin, DetectsAHeaderOrAFrameLine) {
    const PythonTracebackPlugin plugin;
    const std::pair<std::string_view, bool> cases[] = {
        {"log\nTraceback (most recent call last):\n", true},
        {"  File \"app.py\", line 3, in main", true},
        {"ValueError: bad", false},
    };
    for (const auto& [text, matched] : cases) {
        SliceInput slice;
        slice.text_storage = text;
        // The whole Detection is compared, so the score is 0.9 even where nothing matched.
        EXPECT_EQ(plugin.detect(slice), (Detection{matched, 0.9f})) << text;
    }
}

// What stands before the colon has to read as a type: a dotted path comes back whole, while 404 or
// a phrase with spaces gives nullopt. Without a colon, KeyboardInterrupt is accepted and Killed is
// not.
TEST(ExceptionLineType, ReadsTheLineAsPythonWritesAnException) {
    const std::pair<std::string_view, std::optional<std::string_view>> cases[] = {
        {"ValueError: bad value", "ValueError"},
        {"orders.models.Order.DoesNotExist: Order matching query does not exist.", "orders.models.Order.DoesNotExist"},
        {"Error: x", "Error"},
        {"KeyboardInterrupt", "KeyboardInterrupt"},
        // A name alone is an exception only where it reads as one.
        {"Killed", std::nullopt},
        // Indented, it is a frame's source; a colon in its text is no type's.
        {"    raise RuntimeError(\"Error: no token\")", std::nullopt},
        {"  pkg.errors.ParseError: 404", std::nullopt},
        {"404: Not Found", std::nullopt},
        {"During handling of the above exception, another exception occurred:", std::nullopt},
    };
    for (const auto& [line, type] : cases) EXPECT_EQ(exception_line_type(line), type) << line;
}

TEST(PythonTracebackPlugin, OneTracebackBecomesCompactLinesAndComesBack) {
    const std::string input = kHeader + "  File \"app.py\", line 3, in <module>\nValueError: bad\n";
    testing::PluginHarness harness;
    const PythonTracebackPlugin plugin;
    const PluginOutput out = harness.run(plugin, input);
    // A frame's fields change order, with the line number first and the path last. The exception
    // is split at its colon into type and message.
    EXPECT_EQ(testing::only_text(out), "$PY|TB\n$PY|FL|3|<module>|app.py\n$PY|EX|ValueError|bad\n");
    EXPECT_EQ(out.plugin_name, "python_traceback");
    EXPECT_EQ(plugin.decompress(testing::only_text(out), harness.manager->build_dictionary()), input);
}

TEST(PythonTracebackPlugin, CompactLinesOnlyInsideATraceback) {
    testing::PluginHarness harness;
    const std::string input =
        "ValueError: before\n"
        "Traceback (most recent call last):\n"
        "  File \"/srv/app/service/handlers.py\", line 3, in <module>\n"
        "    run()\n"
        "    ^^^^^\n"
        "KeyboardInterrupt\n"
        "mylib.Oops: no\n"
        "  File \"app.py\", line 9, in after\n";
    const std::string text = testing::only_text(harness.run(PythonTracebackPlugin{}, input));
    EXPECT_EQ(text,
              "ValueError: before\n"
              "$PY|TB\n"
              "$PY|FL|3|<module>|$P1/handlers.py\n"
              "    run()\n"
              "    ^^^^^\n"
              "KeyboardInterrupt\n"
              "$PY|EX|$PK1|no\n"
              "  File \"app.py\", line 9, in after\n");
    // $P1 stands for /srv/app/service and $PK1 for mylib.Oops. Undoing them takes the dictionary
    // of the manager that served the run, built after the run.
    EXPECT_EQ(PythonTracebackPlugin{}.decompress(text, harness.manager->build_dictionary()),
              "ValueError: before\n" + kHeader +
                  "  File \"/srv/app/service/handlers.py\", line 3, in <module>\n"
                  "    run()\n    ^^^^^\nKeyboardInterrupt\nmylib.Oops: no\n"
                  "  File \"app.py\", line 9, in after\n");
}

TEST(PythonTracebackPlugin, LinesThatCouldNotComeBackStayAsWritten) {
    // Text around a header or before a frame, a "|" that would shift the
    // fields, and a file ending in white space would all be lost.
    const std::string input =
        "2024-01-01 ERROR Traceback (most recent call last):\n"
        "    File \"app.py\", line 2, in indented\n"
        "  File \"app.py \", line 3, in main\n"
        "  File \"app.py\", line 4, in a|b\n"
        "  File \"app.py\", line 5, in still_inside\n"
        "ValueError: left|right\n";
    // A refused line does not close the traceback, and the header behind the time stamp still
    // opens one although it keeps its text; that is why frame 5 is rewritten. The last line, if
    // rewritten, would come back as "ValueError: left", because decoding ignores fields after the
    // message.
    EXPECT_EQ(compress_text(input),
              "2024-01-01 ERROR Traceback (most recent call last):\n"
              "    File \"app.py\", line 2, in indented\n"
              "  File \"app.py \", line 3, in main\n"
              "  File \"app.py\", line 4, in a|b\n"
              "$PY|FL|5|still_inside|app.py\n"
              "ValueError: left|right\n");
}

// A single traceback is cut above fifteen frames. With a second traceback the text takes the other
// road: repeats are folded and no stack is cut, even at twenty frames each.
TEST(PythonTracebackPlugin, RoadChoiceFollowsTracebacksFramesAndChains) {
    // 15 frames: only rewritten line by line.
    const std::string fifteen = kHeader + frames(1, 15) + "ValueError: x\n";
    EXPECT_EQ(compress_text(fifteen).find("[STACK]"), std::string::npos);
    // 16 frames: cut after 15.
    const std::string sixteen = kHeader + frames(1, 16) + "ValueError: x\n";
    EXPECT_NE(compress_text(sixteen).find("[STACK] 16 frames (first 15 shown, 1 omitted)\n"), std::string::npos);
    // Two tracebacks are deduplicated however deep.
    const std::string two = kHeader + frames(1, 20) + "ValueError: a\n" + kHeader + frames(1, 20) + "ValueError: a\n";
    const std::string deduped = compress_text(two);
    EXPECT_EQ(deduped.find("[STACK]"), std::string::npos);
    EXPECT_NE(deduped.find("[DUPLICATE] Similar ValueError #2: ValueError: a\n"), std::string::npos);
}

// A frame's source line and the marks under it go where the frame goes: kept
// with a frame shown, left out with one the note counts, so that no source
// line stands under the note or under another frame.
TEST(TruncateDeepStack, KeepsFifteenFramesEachWithItsSourceLines) {
    // The total is counted before the cut, and what exceeds fifteen is omitted: 17 - 15 = 2. The
    // note takes the place of the omitted frames, before the exception line.
    const std::string note = "[STACK] 17 frames (first 15 shown, 2 omitted)\n";
    const std::string marks = "    call()\n    ^^^^^^\n";
    // A frame as an exception group prints it, behind a bar. It follows sixteen plain frames in
    // its case and counts as the seventeenth despite its different margin.
    const std::string barred_frame = "  |   File \"app.py\", line 7, in g\n";
    // In the first case the frame after ValueError is neither cut nor counted, since the exception
    // line has already ended the traceback.
    const std::pair<std::string, std::string> cases[] = {
        {kHeader + frames(1, 17, true) + "ValueError: x\n" + frame(99),
         kHeader + frames(1, 15, true) + note + "ValueError: x\n" + frame(99)},
        // Marks under an omitted frame go with it.
        {kHeader + frames(1, 16) + frame(17) + marks + "ValueError: x\n",
         kHeader + frames(1, 15) + note + "ValueError: x\n"},
        // Behind a group's bars, the lines under a frame are those behind its margin.
        {"  | " + kHeader + frames(1, 16) + barred_frame + "  |     g()\n  | ValueError: x\n",
         "  | " + kHeader + frames(1, 15) + note + "  | ValueError: x\n"},
        // A line at the frames' own column is no frame's: it stays.
        {kHeader + frames(1, 17, true) + "  [Previous line repeated 996 more times]\nRecursionError: x\n",
         kHeader + frames(1, 15, true) + note + "  [Previous line repeated 996 more times]\nRecursionError: x\n"},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(truncate_deep_stack(input), expected) << input;
}

// Counting starts anew at each header, so 20 and 17 frames give two notes with 5 and 2 omitted,
// not one for 37. Without a header no traceback is open, and twenty frames come back unchanged.
TEST(TruncateDeepStack, EachTracebackStatesItsOwnFrames) {
    const std::string input = kHeader + frames(1, 20) + "ValueError: a\n" + kHeader + frames(1, 17) + "KeyError: b\n";
    const std::string expected = kHeader + frames(1, 15) + "[STACK] 20 frames (first 15 shown, 5 omitted)\n" +
                                 "ValueError: a\n" + kHeader + frames(1, 15) +
                                 "[STACK] 17 frames (first 15 shown, 2 omitted)\nKeyError: b\n";
    EXPECT_EQ(truncate_deep_stack(input), expected);
    const std::string headerless = frames(1, 20);
    EXPECT_EQ(truncate_deep_stack(headerless), headerless);
}

// A repeat is a traceback with the type and message of an earlier one. It is replaced from its
// header through its exception line by one line, and a summary ends the text. In the first case
// the messages run a, a, b, a: the second becomes #2, b is kept but uses up number 3, and the last
// becomes #4.
TEST(DedupeSimilarExceptions, NumbersRepeatsAndSummarisesTypes) {
    const std::string block = kHeader + frame(3);
    // The type is read without the service's prefix, giving app.Oops, while the duplicate line
    // quotes the exception line with the prefix still on it.
    const std::string prefixed =
        "web-1  | " + kHeader + "web-1  |   File \"app.py\", line 3, in f\nweb-1  | app.Oops: a\n";
    // The OSError has neither header nor frames, yet the summary counts it beside the UploadError.
    const std::string unraised_cause =
        "OSError: [Errno 5] I/O error\n\nThe above exception was the direct cause of the following exception:\n\n" +
        block + "UploadError: upload failed\n";
    // The group's own exception and the KeyError have tracebacks, the ValueError is a bare line.
    // Nothing repeats, so the text is kept and the three are counted.
    const std::string group =
        "  + Exception Group " + kHeader +
        "  |   File \"app.py\", line 3, in f\n"
        "  | ExceptionGroup: checks (2 sub-exceptions)\n  +-+---------------- 1 ----------------\n"
        "    | " +
        kHeader +
        "    |   File \"app.py\", line 9, in g\n    | KeyError: 'id'\n"
        "    +---------------- 2 ----------------\n    | ValueError: bad port\n"
        "    +------------------------------------\n";
    // With equal counts the summary orders types by name, not by appearance: KeyError precedes
    // ValueError though it came second. A traceback cut off before its exception line adds nothing
    // to the total, so two headers can give a count of 1.
    const std::pair<std::string, std::string> cases[] = {
        // A repeat is numbered among the tracebacks of its type; another message stays whole.
        {block + "ValueError: a\n" + block + "ValueError: a\n" + block + "ValueError: b\n" + block + "ValueError: a\n",
         block + "ValueError: a\n[DUPLICATE] Similar ValueError #2: ValueError: a\n" + block +
             "ValueError: b\n[DUPLICATE] Similar ValueError #4: ValueError: a\n"
             "[BLOCK SUMMARY] 4 exceptions: 4 ValueError\n"},
        {block + "ValueError: a\n" + block + "KeyError: k\n",
         block + "ValueError: a\n" + block + "KeyError: k\n[BLOCK SUMMARY] 2 exceptions: 1 KeyError, 1 ValueError\n"},
        // Lines after a traceback stay after it.
        {block + "ValueError: a\n\nDuring handling of the above exception, another exception occurred:\n\n" + block +
             "KeyError: k\n",
         block + "ValueError: a\n\nDuring handling of the above exception, another exception occurred:\n\n" + block +
             "KeyError: k\n[BLOCK SUMMARY] 2 exceptions: 1 KeyError, 1 ValueError\n"},
        // A traceback cut off before its exception line is kept whole.
        {block + "    run()\n" + block + "ValueError: a\n",
         block + "    run()\n" + block + "ValueError: a\n[BLOCK SUMMARY] 1 exceptions: 1 ValueError\n"},
        // A traceback ends at its exception line: a source line holding a
        // colon is no exception, nor is a log line after the traceback.
        {block + "    raise RuntimeError(\"Error: no token\")\nRuntimeError: Error: no token\nERROR Error: retry\n" +
             block + "    raise RuntimeError(\"Error: no token\")\nRuntimeError: Error: no token\n",
         block + "    raise RuntimeError(\"Error: no token\")\nRuntimeError: Error: no token\nERROR Error: retry\n"
                 "[DUPLICATE] Similar RuntimeError #2: RuntimeError: Error: no token\n"
                 "[BLOCK SUMMARY] 2 exceptions: 2 RuntimeError\n"},
        // Lines behind a margin: a service's prefix, a group's bars; a cause
        // never raised and a group's sub-exception have no traceback.
        {prefixed + prefixed, prefixed + "[DUPLICATE] Similar app.Oops #2: web-1  | app.Oops: a\n"
                                         "[BLOCK SUMMARY] 2 exceptions: 2 app.Oops\n"},
        {unraised_cause, unraised_cause + "[BLOCK SUMMARY] 2 exceptions: 1 OSError, 1 UploadError\n"},
        {group, group + "[BLOCK SUMMARY] 3 exceptions: 1 ExceptionGroup, 1 KeyError, 1 ValueError\n"},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(dedupe_similar_exceptions(input), expected) << input;
}

TEST(PythonTracebackPlugin, RepeatedTracebackBecomesADuplicateLineInPlace) {
    const std::string h = kHeader + "  File \"app.py\", line 3, in <module>\n";
    const std::string input = h + "ValueError: a\nINFO retrying\n" + h + "ValueError: a\n";
    // The duplicate line stands where the second traceback stood, so the log line keeps its place
    // between them. Fold notes carry no $PY marker, while the traceback that was kept is still
    // rewritten.
    EXPECT_EQ(compress_text(input),
              "$PY|TB\n$PY|FL|3|<module>|app.py\n$PY|EX|ValueError|a\nINFO retrying\n"
              "[DUPLICATE] Similar ValueError #2: ValueError: a\n[BLOCK SUMMARY] 2 exceptions: 2 ValueError\n");
}

TEST(PythonTracebackPlugin, OnlyARepeatedErrorFoldsSoEachMessageKeepsItsLocation) {
    const std::string first = kHeader + frame(3) + "ValueError: invalid literal for int(): 'http'\n";
    const std::string elsewhere = kHeader + frame(25) + "    return int(port)\n";
    const std::pair<std::string, std::string> cases[] = {
        // Another message: its frames and source line come back, so it can be found.
        {first + elsewhere + "ValueError: invalid literal for int(): 'eighty'\n",
         first + elsewhere +
             "ValueError: invalid literal for int(): 'eighty'\n[BLOCK SUMMARY] 2 exceptions: 2 ValueError\n"},
        // The same message raised elsewhere: the first traceback already shows where.
        {first + elsewhere + "ValueError: invalid literal for int(): 'http'\n",
         first + "[DUPLICATE] Similar ValueError #2: ValueError: invalid literal for int(): 'http'\n"
                 "[BLOCK SUMMARY] 2 exceptions: 2 ValueError\n"},
    };
    testing::PluginHarness harness;
    const PythonTracebackPlugin plugin;
    for (const auto& [input, restored] : cases) {
        const std::string compact = testing::only_text(harness.run(plugin, input));
        // The expected text is not the input: decompress restores compact lines but passes
        // duplicate and summary lines through as they are.
        EXPECT_EQ(plugin.decompress(compact, harness.manager->build_dictionary()), restored) << input;
    }
}

// The number of exceptions is the number of joining lines plus one. The first "During handling"
// marker stays, the second becomes the note and later ones are dropped. A direct cause is counted
// but keeps its line: in the second case one cause and two markers make 3 + 1 = 4, and the note
// stands between C and D.
TEST(CompressChainedExceptions, KeepsTheFirstMarkerAndCountsTheExceptionsTheyJoin) {
    const std::string marker = "During handling of the above exception, another exception occurred:\n";
    const std::string cause = "The above exception was the direct cause of the following exception:\n";
    const std::pair<std::string, std::string> cases[] = {
        // Three markers join four exceptions.
        {kHeader + "A\n" + marker + "B\n" + marker + "C\n" + marker + "D\n",
         kHeader + "A\n" + marker + "B\n[CHAINED] 4 exceptions (see details below)\nC\nD\n"},
        // A direct cause joins two as well, and stays as written.
        {"A\n" + cause + "B\n" + marker + "C\n" + marker + "D\n",
         "A\n" + cause + "B\n" + marker + "C\n[CHAINED] 4 exceptions (see details below)\nD\n"},
        // So does one written with the exception it names inside.
        {"A\nThe above exception (no such table: orders) was the direct cause of the following exception:\nB\n" +
             marker + "C\n" + marker + "D\n",
         "A\nThe above exception (no such table: orders) was the direct cause of the following exception:\nB\n" +
             marker + "C\n[CHAINED] 4 exceptions (see details below)\nD\n"},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(compress_chained_exceptions(input), expected) << input;
}

// Two markers would give a note for three exceptions, 42 characters in place of the second
// marker's 38. The frame has no header above it and saves nothing either, so the plugin returns
// the slice as it came.
TEST(PythonTracebackPlugin, ALongerChainFoldGivesTheSliceBack) {
    const std::string input =
        "  File \"app.py\", line 3, in main\n"
        "During handling of the above exception\n"
        "During handling of the above exception\n";
    EXPECT_EQ(compress_text(input), input);
}

TEST(PythonTracebackPlugin, RestoresCompactLinesAndEndsEveryLineWithALineFeed) {
    const PythonTracebackPlugin plugin;
    // An empty dictionary is enough, since no line below holds a placeholder.
    const Dictionary dict;
    // A tag is matched by its beginning, so TBX still gives the header. White space at the end of
    // a line is dropped before the fields are read. A line with too few fields or an unknown tag
    // passes through, and a marker in mid-line decodes nothing but is enough to have the line ends
    // rewritten.
    const std::pair<std::string_view, std::optional<std::string>> cases[] = {
        {"$PY|TBX", kHeader},
        {"$PY|FL|3|main|app.py  \r\n", "  File \"app.py\", line 3, in main\n"},
        {"$PY|EX|ValueError|", "ValueError: \n"},
        {"$PY|EX|ValueError|a|ignored\n", "ValueError: a\n"},
        {"$PY|FL|3|main\n$PY|T\n$PY|XX\n", "$PY|FL|3|main\n$PY|T\n$PY|XX\n"},
        {"x $PY|elsewhere\r\nend", "x $PY|elsewhere\nend\n"},
        // A text without the marker is another plugin's, left as written.
        {"no markers\r\nend", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, restored] : cases) EXPECT_EQ(plugin.decompress(text, dict), restored) << text;
}

// A value of another type is reported through the returned text and leaves the config unset;
// nullopt means it was taken. The name in the config is stored but does not rename the plugin.
TEST(PythonTracebackPlugin, ConfigureTakesOnlyThePluginConfigRecord) {
    PythonTracebackPlugin plugin;
    EXPECT_EQ(plugin.configure(std::any(7)), "Invalid config");
    EXPECT_FALSE(plugin.config().has_value());
    EXPECT_EQ(plugin.configure(std::any(PluginConfig{"x", 3})), std::nullopt);
    ASSERT_TRUE(plugin.config().has_value());
    EXPECT_EQ(plugin.config()->name, "x");
    EXPECT_EQ(plugin.name(), "python_traceback");
}

}  // namespace
}  // namespace zantibrel
