#include "plugins/yaml_plugin/yaml_plugin.hpp"

#include <gtest/gtest.h>

#include <random>

#include "base/utils/regex.hpp"
#include "base/utils/thread_stop_check.hpp"
#include "counting_stop.hpp"
#include "base/utils/unicode_pattern.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugin_harness.hpp"
#include "plugins/yaml_plugin/look_alikes.hpp"

namespace zantibrel {
namespace {

using testing::only_text;
using testing::PluginHarness;

Detection detect(std::string_view text) { return testing::detect_in(YamlPlugin{}, text); }

std::string repeated(std::string_view piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// A list of lists: each level repeats the one below nine times.
std::string alias_bomb() {
    return "a: &a [x, x, x, x, x, x, x, x, x]\n"
           "b: &b [*a, *a, *a, *a, *a, *a, *a, *a, *a]\n"
           "c: &c [*b, *b, *b, *b, *b, *b, *b, *b, *b]\n"
           "d: &d [*c, *c, *c, *c, *c, *c, *c, *c, *c]\n"
           "e: [*d, *d, *d, *d, *d, *d, *d, *d, *d]\n";
}

// The key lines as a pattern, the reference the byte scan must agree with:
// four copies of a line are YAML lines exactly when the line is one.
TEST(YamlPlugin, YamlLinesAgreeWithTheKeyLinePattern) {
    const Regex key_line(unicode_pattern("^[a-zA-Z0-9_-]+\\s*:"));
    const std::vector<std::string> pieces = {
        "a", "Z", "9", "_", "-", ":", " ", "\t", "\xC2\xA0", "\xE3\x80\x80", "\xC3\xA9", ".", "\xC2\x85", "\v"};
    std::mt19937 random(9);
    for (int round = 0; round < 20000; ++round) {
        std::string line;
        for (std::size_t i = random() % 7; i > 0; --i) line += pieces[random() % pieces.size()];
        const std::string_view content = trim_start_unicode_space(line);
        const bool expected = content.starts_with('-') || key_line.is_match(content);
        EXPECT_EQ(has_yaml_lines(repeated(line + "\n", 4)), expected) << line;
    }
}

// The log-line patterns, the reference the byte scans before them must agree
// with: four copies of a line read as log lines exactly when the patterns
// take the line.
TEST(YamlPlugin, LogLinesAgreeWithTheLogLinePatterns) {
    const Regex start(unicode_pattern(
        "^(?:\\d{9,}|\\d{4}[-./]\\d{2}[-./]\\d{2}|\\d{1,2}:\\d{2}:\\d{2}|[A-Z][a-z]{2} +\\d{1,2} \\d{2}:\\d{2})"
        "[\\sT,.:-].*\\s.*\\p{L}\\p{L}"));
    const Regex level(
        unicode_pattern("\\s(?:TRACE|DEBUG|INFO|NOTICE|WARN|WARNING|ERROR|SEVERE|FATAL|CRITICAL)\\s+\\S"));
    const auto expect_as_patterns = [&](const std::string& line) {
        std::string_view content = trim_start_unicode_space(line);
        if (content.starts_with("- ")) content = trim_start_unicode_space(content.substr(2));
        const bool opens = !content.empty() && ((content.front() >= '0' && content.front() <= '9') ||
                                                (content.front() >= 'A' && content.front() <= 'Z'));
        const bool expected =
            !trim_unicode_space(line).empty() && ((opens && start.is_match(content)) || level.is_match(content));
        EXPECT_EQ(reads_as_log_lines(repeated(line + "\n", 4)), expected) << line;
    };
    // Each opening the start pattern takes, a digit of another script in
    // place of an ASCII one, and openings near them.
    for (const char* line :
         {"2005-06-07 started ok", "2005.06.07 started ok", "2005/06/07 started ok", "1\xD9\xA3:04:05 started ok",
          "123456789 started ok", "12345678 started ok", "3:04:05 started ok", "12:34:56 started ok",
          "123:45:67 started ok", "Jun  3 15:42 started ok", "Jun \xD9\xA3 15:42 started ok", "Say what it means",
          "1   author@ | int limit = 5;", "- 2005-06-07 started ok"}) {
        expect_as_patterns(line);
    }
    const std::vector<std::string> pieces = {"INFO", "WARN", "ERROR", "Jun", "Ju",       "2005",         "06",
                                             "-",    ":",    " ",     "\t",  "\xC2\xA0", "\xE3\x80\x80", "\xC2\x85",
                                             "ab",   "x",    "- ",    "1",   "IN"};
    std::mt19937 random(11);
    for (int round = 0; round < 20000; ++round) {
        std::string line;
        for (std::size_t i = random() % 8; i > 0; --i) line += pieces[random() % pieces.size()];
        expect_as_patterns(line);
    }
    // Openings of every length of digits, separators and month words (a
    // digit of another script among them) before a message the start
    // pattern takes.
    const std::vector<std::string> openings = {"1", "12", "2005",    "123456789", "06",     "-",        ".",
                                               "/", ":",  "T",       " ",         "Jun",    "Ju",       "n",
                                               "x", "\t", "3:04:05", " 15:42",    "-06-07", "\xD9\xA3", "\xC2\xA0"};
    int taken = 0;
    for (int round = 0; round < 40000; ++round) {
        std::string line;
        for (std::size_t i = random() % 7; i > 0; --i) line += openings[random() % openings.size()];
        line += random() % 2 == 0 ? " started ok" : "x";
        expect_as_patterns(line);
        taken += reads_as_log_lines(repeated(line + "\n", 4)) ? 1 : 0;
    }
    // The draw reaches lines the start pattern takes often enough to compare.
    EXPECT_GT(taken, 200) << taken;
}

TEST(YamlPlugin, DetectNeedsFourYamlLinesAndADocumentItMayRewrite) {
    const std::pair<std::string, bool> cases[] = {
        {"name: app\nversion: 2\nitems:\n  - one\n  - two\n", true},
        {"INFO: started\nWARN: slow disk\nERROR: failed\nDEBUG: done\n", true},
        {"a: 1\nb: 2\nc: 3\n" + repeated("plain words\n", 17), false},
        {"a: 1\nb: 2\nc: 3\nd: [1, 2\n", false},
        {"INFO: a\nINFO: b\nWARN: c\nINFO: d\n", false},
        {"a: 1\nb: 2\nc: 3\n$M1: 4\n", false},
        {"-- start\n-- step one\n-- step two\n-- done\n", false},
        {"a: 1\nb: 2\nc: 3\nd: " + repeated("[", 130) + repeated("]", 130) + "\n", false},
        {"a: 1\nb: 2\nc: 3\nd: " + repeated("[", 100) + repeated("]", 100) + "\n", true},
        {alias_bomb(), false},
        // Only a text that is one document: a rewrite of the first would drop the rest.
        {"---\na: 1\nb: 2\nc: 3\nd: 4\n...\n", true},
        {"a: 1\nb: 2\nc: 3\nd: 4\n---\ne: error here\n", false},
        {"  a: 'x'\n  b: 'y'\n  c: 'z'\n  d: 'w'\nERROR: disk failed\n", false},
    };
    for (const auto& [text, matched] : cases) EXPECT_EQ(detect(text), (Detection{matched, 0.85f})) << text;
}

// The reader asks the stop check as it reads, a few kilobytes at a time:
// a stop wanted midway through a document ends the read, and asking
// changes nothing read.
TEST(YamlPlugin, AStopAskedWhileTheReaderReadsEndsTheRead) {
    std::string document;
    for (int i = 0; i < 5000; ++i)
        document += "key" + std::to_string(i) + ": a value of some length " + std::to_string(i) + "\n";
    testing::CountingStop never(0);
    {
        const ScopedStopCheck asked(&never);
        const std::optional<YAML::Node> read = read_yaml_document(document);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->size(), 5000u);
    }
    // Twice through the text: the watch over its events, then the reading.
    EXPECT_GE(never.questions(), static_cast<int>(2 * document.size() / 4096));
    testing::CountingStop stop(never.questions() / 2);
    const ScopedStopCheck asked(&stop);
    EXPECT_THROW(static_cast<void>(read_yaml_document(document)), CallStopped);
}

TEST(YamlPlugin, DetectLeavesOtherTextThatParsesAsYaml) {
    const std::string many_nodes = "items:\n" + repeated("  - a\n", 20001);
    const std::string many_bytes = "a: 1\nb: 2\nc: 3\nd: " + std::string(256 * 1024, 'v') + "\n";
    const std::pair<std::string, bool> cases[] = {
        // Log lines: an epoch, a date or a clock time opens them, or a level
        // word stands as a column.
        {repeated("- 1117838570 2005.06.03 R02-M1-N0-C:J12-U11 RAS KERNEL INFO cache parity corrected\n", 4), false},
        {repeated("- 2026-12-13T10:00:00 worker started\n", 4), false},
        {repeated("- 10:00:01 worker started\n", 4), false},
        {repeated("- Jun  3 15:42:50 node sshd started\n", 4), false},
        {repeated("- worker-7 WARN queue is deep\n", 4), false},
        {repeated("- 1117838\n", 4), true},
        {"holidays:\n  - 2024-01-01\n  - 2024-12-25\n  - 2024-12-26\n", true},
        {repeated("- 2001-12-14 21:59:43.10 -5\n", 4), true},
        {repeated("- 1117838570\n", 4), true},
        // Tool records: version-control log entries and numbered rows.
        {"changeset:   4:24f0f6ee512b\nuser:        bob\ndate:        Thu Jan 01 00:00:04 1970 +0000\n"
         "summary:     fix\n",
         false},
        {"revno: 3\ncommitter: bob\nbranch nick: trunk\ntimestamp: Sun 2026-12-13 10:00:00 +0000\n", false},
        {"1:    alice   #1 | a\n2:    alice   #1 | b\n3:    bob   #2 | c\n4:    bob   #2 | d\n", false},
        {"200: ok\n404: missing\n500: broken\n503: busy\n", true},
        // Prose: a sentence as a key, a plain value wrapped over lines.
        {"thread 'tests::a' panicked at src/lib.rs:17:9:\nassertion: failed\nleft: 99\nright: 100\n", false},
        {"failures:\n    tests::a\n    tests::b\nerror: test failed\nresult: FAILED\n", false},
        {"a: |\n  line one\n  line two\nb: 1\nc: 2\nd: 3\n", true},
        {"name: café\nsummary: résumé über\nvalue: naïve plain words\nmore: x\n", true},
        {"a: 1  # the first\n\n# a note\nb: 2\nc: 3\nd: 4\n", true},
        // Past the reading budget the slice is left as it is.
        {many_nodes, false},
        {"items:\n" + repeated("  - a\n", 19000), true},
        {many_bytes, false},
    };
    for (const auto& [text, matched] : cases) {
        EXPECT_EQ(detect(text), (Detection{matched, 0.85f})) << text.substr(0, 200);
    }
}

TEST(YamlPlugin, CompactionKeepsValuesThatHoldAnError) {
    std::string items = "items:\n";
    for (int i = 0; i < 55; ++i) items += i == 52 ? "  -    job failed\n" : "  -    item\n";
    std::string kept = "items:\n";
    for (int i = 0; i < 50; ++i) kept += "  - item\n";
    kept += "  - job failed\n  - ... 4 more elements truncated ...\n";

    std::string nested;
    std::string nested_out;
    for (int level = 0; level < 20; ++level) {
        nested += std::string(2 * static_cast<std::size_t>(level), ' ') + "k:\n";
        nested_out += std::string(2 * static_cast<std::size_t>(level), ' ') + "k:\n";
    }
    // The values of the mapping at depth 20 lie past the depth limit.
    nested += std::string(40, ' ') + "note: PANIC in the worker\n" + std::string(40, ' ') +
              "other: a quiet value, written at length so the notice is shorter\n";
    nested_out +=
        std::string(40, ' ') + "note: PANIC in the worker\n" + std::string(40, ' ') + "other: ...depth limit...\n";

    const std::pair<std::string, std::string> cases[] = {
        {items, "$YAML|\n" + kept},
        {nested, "$YAML|\n" + nested_out},
    };
    for (const auto& [text, expected] : cases) {
        PluginHarness harness;
        EXPECT_EQ(only_text(harness.run(YamlPlugin{}, text)), expected) << text;
    }
}

TEST(YamlPlugin, CompressLimitsSequencesAndDepthAndKeepsMemberOrder) {
    std::string items = "items:\n";
    for (int i = 0; i < 120; ++i) items += "  - item\n";
    std::string kept = "items:\n";
    for (int i = 0; i < 50; ++i) kept += "  - item\n";
    kept += "  - ... 70 more elements truncated ...\n";

    std::string nested;
    std::string nested_out;
    for (int level = 0; level < 25; ++level) {
        nested += std::string(2 * static_cast<std::size_t>(level), ' ') + "k:\n";
        if (level < 20) nested_out += std::string(2 * static_cast<std::size_t>(level), ' ') + "k:\n";
    }
    nested += std::string(50, ' ') + "leaf: 1\n";
    nested_out += std::string(40, ' ') + "k: ...depth limit...\n";

    const std::pair<std::string, std::string> cases[] = {
        {items, "$YAML|\n" + kept},
        {nested, "$YAML|\n" + nested_out},
        {"b:      1\na:      2\nc:      3\nd:      4\n", "$YAML|\nb: 1\na: 2\nc: 3\nd: 4\n"},
        {"a: 1\nb: 2\nc: 3\nd: 4\n", "a: 1\nb: 2\nc: 3\nd: 4\n"},
        {"a: 1\nb: 2\nc: 3\nd: [1, 2\n", "a: 1\nb: 2\nc: 3\nd: [1, 2\n"},
        {alias_bomb(), alias_bomb()},
    };
    for (const auto& [text, expected] : cases) {
        PluginHarness harness;
        EXPECT_EQ(only_text(harness.run(YamlPlugin{}, text)), expected) << text;
    }
}

TEST(YamlPlugin, LongKeysAndStringsBecomePlaceholdersThatComeBack) {
    const std::string long_value(101, 'v');
    const std::string text = "tenbytes!!:    " + long_value + "\nninebytes:     " + long_value +
                             "\nshort:         " + std::string(100, 'w') + "\ntagged:     !custom " + long_value + "\n";
    PluginHarness harness;
    const YamlPlugin plugin;
    const std::string block = only_text(harness.run(plugin, text));
    EXPECT_EQ(block, "$YAML|\n$M1: $P1\nninebytes: $P1\nshort: " + std::string(100, 'w') + "\ntagged: !custom " +
                         long_value + "\n");
    EXPECT_EQ(plugin.decompress(block, harness.manager->build_dictionary()),
              "tenbytes!!: " + long_value + "\nninebytes: " + long_value + "\nshort: " + std::string(100, 'w') +
                  "\ntagged: !custom " + long_value + "\n");
}

// A long value becomes a placeholder only where its quotes hold it as it
// is: one the writer escapes stays in the block, and either comes back in
// its quotes.
TEST(YamlPlugin, TextThatTheWriterWouldEscapeStaysInTheBlock) {
    const std::string held = "# " + std::string(100, 'v');
    const std::string escaped = "say \\\"hi\\\" " + std::string(100, 'v');
    const std::pair<std::string, bool> cases[] = {{held, true}, {escaped, false}};
    for (const auto& [quoted, placeholder] : cases) {
        PluginHarness harness;
        const std::string block =
            only_text(harness.run(YamlPlugin{}, "a:     \"" + quoted + "\"\nb:     1\nc:     2\nd:     3\n"));
        EXPECT_EQ(block.find("$P") != std::string::npos, placeholder) << block;
        EXPECT_EQ(YamlPlugin{}.decompress(block, harness.manager->build_dictionary()),
                  "a: \"" + quoted + "\"\nb: 1\nc: 2\nd: 3\n");
    }
}

// The marker line of every block goes, wherever the block stands.
TEST(YamlPlugin, RestoreTakesTheMarkerLineOfEveryBlock) {
    const Dictionary dict;
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"$YAML|\nb: $P4\n", "b: $P4\n"},
        {"a: 1\n$YAML|\nb: 2\n", "a: 1\nb: 2\n"},
        {"$YAML|\na: 1\nnext\n$YAML|\nb: 2\n", "a: 1\nnext\nb: 2\n"},
        {"$YAML|b: 2\n", std::nullopt},
        {"a: $YAML|\n", std::nullopt},
    };
    for (const auto& [text, restored] : cases) EXPECT_EQ(YamlPlugin{}.decompress(text, dict), restored) << text;
}

