/*
 * Checks how Java stack traces in log text are shortened and how the shortened lines are turned
 * back, comparing whole output strings, so spacing, blank lines and note wording all count. Some
 * tests call one step alone on raw text: folding repeated traces, cutting deep ones, thinning
 * suppressed sections, adding the summary. Others run the plugin, which also writes $JEX, $JCB and
 * $JST lines and package tokens. Tokens are numbered in order of first use in a harness's
 * dictionary, so the order of calls inside a test decides the expected numbers. Restoring works on
 * compact lines; the notes about folded or omitted lines pass through as text.
 */
#include "plugins/java_stack_plugin/java_stack_plugin.hpp"

#include <gtest/gtest.h>

#include "core/timestamp_converter/timestamp_converter.hpp"
#include "plugin_harness.hpp"

namespace zantibrel {
namespace {

using namespace java_stack;

// With no dictionary behind the context, class names come back written out, so the cases using it
// show the name splitting without any token.
const PluginContext kNoDictionary{nullptr};
const std::string kHeader = "Exception in thread \"main\" java.lang.IllegalStateException: boom\n";

// Frames as printStackTrace indents them: one tab under a trace's or a
// cause's line, one more under a suppressed exception's.
std::string frames(int first, int last, std::string_view indent = "\t") {
    // Both ends are included, so frames(1, 1) gives one line. The number appears in the method
    // name and the line number, which makes frames with different numbers differ as text.
    std::string out;
    for (int i = first; i <= last; ++i) {
        out.append(indent).append("at com.acme.Foo.f" + std::to_string(i) + "(Foo.java:" + std::to_string(i) + ")\n");
    }
    return out;
}

// A frame is recognised with or without indentation, and it outranks a cause line: text holding
// both scores 0.9, the frame's value, not the 0.95 that "Caused by: " gets alone. The bare word
// "at" is not enough.
TEST(JavaStackPlugin, DetectsFramesBeforeHeaderPhrases) {
    const JavaStackPlugin plugin;
    const std::pair<std::string_view, Detection> cases[] = {
        {"\tat com.acme.Foo.bar(Foo.java:10)", {true, 0.9f}},
        {"Caused by: java.io.IOException", {true, 0.95f}},
        {"at Main.run(Main.kt:3)", {true, 0.9f}},
        {"Caused by: x\n\tat com.acme.Foo.bar(Foo.java:10)", {true, 0.9f}},
        {"look at this", {false, 0.0f}},
    };
    for (const auto& [text, detection] : cases) {
        SliceInput slice;
        slice.text_storage = text;
        EXPECT_EQ(plugin.detect(slice), detection) << text;
    }
}

TEST(CompactExceptionClass, KnownSimpleNamesKeepTheirNameAfterThePackageToken) {
    // One harness serves the whole test, because the token numbers build on each other: java.lang
    // takes $PK1, com.acme.OrderRejected is stored whole as $PK2, and NullPointerException then
    // reuses $PK1 instead of taking a new number.
    testing::PluginHarness harness;
    EXPECT_EQ(compact_exception_class("java.lang.IllegalStateException", harness.context),
              "$PK1.IllegalStateException");
    EXPECT_EQ(compact_exception_class("com.acme.OrderRejected", harness.context), "$PK2");
    EXPECT_EQ(compact_exception_class("java.lang.NullPointerException", harness.context), "$PK1.NullPointerException");
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"java.io.IOException", "java.io.IOException"},
        {"a.Error", "a.Error"},    // in the list
        {"a.XError", "a.XError"},  // under 5 bytes, not listed: one token (short, so as written)
        {"a.Exceptio", "a.Exceptio"},
        {".TimeoutException", "TimeoutException"},
        {"Plain", "Plain"},
    };
    // Without a dictionary a name normally returns unchanged; the exception here is an empty
    // package, where ".TimeoutException" loses its leading dot.
    for (const auto& [name, compact] : cases) EXPECT_EQ(compact_exception_class(name, kNoDictionary), compact) << name;
    // The dictionary still holds the two entries made above, so the next new one is $PK3, standing
    // for the whole name. The DiskError name from the same package gets no token, although a
    // dictionary is at hand.
    EXPECT_EQ(compact_exception_class("acme.BadThing", harness.context), "$PK3");
    EXPECT_EQ(compact_exception_class("acme.DiskError", harness.context), "acme.DiskError");
}

