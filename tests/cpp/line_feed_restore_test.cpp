#include "plugins/plugin_support/line_feed_restore.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "escape_notation.hpp"
#include "lent_text_writing.hpp"

namespace zantibrel {
namespace {

TEST(LineFeedRestore, EveryLineEndsInOneLineFeed) {
    struct Case {
        std::string text;
        std::string dropped;  // a final carriage return dropped
        std::string kept;     // a final carriage return kept
    };
    const std::vector<Case> cases = {
        {"", "", ""},
        {"a\n", "a\n", "a\n"},
        {"a\r\nb\r\n", "a\nb\n", "a\nb\n"},
        {"a\rb\r\n", "a\rb\n", "a\rb\n"},
        {"a\r", "a\n", "a\r\n"},
        {"\r\r\r", "\r\r\n", "\r\r\r\n"},
        {"\r\r\n\r", "\r\n\n", "\r\n\r\n"},
        {"x\ry\nz", "x\ry\nz\n", "x\ry\nz\n"},
        {"\r\r\r\r\n\r\r\ra\r\n", "\r\r\r\n\r\r\ra\n", "\r\r\r\n\r\r\ra\n"},
        {"\r\n\r\n\r", "\n\n\n", "\n\n\r\n"},
    };
    for (const auto& c : cases) {
        std::string dropped;
        append_with_lf_endings(dropped, c.text, FinalCarriageReturn::dropped);
        EXPECT_EQ(dropped, c.dropped) << testing::esc(c.text);
        std::string kept;
        append_with_lf_endings(kept, c.text, FinalCarriageReturn::kept);
        EXPECT_EQ(kept, c.kept) << testing::esc(c.text);
    }
}

// A restore that rewrites only lines opening with its marker is handed just
// those lines; everything else keeps the line-ending rule, as when every line
// was handed over.
TEST(LineFeedRestore, MarkedLinesAloneAreRewrittenTheRestKeepTheLineEndingRule) {
    constexpr std::string_view marker = "$M|";
    const LineRestore restore = [&](std::string_view line) -> std::optional<std::string> {
        if (!line.starts_with(marker)) return std::nullopt;
        return "<" + std::string(line.substr(marker.size())) + ">";
    };
    struct Case {
        std::string text;
        std::optional<std::string> restored;
    };
    const std::vector<Case> cases = {
        {"plain\r\n", std::nullopt},
        {"$M|a", "<a>\n"},
        {"$M|a\r", "<a>\n"},
        {"x\r\n$M|a\r\ny\rz\r\n$M|b\n\r\n$M|c\r", "x\n<a>\ny\rz\n<b>\n\n<c>\n"},
        {"x $M|a\r\n\r\r\nlast\r", "x $M|a\n\r\nlast\n"},
        {"$M|a\n$M|b\r\n tail", "<a>\n<b>\n tail\n"},
        {"\n\n$M|\n$M", "\n\n<>\n$M\n"},
        {"$M|a\nkeep $\n$M|b\r\nkept\n", "<a>\nkeep $\n<b>\nkept\n"},
    };
    for (const auto& c : cases) {
        const std::optional<std::string> restored = restore_lines_ending_with_lf(c.text, marker, restore);
        EXPECT_EQ(restored, c.restored) << testing::esc(c.text);
        if (restored) {
            EXPECT_EQ(*restored, rewrite_each_line(c.text, restore)) << testing::esc(c.text);
        }
    }
}

// Lines a text repeats (a stored result may repeat a few lines millions of
// times) are each handed to the restore once for the whole run, and come
// back as they do handed over line by line.
TEST(LineFeedRestore, LinesOfARunAreRewrittenOnceAndComeBackAsLineByLine) {
    constexpr std::string_view marker = "$M|";
    std::size_t calls = 0;
    const LineRestore restore = [&](std::string_view line) -> std::optional<std::string> {
        ++calls;
        if (!line.starts_with(marker)) return std::nullopt;
        return "<" + std::string(line.substr(marker.size())) + ">";
    };
    const auto times = [](std::string_view lines, std::size_t count) {
        std::string out;
        for (std::size_t i = 0; i < count; ++i) out += lines;
        return out;
    };
    const std::vector<std::string> texts = {
        times("$M|a\r\nx\r\n$M|b\n", 1000) + "$M|a",
        "head\r\n" + times("$M|a\n", 1000) + "\r\n",
        times("$M|a\n$M|b\r\n", 1000) + times("$M|c\n", 1000) + "tail\r",
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text.substr(0, 24));
        calls = 0;
        const std::optional<std::string> restored = restore_lines_ending_with_lf(text, marker, restore);
        EXPECT_LE(calls, 8u);
        ASSERT_TRUE(restored);
        EXPECT_EQ(*restored, rewrite_each_line(text, restore));
    }
}

// A restore step rewrites the first line of a large lent text, longer or
// shorter than it was, and ends the lines after it with line feeds: through
// the writer that takes the text, whose result runs ahead of the text or
// behind it, the lines come out as through a copying writer, with carriage
// returns one in two bytes, one in twenty or one in a thousand.
TEST(LineFeedRestore, AWriterTakingTheLentTextEndsTheLinesAsACopyingWriterDoes) {
    std::mt19937 random(65);
    for (const std::size_t first_line : {std::size_t{3}, std::size_t{70'000}}) {
        for (const std::size_t spread : {std::size_t{2}, std::size_t{20}, std::size_t{1000}}) {
            std::string lent = std::string(first_line, 'x') + '\n';
            while (lent.size() < (std::size_t{1} << 20) + 4096) {
                lent += std::string(random() % spread, 'a');
                lent += random() % 4 == 0 ? "\r" : "\r\n";
            }
            lent += '\r';
            const std::string source = lent;
            const std::string rewritten = "Traceback (most recent call last):\n";
            std::string expected = rewritten;
            append_with_lf_endings(expected, std::string_view(source).substr(first_line + 1));
            const RestoreMemoScope scope;
            const auto [out, taken] = testing::write_taking_lent_text(lent, [&](ListedTextWriter& writer) {
                writer.write(rewritten);
                writer.passed(std::string_view(lent).substr(0, first_line + 1));
                append_with_lf_endings(writer, std::string_view(lent).substr(first_line + 1));
            });
            // Compared whole: a diff of two mebibytes would take far more.
            ASSERT_TRUE(out == expected) << first_line << " " << spread;
            EXPECT_TRUE(taken) << first_line << " " << spread;
        }
    }
}

}  // namespace
}  // namespace zantibrel