TEST(YamlPlugin, ConfigureAndNormalize) {
    YamlPlugin plugin;
    EXPECT_EQ(plugin.configure(std::any(1)), "Invalid config type");
    EXPECT_EQ(plugin.configure(std::any(YamlSettings{2, 100, 20, true})), std::nullopt);
    PluginHarness harness;
    EXPECT_EQ(only_text(harness.run(plugin, repeated("-   a longer item of the list\n", 5))),
              "$YAML|\n" + repeated("- a longer item of the list\n", 2) + "- ... 3 more elements truncated ...\n");
    EXPECT_EQ(plugin.normalize("a:    [1,   2]"), "a: [1, 2]");
    EXPECT_EQ(plugin.normalize("a: [1"), "a: [1");
    EXPECT_EQ(plugin.delegate_plugins(), std::vector<std::string_view>{"smart_path"});
}

// Each value is written in the style it was read in, so that it reads as
// the same data: quotes stay, a block keeps its indicator and chomping, a
// sequence stays at its key's column, a null stays open for its lines.
TEST(YamlPlugin, EachValueIsWrittenInTheStyleItWasReadIn) {
    const std::pair<std::string, std::string> cases[] = {
        {"a:       \"yes\"\n", "a: \"yes\"\n"},
        {"a:       '007'\n", "a: '007'\n"},
        {"a:       plain\n", "a: plain\n"},
        {"a:       |\n  echo one\n  echo two\n", "a: |\n  echo one\n  echo two\n"},
        {"a:       |-\n    kept\n", "a: |-\n  kept\n"},
        {"a:       |\n  echo one\n\n\n  echo two\n", "a: |\n  echo one\n\n\n  echo two\n"},
        {"a:       |+\n  kept\n\n\n", "a: |+\n  kept\n\n\n"},
        {"a:       >-\n  folded\n\n  words\n", "a: >-\n  folded\n\n  words\n"},
        {"a:       >\n  folded\n  words\n", "a: >\n  folded words\n"},
        {"a:\n- x\n- 'y'\n", "a:\n- x\n- 'y'\n"},
        {"a:       ~\n", "a:\n"},
    };
    for (const auto& [value, written] : cases) {
        const std::string tail = "b:       1\nc:       2\nd:       3\n";
        PluginHarness harness;
        EXPECT_EQ(only_text(harness.run(YamlPlugin{}, value + tail)), "$YAML|\n" + written + "b: 1\nc: 2\nd: 3\n")
            << value;
    }
}