TEST(JavaStackPlugin, RepeatedTraceFoldsWithItsTrueCountAndComesBack) {
    std::string input;
    // No blank line separates the three copies, so the next header line alone has to end the trace
    // before it.
    for (int i = 0; i < 3; ++i) input += kHeader + "\tat com.acme.Foo.bar(Foo.java:10)\n";
    testing::PluginHarness harness;
    const JavaStackPlugin plugin;
    const PluginOutput out = harness.run(plugin, input);
    const std::string text = testing::only_text(out);
    // A $JEX line splits the header into the text before the class, the class, and the rest
    // starting at the colon. A $JST line splits a frame into package, class with method, and
    // location. The summary says 3 although one trace is left, because folded copies still count.
    EXPECT_EQ(text,
              "$JEX|Exception in thread \"main\" |$PK1.IllegalStateException|: boom\n"
              "$JST|$PK2|Foo.bar|(Foo.java:10)\n"
              "[DUPLICATE] Same exception occurred 3 times (first shown)\n"
              "[BLOCK SUMMARY] 3 exceptions: 3 IllegalStateException\n");
    EXPECT_EQ(out.plugin_name, "java_stack");
    const Dictionary dict = harness.manager->build_dictionary();
    // Two packages and no more: the simple name IllegalStateException stays in the text, so only
    // its package is stored, and the frame adds com.acme.
    ASSERT_EQ(dict.packages.size(), 2u);
    EXPECT_EQ(*dict.packages.find("$PK1"), "java.lang");
    EXPECT_EQ(*dict.packages.find("$PK2"), "com.acme");
    // Restoring does not undo the fold. The one remaining trace gets its original text back, while
    // the duplicate note and the summary stay as they are, so the result is shorter than the
    // input.
    EXPECT_EQ(plugin.decompress(text, dict), kHeader +
                                                 "\tat com.acme.Foo.bar(Foo.java:10)\n"
                                                 "[DUPLICATE] Same exception occurred 3 times (first shown)\n"
                                                 "[BLOCK SUMMARY] 3 exceptions: 3 IllegalStateException\n");
}

TEST(JavaStackPlugin, LinesWithoutTheirPartsStayAsWritten) {
    // Each of the first seven lines misses something a compact line needs: a header class of the
    // kept kind, a package, a location, the space after "Caused by:", the standard indentation
    // (twice), or an end right after the location. Indentation matters because restoring writes a
    // fixed one, so a line indented otherwise would come back changed. The eighth line is well
    // formed and does become $JCB.
    const std::string input =
        "Exception in thread \"main\" com.acme.Boom: x\n"
        "\tat Foo.bar(Foo.java:1)\n"
        "\tat com.acme.Foo.bar\n"
        "Caused by:x\n"
        "\tCaused by: java.io.IOException: disk full\n"
        "        at com.acme.Foo.bar(Foo.java:10)\n"
        "\tat com.acme.Foo.bar(Foo.java:10) | piped\n"
        "Caused by: java.io.IOException: disk full\n"
        // A trace repeated after them, folded, makes room for the count of every trace.
        "\n" +
        kHeader + frames(1, 3) + "\n" + kHeader + frames(1, 3) + "\n" + kHeader + frames(1, 3);
    testing::PluginHarness harness;
    harness.context.set_dict_manager(nullptr);
    // The summary counts lines that were not compacted as well: Boom once, IOException twice (the
    // indented cause and the plain one) and IllegalStateException three times, which makes 6.
    // "Caused by:x" adds nothing.
    EXPECT_EQ(testing::only_text(harness.run(JavaStackPlugin{}, input)),
              "Exception in thread \"main\" com.acme.Boom: x\n"
              "\tat Foo.bar(Foo.java:1)\n"
              "\tat com.acme.Foo.bar\n"
              "Caused by:x\n"
              "\tCaused by: java.io.IOException: disk full\n"
              "        at com.acme.Foo.bar(Foo.java:10)\n"
              "\tat com.acme.Foo.bar(Foo.java:10) | piped\n"
              "$JCB|java.io.IOException|: disk full\n"
              "$JEX|Exception in thread \"main\" |java.lang.IllegalStateException|: boom\n"
              "$JST|com.acme|Foo.f1|(Foo.java:1)\n"
              "$JST|com.acme|Foo.f2|(Foo.java:2)\n"
              "$JST|com.acme|Foo.f3|(Foo.java:3)\n"
              "[DUPLICATE] Same exception occurred 3 times (first shown)\n"
              "[BLOCK SUMMARY] 6 exceptions: 3 IllegalStateException, 2 IOException, 1 Boom\n");
}

