/*
 * Checks that Node error lines and stack frames shrink to lines opening with "$ND|" and come back
 * exactly. Two layers are covered: the functions for single lines, which compact, restore or
 * recognise, and the plugin, which applies them to a whole slice and puts directories behind
 * placeholders. Recognising is wider than compacting: lines in the style of node's test runner
 * count for detection, though the parsers may not read them. Restoring a shortened path needs the
 * dictionary of the harness that ran the plugin.
 */
#include "plugins/node_error_plugin/node_error_plugin.hpp"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "base/utils/regex.hpp"
#include "base/utils/unicode_pattern.hpp"
#include "plugin_harness.hpp"
#include "plugins/node_error_plugin/parser.hpp"

namespace zantibrel {
namespace {

Detection detect_text(const Plugin& plugin, std::string_view text) {
    SliceInput slice;
    slice.text_storage = text;
    return plugin.detect(slice);
}

// Each copy ends with LF, the last one too, so results can be joined and their counts simply add
// up: 4 and 6 give ten lines.
std::string repeat_lines(std::string_view line, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += std::string(line) + "\n";
    return out;
}

TEST(NodeErrorPlugin, FramesBecomeCompactLinesWithTheirDirectoryAsPlaceholderAndComeBack) {
    const std::string input =
        "    at main (/home/user/project/src/index.js:10:5)\n"
        "    at run (/home/user/project/src/index.js:20:3)\n";
    testing::PluginHarness harness;
    const NodeErrorPlugin plugin;
    const PluginOutput out = harness.run(plugin, input);
    const std::string text = testing::only_text(out);
    // The fields are the indentation as a number of spaces, the function, the file, the line and
    // the column. Both frames lie in one directory and share the token $P1, so the path is stored
    // once.
    EXPECT_EQ(text, "$ND|FL|4|main|$P1/index.js|10|5\n$ND|FL|4|run|$P1/index.js|20|3\n");
    EXPECT_EQ(harness.manager->path_for_token("$P1"), "/home/user/project/src");
    EXPECT_EQ(out.plugin_name, "node_error");
    EXPECT_EQ(plugin.decompress(text, harness.manager->build_dictionary()), input);
}

TEST(NodeErrorPlugin, LinesCompactAndRestoreExactly) {
    // Indentation is written as a number for four spaces, but in quotes for two spaces, a tab or
    // none, so that it comes back exactly. A "|" in a message does no harm, because the message is
    // the last field and runs to the end. A frame without a position simply has two fields fewer.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"TypeError: Cannot read properties of undefined (reading 'x')",
         "$ND|EX|TypeError|Cannot read properties of undefined (reading 'x')"},
        {"MyLibException: a | b", "$ND|EX|MyLibException|a | b"},
        {"  at Array.map (<anonymous>)", "$ND|FL|\"  \"|Array.map|<anonymous>"},
        {"\tat f (x.js:1:2)", "$ND|FL|\"\t\"|f|x.js|1|2"},
        {"at f (x.js)", "$ND|FL|\"\"|f|x.js"},
    };
    const PluginContext no_dictionary(nullptr);
    const Dictionary empty;
    for (const auto& [line, compact] : cases) {
        EXPECT_EQ(compact_node_line(line, no_dictionary), std::optional<std::string>(compact)) << line;
        EXPECT_EQ(restore_node_line(compact, empty), std::optional<std::string>(line)) << compact;
    }
}

TEST(NodeErrorPlugin, OtherLinesAreNoNodeLines) {
    const PluginContext no_dictionary(nullptr);
    // A bare "Error" is refused because the class name needs a capital letter before its Error or
    // Exception ending. The next two fail for a missing function with parentheses and for the
    // colon in "C:", since a file name may hold none.
    for (const std::string_view line : {
             "Error: ENOENT: no such file or directory",
             "typeError: lower case class",
             "    at /app/index.js:10:5",
             "    at f (C:\\app\\index.js:1:2)",
             // A "|" in the function would shift the fields: the line stays.
             "    at a|b (x.js:1:2)",
         }) {
        EXPECT_EQ(compact_node_line(line, no_dictionary), std::nullopt) << line;
    }
}

