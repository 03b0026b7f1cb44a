#include "plugins/plugin_support/tagged_line_restore.hpp"

#include <gtest/gtest.h>

#include <string>

#include "address_space_cap.hpp"
#include "core/rehydration_pipeline/restore_bound.hpp"
#include "plugins/plugin_support/compact_line.hpp"

namespace zantibrel {
namespace {

// "$XX|word|count" restores as the word repeated count times, one per line.
std::string repeat_words(std::string_view line) {
    const auto fields = parse_compact_line(line, "$XX");
    std::string out;
    const int count = std::stoi(std::string((*fields)[1]));
    for (int i = 0; i < count; ++i) out += (i == 0 ? "" : "\n") + std::string((*fields)[0]);
    return out;
}

TEST(TaggedLineRestore, RewritesOnlyTaggedLinesInEveryMode) {
    struct Case {
        std::string text;
        std::optional<std::string> as_written;
        std::optional<std::string> lf_without_cr;
        std::optional<std::string> lf_on_tagged_lines;
    };
    const Case cases[] = {
        // No tag anywhere: unchanged in both modes.
        {"a\r\nb", std::nullopt, std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt, std::nullopt},
        // The tag only inside a line: nothing to rewrite, but the second mode
        // still writes every line its way.
        {"see $XX|a|2\r\n", std::nullopt, "see $XX|a|2\n", std::nullopt},
        {"x\r\n$XX|a|2\r\ny", "x\r\na\na\r\ny", "x\na\na\ny\n", "x\r\na\na\ny"},
        {"$XX|b|1", "b", "b\n", "b\n"},
        {"$XX|b|3\n", "b\nb\nb\n", "b\nb\nb\n", "b\nb\nb\n"},
        {"keep\r\r\n$XX|c|0\n", "keep\r\r\n\n", "keep\r\n\n", "keep\r\r\n\n"},
        {"tail\r", std::nullopt, std::nullopt, std::nullopt},
        // Runs of one line, each line restored as it would be alone.
        {"x\n$XX|a|2\n$XX|a|2\n$XX|a|2\r\n$XX|a|2\r\n$XX|a|2", "x\na\na\na\na\na\na\r\na\na\r\na\na",
         "x\na\na\na\na\na\na\na\na\na\na\n", "x\na\na\na\na\na\na\na\na\na\na\n"},
        // Blocks of lines the text repeats, tagged lines of either kind and
        // untouched ones among them.
        {"$XX|a|1\n$XX|b|1\nc\r\n$XX|a|1\n$XX|b|1\nc\r\n$XX|a|1\n$XX|b|1\nc\r\n$XX|a|1\nz",
         "a\nb\nc\r\na\nb\nc\r\na\nb\nc\r\na\nz", "a\nb\nc\na\nb\nc\na\nb\nc\na\nz\n",
         "a\nb\nc\r\na\nb\nc\r\na\nb\nc\r\na\nz"},
        // Lines met again come back as they did the first time.
        {"$XX|a|1\n$XX|b|2\r\n$XX|a|1\n$XX|b|2\r\n", "a\nb\nb\r\na\nb\nb\r\n", "a\nb\nb\na\nb\nb\n",
         "a\nb\nb\na\nb\nb\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.text));
        EXPECT_EQ(restore_tagged_lines(c.text, "$XX", RestoredLineEndings::as_written, repeat_words), c.as_written);
        EXPECT_EQ(restore_tagged_lines(c.text, "$XX", RestoredLineEndings::lf_without_cr, repeat_words),
                  c.lf_without_cr);
        EXPECT_EQ(restore_tagged_lines(c.text, "$XX", RestoredLineEndings::lf_on_tagged_lines, repeat_words),
                  c.lf_on_tagged_lines);
    }
}

// The result is sized before it is written, yet each tagged line of a text
// none of whose lines repeat is rewritten once, in every mode.
TEST(TaggedLineRestore, EachLineIsRewrittenOnceThoughTheResultIsSizedFirst) {
    std::size_t calls = 0;
    const TaggedLineRewrite counted = [&](std::string_view line) {
        ++calls;
        return repeat_words(line);
    };
    std::string text;
    for (int i = 0; i < 300; ++i) text += "$XX|w" + std::to_string(i) + "|2\r\n";
    for (const RestoredLineEndings endings : {RestoredLineEndings::as_written, RestoredLineEndings::lf_without_cr,
                                              RestoredLineEndings::lf_on_tagged_lines}) {
        calls = 0;
        ASSERT_TRUE(restore_tagged_lines(text, "$XX", endings, counted));
        EXPECT_EQ(calls, 300u);
    }
}

TEST(TaggedLineRestore, TextAlreadyInLineFeedFormStaysAsItIs) {
    const std::string text = "one\nsee $XX|other\n\nlast\n";
    EXPECT_EQ(restore_tagged_lines(text, "$XX", RestoredLineEndings::lf_without_cr, repeat_words), text);
}

TEST(TaggedLineRestore, ATagInsideAWordIsNoTag) {
    EXPECT_EQ(restore_tagged_lines("echo $XXPATH\r\n", "$XX", RestoredLineEndings::lf_without_cr, repeat_words),
              std::nullopt);
    EXPECT_EQ(restore_tagged_lines("echo $XXPATH\r\n$XX\r\n", "$XX", RestoredLineEndings::lf_without_cr,
                                   [](std::string_view) { return std::string("tag alone"); }),
              "echo $XXPATH\ntag alone\n");
}

TEST(TaggedLineRestore, SeveralTagsRewriteTheLinesOfEach) {
    const std::string_view tags[] = {"$AA", "$BB"};
    const auto name_tag = [](std::string_view line) { return "[" + std::string(line.substr(1, 2)) + "]"; };
    EXPECT_EQ(restore_tagged_lines("$AA|1\r\nplain\n$BB|2", tags, RestoredLineEndings::lf_without_cr, name_tag),
              "[AA]\nplain\n[BB]\n");
    EXPECT_EQ(restore_tagged_lines("$CC|1\n", tags, RestoredLineEndings::lf_without_cr, name_tag), std::nullopt);
}

TEST(TaggedLineRestore, ABoundReportedByTheRewriteEndsTheRestore) {
    const auto too_large = [](std::string_view) -> std::string { throw RestoreBoundExceeded(); };
    EXPECT_THROW(restore_tagged_lines("a\n$XX|b\n", "$XX", RestoredLineEndings::as_written, too_large),
                 RestoreBoundExceeded);
}

// What the rewritten lines add is known before the result is written: a
// restore past the bound is refused before its memory is taken (under the
// cap, building it meets bad_alloc), in every mode.
TEST(TaggedLineRestore, ARestorePastTheBoundIsRefusedBeforeItIsBuilt) {
    std::string text;
    const std::string line = "$XX|" + std::string(100, 'w') + "|120\n";
    for (int i = 0; i < 100'000; ++i) text += line;
    for (const auto endings : {RestoredLineEndings::as_written, RestoredLineEndings::lf_without_cr,
                               RestoredLineEndings::lf_on_tagged_lines}) {
        const testing::AddressSpaceCap cap(std::size_t{64} << 20);
        EXPECT_THROW(restore_tagged_lines(text, "$XX", endings, repeat_words), RestoreBoundExceeded);
    }
}

TEST(RestoreBound, ReportsOnlyPastTheBound) {
    EXPECT_NO_THROW(ensure_within_restore_bound(0));
    EXPECT_NO_THROW(ensure_within_restore_bound(kMaxRestoredBytes));
    EXPECT_THROW(ensure_within_restore_bound(kMaxRestoredBytes + 1), RestoreBoundExceeded);
}

}  // namespace
}  // namespace zantibrel