TEST(JavaStackPlugin, RestoresCompactLinesWithTheirFixedIndentation) {
    Dictionary dict;
    dict.packages.insert_or_assign("$PK1", "java.io");
    const JavaStackPlugin plugin;
    // The compact form carries no indentation, so a cause returns at the line's start and a frame
    // behind one tab. "$JCB|x" has one field where two are needed and is kept, gaining the line
    // feed the input lacked.
    EXPECT_EQ(plugin.decompress("$JCB|$PK1.IOException|: disk full\n$JST|com.acme|Foo.bar|(Foo.java:10)\n$JCB|x", dict),
              "Caused by: java.io.IOException: disk full\n\tat com.acme.Foo.bar(Foo.java:10)\n$JCB|x\n");
    // A $JEX line needs three fields; a fourth and the carriage return are dropped. Lines with too
    // few fields, or with a longer marker such as $JEXY, are kept as text, whereas input with no
    // marker at all gives nullopt rather than a copy.
    const std::pair<std::string_view, std::optional<std::string>> cases[] = {
        {"$JEX|a |$PK1.X|: m|extra\r\n", "a java.io.X: m\n"},
        {"$JEX|a|b\n$JST|a|b\n$JEXY|a|b|c\n", "$JEX|a|b\n$JST|a|b\n$JEXY|a|b|c\n"},
        {"plain\r\n", std::nullopt},
    };
    for (const auto& [text, restored] : cases) EXPECT_EQ(plugin.decompress(text, dict), restored) << text;
}