// A piece of a document longer than a slice reads as a document of its own,
// whose list the limit would cut where the next piece goes on with it.
TEST(YamlPlugin, APieceOfALongerParagraphComesBackAsWritten) {
    const std::string piece = "items:\n" + repeated("  - item\n", 120);
    for (const bool cut : {true, false}) {
        PluginHarness harness;
        SliceInput slice;
        slice.text_storage = std::string_view(piece);
        slice.cut_from_longer_paragraph = cut;
        const YamlPlugin plugin;
        EXPECT_TRUE(plugin.detect(slice).matched);
        const auto out = plugin.compress(slice, harness.context, harness.scratch, harness.arena);
        ASSERT_TRUE(out);
        EXPECT_EQ(only_text(*out) == piece, cut);
    }
}

// The library's reader reads a folded scalar that keeps its trailing line
// breaks a line break short: a document holding one stays as written.
TEST(YamlPlugin, AFoldedScalarKeepingItsTrailingLinesIsLeftAsWritten) {
    for (const std::string value :
         {"a:       >+\n  folded\n\n", "a:       >2+\n  folded\n\n\n", "a:       &x >+\n  folded\n\n"}) {
        const std::string text = value + "b:       1\nc:       2\nd:       3\n";
        PluginHarness harness;
        EXPECT_EQ(only_text(harness.run(YamlPlugin{}, text)), text) << value;
    }
}

// The rewrite stands only where a reader reads it as the data it was
// written from: a quoted "true" is a string, the plain one a boolean.
TEST(YamlPlugin, TheWrittenDocumentMustReadBackAsItsData) {
    YamlDraft quoted_true;
    quoted_true.kind = YamlDraft::Kind::scalar;
    quoted_true.tag = "!";
    quoted_true.text = "true";
    YamlDraft key = quoted_true;
    key.tag = "?";
    key.text = "a";
    YamlDraft document;
    document.kind = YamlDraft::Kind::mapping;
    document.tag = "?";
    document.members = {key, quoted_true};
    const std::pair<std::string, bool> cases[] = {
        {"a: \"true\"\n", true},       {"a: 'true'\n", true},          {"a: |-\n  true\n", true}, {"a: true\n", false},
        {"a:\n  - \"true\"\n", false}, {"a: \"true\"\nb: 1\n", false}, {"a: \"true\n", false},
    };
    for (const auto& [written, reads_back] : cases) EXPECT_EQ(reads_back_as(written, document), reads_back) << written;
}

}  // namespace
}  // namespace zantibrel