TEST(NodeErrorPlugin, LineTestsTakeWhatTheParsersReadAndNodesReportLines) {
    struct Case {
        std::string_view line;
        bool error;
        bool frame;
    };
    // A position needs both numbers, so "x.js:1" is no frame, and neither is a line with two
    // spaces after "at". The later rows add what the test runner writes: a bracketed code after
    // the class, "async " before the function and "node:" before the file.
    const Case cases[] = {
        {"TypeError: x", true, false},
        {"MyLibException: a | b", true, false},
        {"Error: ENOENT", false, false},
        {"typeError: lower case class", false, false},
        {"x TypeError: y", false, false},
        {"  at Array.map (<anonymous>)", false, true},
        {"\tat f (x.js:1:2)", false, true},
        {"at f (x.js)", false, true},
        {"    at /app/index.js:10:5", false, false},
        {"at f (x.js:1)", false, false},
        {"at  f (x.js)", false, false},
        {"", false, false},
        {"plain", false, false},
        // As node's test runner reports them.
        {"  RangeError [Error]: unknown discount code: TENOFF", true, false},
        {"  AssertionError [ERR_ASSERTION]: Expected values to be strictly equal:", true, false},
        {"  Error: discount service refused the connection", false, false},
        {"      at Test.run (node:internal/test_runner/test:796:25)", false, true},
        {"      at async Test.processPendingSubtests (node:internal/test_runner/test:526:7)", false, true},
        {"      at f (node:internal/x:1)", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(is_reported_node_error_line(c.line), c.error) << c.line;
        EXPECT_EQ(is_reported_node_frame_line(c.line), c.frame) << c.line;
        // Every line the parsers read counts.
        EXPECT_TRUE(c.error || !parse_node_error_line(c.line)) << c.line;
        EXPECT_TRUE(c.frame || !parse_node_frame_line(c.line)) << c.line;
    }
}

// Lines of the patterns' pieces, white space of other scripts, Java frames
// and prose: the byte tests before the patterns refuse no line a pattern
// takes, and the parsers read what their pattern alone reads.
TEST(NodeErrorPlugin, LineTestsAgreeWithTheirPatternsAlone) {
    // These two are the wide patterns, with the bracketed code, "async " and "node:" optional. The
    // third below has none of these, so "at async f (x.js)" matches the second but not the third.
    const Regex reported_error(unicode_pattern("^\\s*[A-Z]\\w*(?:Error|Exception)(?: \\[[^\\]]*\\])?: "));
    const Regex reported_frame(unicode_pattern("^\\s*at (?:async )?[^\\s]+ \\((?:node:)?[^:]+(?::\\d+:\\d+)?\\)$"));
    const Regex frame(
        unicode_pattern("^\\s*at (?P<func>[^\\s]+) \\((?P<file>[^:]+)(?::(?P<line>\\d+):(?P<col>\\d+))?\\)$"));
    // Each line is one choice from every slot in turn, so that most lines
    // come near a pattern and many are taken by one.
    const std::vector<std::vector<std::string_view>> slots = {
        {"", " ", "\t", "\u3000", "\u00a0", "x "},
        {"", "at ", "at", "At ", "Type", "a"},
        {"", "async ", "Error", "Exception", "é"},
        {"", "f", "Test.run", "com.x.Y.z", " "},
        {"", " (", "(", ": ", " [E]: ", ":"},
        {"", "node:", "x.js", "Error"},
        {"", ":1:2", ":1", "x"},
        {"", ")", ") ", ")\r", "): "},
    };
    // The fixed seed makes a failure repeatable with the same standard library. Another library
    // may draw other lines, since the distribution's method is left to it.
    std::mt19937 random(5);
    // The slots allow 432,000 different lines, so the rounds are a sample of them and not a full
    // run.
    for (int round = 0; round < 20000; ++round) {
        std::string line;
        for (const auto& choices : slots) {
            line += choices[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(random)];
        }
        EXPECT_EQ(is_reported_node_error_line(line), reported_error.is_match(line)) << line;
        EXPECT_EQ(is_reported_node_frame_line(line), reported_frame.is_match(line)) << line;
        EXPECT_EQ(parse_node_frame_line(line).has_value(), frame.is_match(line)) << line;
    }
}

TEST(NodeErrorPlugin, DetectCountsErrorAndFrameLines) {
    const NodeErrorPlugin plugin;
    const std::string frame = "    at f (/a.js:1:2)";
    // The bar lies between three and four frames in ten: 0.3 is refused and 0.4 taken. An error
    // line alone scores 1.0, more than one followed by its frame at 0.8. Empty text scores 0
    // instead of dividing by no lines.
    const std::pair<std::string, Detection> cases[] = {
        {"TypeError: x\n" + frame + "\n", {true, 0.8f}},
        {"TypeError: x\n", {true, 1.0f}},
        {repeat_lines(frame, 4) + repeat_lines("plain", 6), {true, 0.4f}},
        {repeat_lines(frame, 3) + repeat_lines("plain", 7), {false, 0.3f}},
        {"  RangeError [Error]: x\n      at Test.run (node:internal/test_runner/test:796:25)\n", {true, 0.8f}},
        {repeat_lines("      at async f (node:internal/a:1:2)", 2) + repeat_lines("plain", 2), {true, 0.5f}},
        {"", {false, 0.0f}},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(detect_text(plugin, text), expected) << text;
}

TEST(NodeErrorPlugin, RestoreRewritesMarkedLinesAndEndsEveryLineWithLf) {
    const NodeErrorPlugin plugin;
    const Dictionary empty;
    // A marked line with too few fields stays as it is, and a line number without a column is
    // dropped. The fourth case restores nothing, yet still gives a text with CR LF turned to LF:
    // the marker's presence decides. Without one there is no result at all.
    const std::pair<std::string_view, std::optional<std::string>> cases[] = {
        {"$ND|EX|TypeError|Cannot read properties of undefined (reading 'x')\n"
         "$ND|FL|\"  \"|Array.map|<anonymous>\n$ND|EX|TypeError",
         "TypeError: Cannot read properties of undefined (reading 'x')\n  at Array.map (<anonymous>)\n"
         "$ND|EX|TypeError\n"},
        {"$ND|FL|4|f|file.js", "    at f (file.js)\n"},
        {"$ND|FL|4|f|file.js|7", "    at f (file.js)\n"},
        {"$ND|FL|4|f\r\nplain", "$ND|FL|4|f\nplain\n"},
        {"plain\r\n", std::nullopt},
        {"plain", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(plugin.decompress(text, empty), expected) << text;
}

// The restore is handed only lines that open with the marker, so no other
// line may be rewritten.
TEST(NodeErrorPlugin, OnlyLinesOpeningWithTheMarkerAreRestored) {
    const Dictionary empty;
    for (const std::string_view line :
         {" $ND|EX|TypeError|m", "x$ND|FL|4|f|file.js", "ND|EX|TypeError|m", "TypeError: m", "    at f (file.js)"}) {
        EXPECT_EQ(restore_node_line(line, empty), std::nullopt) << line;
    }
    // The same fields as in the first refused line, now without the space before them, so it is
    // the opening alone that made the difference.
    EXPECT_EQ(restore_node_line("$ND|EX|TypeError|m", empty), std::optional<std::string>("TypeError: m"));
}

TEST(NodeErrorPlugin, UnrecognisedSliceComesBackUnchanged) {
    testing::PluginHarness harness;
    const NodeErrorPlugin plugin;
    // "at all" opens like a frame but has no parentheses. The text also gains no LF at its end,
    // unlike a restored one.
    EXPECT_EQ(testing::only_text(harness.run(plugin, "no frames here\nat all")), "no frames here\nat all");
}

TEST(NodeErrorPlugin, ConfigureTakesNameAndPriorityFromAPluginConfigOnly) {
    NodeErrorPlugin plugin;
    // The refused value leaves the name untouched; a PluginConfig then replaces name and priority
    // together.
    EXPECT_EQ(plugin.configure(std::any(42)), std::optional<std::string>("Invalid config type"));
    EXPECT_EQ(plugin.name(), "node_error");
    EXPECT_EQ(plugin.configure(std::any(PluginConfig{"custom", 7})), std::nullopt);
    EXPECT_EQ(plugin.name(), "custom");
    EXPECT_EQ(plugin.priority(), 7);
}

}  // namespace
}  // namespace zantibrel