TEST(DedupeSameStack, FoldsIdenticalTracesAtTheirClosingBlankLine) {
    const std::string trace = kHeader + frames(1, 2);
    // The blank lines that close the traces disappear from the output. In the second case both
    // traces share the header and first frame but differ in the second frame, so nothing is
    // folded: the whole trace is compared, not its opening.
    const std::pair<std::string, std::string> cases[] = {
        {trace + "\n" + trace + "\n" + trace + "\n",
         trace + "[DUPLICATE] Same exception occurred 3 times (first shown)\n"},
        {trace + "\n" + kHeader + frames(1, 1) + "\tat other.Place.x(P.java:1)\n\n",
         trace + kHeader + frames(1, 1) + "\tat other.Place.x(P.java:1)\n"},
        // A log line after the first trace stays after it.
        {trace + "\nINFO retrying\n" + trace + "\n", trace +
                                                         "INFO retrying\n"
                                                         "[DUPLICATE] Same exception occurred 2 times (first shown)\n"},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(dedupe_same_stack(input), expected) << input;
}

TEST(TruncateDeepStackJava, CutsEachTraceAtItsOwnTwentyFrames) {
    // The note reports the full number and the part left out: 25 frames less the 20 shown gives 5.
    // Exactly twenty frames are within the limit and get no note.
    EXPECT_EQ(java_stack::truncate_deep_stack(kHeader + frames(1, 25)),
              kHeader + frames(1, 20) + "[STACK] 25 frames (first 20 shown, 5 omitted)\n");
    const std::string twenty = kHeader + frames(1, 20);
    EXPECT_EQ(java_stack::truncate_deep_stack(twenty), twenty);
    // A cause line ends the count of the trace's own frames. The 10 before it are under the limit,
    // and the 30 after it are neither added to them nor cut.
    const std::string caused = kHeader + frames(1, 10) + "Caused by: java.io.IOException: x\n" + frames(1, 30);
    EXPECT_EQ(java_stack::truncate_deep_stack(caused), caused);
    const std::string suppressed = "\tSuppressed: java.io.IOException: close\n\t\tat com.acme.Db.close(Db.java:4)\n";
    // The note takes the place of the omitted frames, so it stands before the suppressed section,
    // which is kept in full.
    EXPECT_EQ(java_stack::truncate_deep_stack(kHeader + frames(1, 25) + suppressed),
              kHeader + frames(1, 20) + "[STACK] 25 frames (first 20 shown, 5 omitted)\n" + suppressed);
    const std::string other = "Exception in thread \"t2\" java.lang.NullPointerException\n";
    // The second header starts a new count, so its 22 frames lose 2, whatever the first trace
    // lost. The blank line between the traces survives the cut.
    EXPECT_EQ(java_stack::truncate_deep_stack(kHeader + frames(1, 25) + "\n" + other + frames(1, 22)),
              kHeader + frames(1, 20) + "[STACK] 25 frames (first 20 shown, 5 omitted)\n\n" + other + frames(1, 20) +
                  "[STACK] 22 frames (first 20 shown, 2 omitted)\n");
}

TEST(CompressSuppressedExceptions, KeepsTheFirstSectionEachDistinctExceptionAndCountsThemAll) {
    const std::string input = kHeader + frames(1, 1) + "\tSuppressed: java.io.IOException: a\n" + frames(2, 3, "\t\t") +
                              "\n\tSuppressed: java.io.IOException: b\n" + frames(4, 5, "\t\t") + "\t\t... 5 more\n\n" +
                              "\tSuppressed: java.io.IOException: c\n" + frames(6, 6, "\t\t") + "\n" +
                              "\tSuppressed: java.io.IOException: b\n" + frames(7, 7, "\t\t") + "\nafter\n";
    // The first section stays whole. Five lines go: frames 4 and 5 of b, frame 6 of c, and the
    // repeated b with its frame 7. The count of 4 includes the first section and the repeat. Lines
    // such as "... 5 more" and the blank lines are kept, which is why two blank lines stand before
    // "after".
    EXPECT_EQ(
        compress_suppressed_exceptions(input),
        kHeader + frames(1, 1) + "\tSuppressed: java.io.IOException: a\n" + frames(2, 3, "\t\t") + "\n" +
            "[SUPPRESSED] 4 exceptions (5 lines omitted)\n\tSuppressed: java.io.IOException: b\n\t\t... 5 more\n\n"
            "\tSuppressed: java.io.IOException: c\n\n\nafter\n");
}

// A section ends where its indented lines end: the cause printed after it at
// a lesser depth, and that cause's frames, are the enclosing trace's; a
// suppressed exception's own causes, printed at its depth, and one it
// suppressed, deeper, are its section's.
TEST(CompressSuppressedExceptions, ASectionEndsWhereItsIndentedLinesEnd) {
    const std::string first =
        "\tSuppressed: java.io.IOException: close failed\n" + frames(1, 1, "\t\t") + "\t\t... 2 more\n";
    const std::string second = "\tSuppressed: java.io.IOException: flush failed\n";
    const std::string root = "Caused by: java.lang.RuntimeException: root cause\n" + frames(8, 9) + "\t... 2 more\n";
    // In the second case the omitted lines are frames 3 to 6, which makes 4, and the nested
    // "reset" raises the count to 3; the "socket released" cause is kept but not counted as
    // suppressed. In the third case the last frame is indented deeply enough for a section, yet it
    // stays because the log line before it has already closed the section.
    const std::pair<std::string, std::string> cases[] = {
        {kHeader + frames(1, 2) + first + second + frames(3, 3, "\t\t") + "\t\t... 2 more\n" + root,
         kHeader + frames(1, 2) + first + "[SUPPRESSED] 2 exceptions (1 lines omitted)\n" + second +
             "\t\t... 2 more\n" + root},
        {kHeader + frames(1, 2) + first + second + frames(3, 3, "\t\t") +
             "\tCaused by: java.lang.IllegalStateException: socket released\n" + frames(4, 5, "\t\t") +
             "\t\tSuppressed: java.io.IOException: reset\n" + frames(6, 6, "\t\t\t") + root,
         kHeader + frames(1, 2) + first + "[SUPPRESSED] 3 exceptions (4 lines omitted)\n" + second +
             "\tCaused by: java.lang.IllegalStateException: socket released\n\t\tSuppressed: java.io.IOException: "
             "reset\n" +
             root},
        // The trace's own frames and a log line after a section stay.
        {kHeader + first + second + frames(3, 3, "\t\t") + frames(4, 4) + "INFO retrying\n" + frames(5, 5, "\t\t"),
         kHeader + first + "[SUPPRESSED] 2 exceptions (1 lines omitted)\n" + second + frames(4, 4) + "INFO retrying\n" +
             frames(5, 5, "\t\t")},
        // One suppressed exception, or sections whose frames stand no deeper than their line, leave nothing out.
        {kHeader + first + root, kHeader + first + root},
        {kHeader + first + second + frames(3, 3) + root, kHeader + first + second + frames(3, 3) + root},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(compress_suppressed_exceptions(input), expected) << input;
}

// A suppressed exception that repeats one before it, its own line and its
// causes alike, goes whole: its causes, their frames and their "... N more"
// with it, all counted. One alike in its line but not in its causes is
// another failure, and keeps its line over its causes.
TEST(CompressSuppressedExceptions, ARepeatedSectionGoesWholeWithItsCauses) {
    const std::string job = "\tSuppressed: java.lang.IllegalStateException: job failed\n";
    const std::string disk = "\tCaused by: java.io.IOException: disk full\n";
    // Six lines: the exception, two frames, the cause, its frame and the "... 2 more" line. One
    // whole repeat therefore omits 6 lines and two repeats omit 12.
    const std::string section = job + frames(1, 2, "\t\t") + disk + frames(3, 3, "\t\t") + "\t\t... 2 more\n";
    const std::string nested = "\t\tSuppressed: java.io.IOException: close failed\n" + frames(4, 4, "\t\t\t");
    const std::string root = "Caused by: java.lang.RuntimeException: retry budget spent\n\t... 1 more\n";
    const std::string flush = "\tSuppressed: java.io.IOException: flush failed\n" + frames(6, 6, "\t\t");
    // The third case adds up both ways of leaving out. The first section with its nested one comes
    // after flush, so it loses its 4 frames; its repeat goes whole with 6 + 2 lines, giving 12.
    // The exceptions are flush, two sections and two nested ones, so 5.
    const std::pair<std::string, std::string> cases[] = {
        {kHeader + frames(1, 1) + section + section,
         kHeader + frames(1, 1) + section + "[SUPPRESSED] 2 exceptions (6 lines omitted)\n"},
        {kHeader + frames(1, 1) + section + section + section + root,
         kHeader + frames(1, 1) + section + "[SUPPRESSED] 3 exceptions (12 lines omitted)\n" + root},
        // A suppressed exception held by a repeated one goes with it.
        {kHeader + flush + section + nested + section + nested + root,
         kHeader + flush + "[SUPPRESSED] 5 exceptions (12 lines omitted)\n" + job + disk + "\t\t... 2 more\n" +
             "\t\tSuppressed: java.io.IOException: close failed\n" + root},
        {kHeader + section + job + frames(5, 5, "\t\t") + "\tCaused by: java.io.IOException: permission denied\n" +
             "\t\t... 2 more\n",
         kHeader + section + "[SUPPRESSED] 2 exceptions (1 lines omitted)\n" + job +
             "\tCaused by: java.io.IOException: permission denied\n\t\t... 2 more\n"},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(compress_suppressed_exceptions(input), expected) << input;
}

TEST(ExtractExceptionSummary, CountsHeaderClassesInFirstAppearanceOrderOnTies) {
    const std::string input = "Exception in thread \"a\" java.lang.NullPointerException\n" + kHeader +
                              "Exception in thread \"main\" com.acme.Boom: x\n" + "Caused by: java.io.IOException\n" +
                              kHeader + "Exception in thread \"b\" java.util.ConcurrentModificationException\n";
    // The first argument is the text the summary is appended to, the second the text whose
    // exceptions are counted; they differ once a fold has removed traces. Higher counts come
    // first, and the four classes counted once keep the order in which they appear.
    EXPECT_EQ(extract_exception_summary(input, input),
              input +
                  "[BLOCK SUMMARY] 6 exceptions: 2 IllegalStateException, 1 NullPointerException, 1 Boom, "
                  "1 IOException, 1 ConcurrentModificationException\n");
    // Without any exception no summary line is added, not even one saying zero.
    EXPECT_EQ(extract_exception_summary("no traces\n", "no traces\n"), "no traces\n");
    // The traces a fold left out still count.
    EXPECT_EQ(extract_exception_summary(kHeader + "[DUPLICATE] Same exception occurred 2 times (first shown)\n",
                                        kHeader + kHeader),
              kHeader +
                  "[DUPLICATE] Same exception occurred 2 times (first shown)\n"
                  "[BLOCK SUMMARY] 2 exceptions: 2 IllegalStateException\n");
}

// A trace's causes and suppressed exceptions, at any indentation, are each
// an exception of its chain and each counted.
TEST(ExtractExceptionSummary, CountsEachCauseAndSuppressedException) {
    // The total of 5 is the header, two causes, the suppressed exception and the cause inside it.
    // IllegalStateException reaches 2 because the header and the suppressed line name the same
    // class. "not a class" follows a cause's prefix but is no class name, so it is skipped.
    const std::string input =
        kHeader + frames(1, 1) + "Caused by: java.io.IOException: disk\n" + frames(2, 2) +
        "\tSuppressed: java.lang.IllegalStateException: close\n\t\tat com.acme.Foo.g(Foo.java:3)\n" +
        "\t\tCaused by: com.acme.CloseFailed\n" + "Caused by: java.net.SocketException: reset\n" + frames(4, 4) +
        "Caused by: not a class\n";
    EXPECT_EQ(extract_exception_summary(input, input),
              input +
                  "[BLOCK SUMMARY] 5 exceptions: 2 IllegalStateException, 1 IOException, 1 CloseFailed, "
                  "1 SocketException\n");
}

// A trace printed without "Exception in thread" (printStackTrace, a logger)
// opens at its exception's class line when frames follow it, and is counted,
// folded and cut like any other.
const std::string kPrinted = "java.lang.NumberFormatException: For input string: \"12x\"\n";

TEST(ExtractExceptionSummary, CountsEveryTraceWhateverOpensIt) {
    // The second case shows that the count goes before the order of appearance: CartEmpty comes
    // first in the text but last in the summary. In the last case one class line is followed by a
    // log line and the other is indented by two spaces, so only the header's exception counts.
    const std::pair<std::string, std::string> cases[] = {
        {kHeader + frames(1, 2) + kPrinted + frames(3, 4),
         "[BLOCK SUMMARY] 2 exceptions: 1 IllegalStateException, 1 NumberFormatException\n"},
        {"com.acme.cart.CartEmpty: no items\n" + frames(1, 1) + kPrinted + frames(1, 1) + kPrinted + frames(1, 1),
         "[BLOCK SUMMARY] 3 exceptions: 2 NumberFormatException, 1 CartEmpty\n"},
        {"com.acme.Boom\n" + frames(1, 1), "[BLOCK SUMMARY] 1 exceptions: 1 Boom\n"},
        // A class line without frames after it, or not at a line's start, opens no trace.
        {kHeader + frames(1, 1) + kPrinted + "INFO retrying\n  " + kPrinted + frames(1, 1),
         "[BLOCK SUMMARY] 1 exceptions: 1 IllegalStateException\n"},
    };
    for (const auto& [input, summary] : cases) {
        EXPECT_EQ(extract_exception_summary(input, input), input + summary) << input;
    }
}

// A trace ends where its lines end: the line after its frames that is none
// of its own (the next command line) is the next text's, never folded into
// a repeat of the trace; before its first frame, its message may run on.
TEST(DedupeSameStack, ATraceEndsAtTheFirstLineAfterItsFramesThatIsNotItsOwn) {
    const std::string run = "$ java -jar app.jar\n";
    const std::string trace = kHeader + frames(1, 2) + "\tSuppressed: java.io.IOException: close\n" +
                              frames(3, 3, "\t\t") + "Caused by: java.io.IOException: disk\nfull\n" + frames(4, 4) +
                              "\t... 1 more\n";
    // The duplicate note stands where the first repeat was, and later repeats leave nothing
    // behind, so the lines between the traces keep their order. The count of 3 is known only after
    // the last trace, although the note stands before the lines that follow the first repeat.
    const std::pair<std::string, std::string> cases[] = {
        {run + trace + run + trace + run + trace,
         run + trace + run + "[DUPLICATE] Same exception occurred 3 times (first shown)\n" + run},
        {trace + "INFO retrying\n" + trace + "INFO retrying\n" + trace + "\n",
         trace + "INFO retrying\n[DUPLICATE] Same exception occurred 3 times (first shown)\nINFO retrying\n"},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(dedupe_same_stack(input), expected) << input;
}

// A trace's frames are one run after its message: frames of another tool
// after a line that ends the run are not cut as the trace's.
TEST(TruncateDeepStackJava, ATracesFramesEndWhereTheirRunEnds) {
    std::string node = "TypeError: Cannot read properties of undefined (reading 'port')\n";
    for (int i = 1; i <= 22; ++i)
        node += "    at f" + std::to_string(i) + " (/app/server.js:" + std::to_string(i) + ":5)\n";
    // Together there are 3 + 22 = 25 lines starting with "at", enough for a cut if they were taken
    // as one run. The TypeError line separates them, so the text must come back unchanged.
    const std::string input = kHeader + frames(1, 3) + node;
    EXPECT_EQ(java_stack::truncate_deep_stack(input), input);
    // Message lines before the first frame, indented or not, do not end the trace: the 22 frames
    // after them are still its own and are cut to 20.
    const std::string message = kHeader + "Expected: 30\n     but: was 29\n" + frames(1, 22);
    EXPECT_EQ(java_stack::truncate_deep_stack(message), kHeader + "Expected: 30\n     but: was 29\n" + frames(1, 20) +
                                                            "[STACK] 22 frames (first 20 shown, 2 omitted)\n");
}

TEST(DedupeSameStack, FoldsAndCutsAPrintedTraceLikeAnUncaughtOne) {
    const std::string printed = kPrinted + frames(1, 2);
    EXPECT_EQ(dedupe_same_stack(printed + "\n" + printed + "\n"),
              printed + "[DUPLICATE] Same exception occurred 2 times (first shown)\n");
    // The printed class line opens a trace of its own, so the note says 22 frames and not 25, and
    // the three frames before it are untouched.
    EXPECT_EQ(java_stack::truncate_deep_stack(kHeader + frames(1, 3) + kPrinted + frames(1, 22)),
              kHeader + frames(1, 3) + kPrinted + frames(1, 20) + "[STACK] 22 frames (first 20 shown, 2 omitted)\n");
}

TEST(JavaStackPlugin, ProcessMakesTimestampsRelativeBeforeReadingTheLine) {
    // The stamp stands before the header text, so it ends up in the first $JEX field, already
    // rewritten as T+0ms. Both copies carry the same stamp and still fold into one.
    const std::string trace = "[2024-01-01T10:00:00Z] " + kHeader + "\tat com.acme.Foo.bar(Foo.java:10)\n";
    const std::string input = trace + "\n" + trace + "\n";
    testing::PluginHarness harness;
    harness.context.set_dict_manager(nullptr);
    TimestampConverter converter;
    SliceInput slice;
    slice.text_storage = input;
    const auto out = JavaStackPlugin{}.process(slice, harness.context, harness.scratch, harness.arena, converter);
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(testing::only_text(*out),
              "$JEX|[T+0ms] Exception in thread \"main\" |java.lang.IllegalStateException|: boom\n"
              "$JST|com.acme|Foo.bar|(Foo.java:10)\n"
              "[DUPLICATE] Same exception occurred 2 times (first shown)\n"
              "[BLOCK SUMMARY] 2 exceptions: 2 IllegalStateException\n");
}

TEST(JavaStackPlugin, ConfigureTakesOnlyItsOwnByte) {
    JavaStackPlugin plugin;
    // A value of another type is refused with a message and leaves the setting at its initial 0;
    // nullopt means the value was accepted and stored.
    EXPECT_EQ(plugin.configure(std::any(std::string("x"))), "Invalid config type");
    EXPECT_EQ(plugin.config().value, 0);
    EXPECT_EQ(plugin.configure(std::any(JavaStackConfig{7})), std::nullopt);
    EXPECT_EQ(plugin.config().value, 7);
}

}  // namespace
}  // namespace zantibrel
