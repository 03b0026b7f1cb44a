#include "core/stream_reader/chunk_line_iter.hpp"
#include "core/stream_reader/chunk_splitter.hpp"
#include "core/stream_reader/input_source.hpp"
#include "core/stream_reader/line_iter.hpp"
#include "base/utils/ansi.hpp"
#include "escape_notation.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace zantibrel {
namespace {

std::vector<std::string> sequential_lines(std::string_view text) {
    const InputSource source = InputSource::from_str(text);
    LineIter lines = iter_lines(source);
    std::vector<std::string> out;
    while (auto line = lines.next()) out.emplace_back(line->text());
    return out;
}

std::vector<std::string> chunk_lines(std::string_view text) {
    ChunkLineIter lines(text);
    std::vector<std::string> out;
    while (auto line = lines.next()) out.push_back(std::string(line->text) + (line->ends_with_line_feed ? "|LF" : ""));
    return out;
}

struct LineCase {
    std::string input;
    std::vector<std::string> sequential;
    std::vector<std::string> parallel;  // "|LF" marks a line that had a line feed
};

TEST(LineIteration, CarriageReturnAndLineFeedRulesOfBothRoads) {
    const LineCase cases[] = {
        {"", {}, {}},
        {"a\r\nb", {"a", "b"}, {"a|LF", "b"}},
        {"a\rb\nc", {"a\rb", "c"}, {"a\rb|LF", "c"}},
        {"a\nb\rc", {"a", "b", "c"}, {"a|LF", "b\rc"}},
        {"a\r\r\n", {"a\r"}, {"a\r|LF"}},
        {"a\n", {"a"}, {"a|LF"}},
        {"a\n\n", {"a", ""}, {"a|LF", "|LF"}},
        {"\r", {""}, {""}},
        {"\n", {""}, {"|LF"}},
        {"a\nb\r", {"a", "b"}, {"a|LF", "b"}},
        {"a\nb\r\r", {"a", "b", ""}, {"a|LF", "b\r"}},
        {"x\ry\rz", {"x", "y", "z"}, {"x\ry\rz"}},
        {"a\r\nb\r", {"a", "b"}, {"a|LF", "b"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sequential_lines(c.input), c.sequential) << ::testing::PrintToString(c.input);
        EXPECT_EQ(chunk_lines(c.input), c.parallel) << ::testing::PrintToString(c.input);
    }
}

TEST(LineIteration, NumbersOffsetsRepairAndDescriptor) {
    InputSource source = InputSource::from_str_owned(
        "ab\r\nc\xFF"
        "d\nxy\rz");
    SourceDescriptor descriptor;
    descriptor.name = "build.log";
    descriptor.size = 7;
    source.set_descriptor(descriptor);
    EXPECT_EQ(source.size(), 7u);

    LineIter lines = iter_lines(source);
    struct Expected {
        std::string text;
        std::uint64_t offset;
        std::uint64_t number;
        bool owned;
    };
    const Expected expected[] = {
        {"ab", 0, 1, false},
        {"c\xEF\xBF\xBD"
         "d",
         4, 2, true},
        {"xy", 8, 3, false},
        {"z", 11, 4, false},
    };
    for (const auto& e : expected) {
        const auto line = lines.next();
        ASSERT_TRUE(line.has_value()) << e.text;
        EXPECT_EQ(line->text(), e.text);
        EXPECT_EQ(line->byte_offset, e.offset) << e.text;
        EXPECT_EQ(line->line_number, e.number) << e.text;
        EXPECT_EQ(line->content.is_owned(), e.owned) << e.text;
        ASSERT_NE(line->source, nullptr);
        EXPECT_EQ(line->source->name, "build.log");
    }
    EXPECT_FALSE(lines.next().has_value());
    EXPECT_EQ(InputSource::from_str("abc").size(), 3u);
}

TEST(LineIteration, TextCheckedBeforeGivesTheSameLinesBorrowed) {
    const std::string texts[] = {
        "",
        "a\r\nb",
        "a\rb\nc",
        "x\ry\rz",
        "a\n\n",
        "caf\xC3\xA9\r\n\xE2\x82\xAC 5\n\xF0\x9F\x98\x80\r",
        "\xC2\xA0 indented\nlast",
    };
    for (const std::string& text : texts) {
        const InputSource source = InputSource::from_str(text);
        LineIter each_line = iter_lines(source, LineUtf8Check::each_line);
        LineIter done_before = iter_lines(source, LineUtf8Check::done_before);
        while (true) {
            const auto expected = each_line.next();
            const auto line = done_before.next();
            ASSERT_EQ(line.has_value(), expected.has_value()) << ::testing::PrintToString(text);
            if (!line) break;
            EXPECT_EQ(line->text(), expected->text()) << ::testing::PrintToString(text);
            EXPECT_EQ(line->byte_offset, expected->byte_offset) << ::testing::PrintToString(text);
            EXPECT_EQ(line->line_number, expected->line_number) << ::testing::PrintToString(text);
            EXPECT_FALSE(line->content.is_owned()) << ::testing::PrintToString(text);
        }
    }
}

TEST(LineIteration, ManyCarriageReturnUpdatesAfterTheLastLineFeed) {
    // One line feed, then progress updates that redraw themselves with a
    // carriage return: each update is a line of its own.
    constexpr std::size_t kUpdates = 200000;
    std::string text = "start\n";
    for (std::size_t i = 0; i < kUpdates; ++i) text += "42%\r";
    const InputSource source = InputSource::from_str(text);
    LineIter lines = iter_lines(source);
    ASSERT_EQ(lines.next()->text(), "start");
    std::size_t count = 0;
    std::uint64_t last_offset = 0;
    while (auto line = lines.next()) {
        ASSERT_EQ(line->text(), "42%");
        last_offset = line->byte_offset;
        ++count;
    }
    EXPECT_EQ(count, kUpdates);
    EXPECT_EQ(last_offset, text.size() - 4);
}

std::string join_chunks(const std::vector<InputChunk>& chunks) {
    std::string out;
    for (const auto& chunk : chunks) out += chunk.text();
    return out;
}

// `count` lines of `width` bytes each, line feed included, made of `fill`.
std::string lines_of(std::size_t count, std::size_t width, char fill = 'x') {
    std::string line(width - 1, fill);
    line += '\n';
    std::string out;
    out.reserve(count * width);
    for (std::size_t i = 0; i < count; ++i) out += line;
    return out;
}

struct SplitCase {
    std::string name;
    std::string text;
    std::size_t workers;
    std::vector<std::size_t> chunk_sizes;
    std::size_t min_target = kMinChunkTarget;
};

TEST(SplitChunks, CutRules) {
    constexpr std::size_t kMin = kMinChunkTarget;  // 262144
    // 1024 lines of 256 bytes: byte 262143 is a line feed.
    const std::string exact = lines_of(1024, 256);
    const std::string body = exact + lines_of(10, 100);
    // A cut followed by indented continuation lines moves past them.
    const std::string indented = exact + "  at one\n\tat two\nnext\n" + lines_of(10, 100);
    // Empty lines among them and after them go with them (a YAML scalar's
    // line feeds, which "|+" keeps after its last line too).
    const std::string with_empty_lines = exact + "  a\n\n\r\n  b\nnext\n" + lines_of(10, 100);
    const std::string empty_after = exact + "  a\n\nnext\n" + lines_of(10, 100);
    // The first cut falls inside a line: it moves to just after its line feed.
    const std::string inside = lines_of(1023, 256) + std::string(300, 'y') + "\n" + lines_of(10, 100);
    // A continuation run that would reach twice the target is given up.
    const std::string long_run = exact + lines_of(1030, 256, ' ') + "tail\n";
    // A run whose last line feed is the text's last byte is given up.
    const std::string run_to_end = exact + "  a\n  b\n";
    // A run whose last line has no line feed takes the rest.
    const std::string run_without_end = exact + "  a\n  b";

    const SplitCase cases[] = {
        {"empty", "", 4, {}},
        {"small text, any workers", lines_of(10, 50), 8, {500}},
        {"at most the minimum target", lines_of(1024, 256), 16, {kMin}},
        {"one worker up to 5 MiB", lines_of(20480, 256), 1, {5242880}},
        {"exact cut", body, 4, {kMin, 1000}},
        {"cut before a bracket line", exact + "[x]\n" + lines_of(10, 100), 4, {kMin, 1004}},
        {"cut before a digit line", exact + "1 x\n" + lines_of(10, 100), 4, {kMin, 1004}},
        {"cut after an empty line", exact + "\n" + lines_of(10, 100), 4, {kMin + 1, 1000}},
        {"cut after a carriage-return line", exact + "\r\n" + lines_of(10, 100), 4, {kMin + 2, 1000}},
        {"continuation lines", indented, 4, {kMin + 17, 5 + 1000}},
        // So do the lines that go on with the line before at the margin: a
        // comment, a closing bracket, a complex key's value.
        {"lines that go on at the margin",
         exact + "# c\n]\n}\n: v\n:\nnext\n" + lines_of(10, 100),
         4,
         {kMin + 14, 5 + 1000}},
        {"a colon that opens a word", exact + ":word\n" + lines_of(10, 100), 4, {kMin, 6 + 1000}},
        {"empty lines among continuation lines", with_empty_lines, 4, {kMin + 11, 5 + 1000}},
        {"empty lines after continuation lines", empty_after, 4, {kMin + 5, 5 + 1000}},
        {"cut inside a line", inside, 4, {1023 * 256 + 301, 1000}},
        // The second chunk's own cut moves past the rest of the run.
        {"run reaching twice the target", long_run, 4, {kMin, 1030 * 256, 5}},
        {"run reaching the end", run_to_end, 4, {kMin, 8}},
        {"run without final line feed", run_without_end, 4, {kMin + 7}},
        {"last line without line feed", exact + std::string(500, 'z'), 4, {kMin, 500}},
        {"no line feed after the target", lines_of(1023, 256) + std::string(500, 'z'), 4, {1023 * 256 + 500}},
        // A lowered least target cuts a small text as a large one is cut.
        {"lowered least target", lines_of(10, 50), 4, {150, 150, 150, 50}, 1},
        {"least target of 0 acts as 1", "a\nb\nc\n", 32, {2, 2, 2}, 0},
        {"least target past the most", lines_of(10, 50), 4, {500}, kMaxChunkTarget + 1},
    };
    for (const auto& c : cases) {
        const InputSource source = InputSource::from_str(c.text);
        const auto chunks = split_chunks(source, c.workers, c.min_target);
        std::vector<std::size_t> sizes;
        for (const auto& chunk : chunks) sizes.push_back(chunk.text().size());
        EXPECT_EQ(sizes, c.chunk_sizes) << c.name;
        EXPECT_EQ(join_chunks(chunks), c.text) << c.name;
    }
}

// A coloured text is cut at the lines its twin without colour is cut at:
// sizes count what a terminal shows, and a line of a reset code alone is an
// empty one.
TEST(SplitChunks, AColouredTextIsCutWhereItsTwinWithoutColourIs) {
    const std::string plain_texts[] = {
        lines_of(8192, 256),
        lines_of(1023, 256) + "key:\n  a\n\n  b\n\nnext\n" + lines_of(2000, 100),
        lines_of(3000, 40) + lines_of(1000, 700),
    };
    for (const std::string& plain : plain_texts) {
        const std::string coloured = testing::coloured_lines(plain);
        const auto plain_chunks = split_chunks(InputSource::from_str(plain), 4);
        const auto coloured_chunks = split_chunks(InputSource::from_str(coloured), 4);
        ASSERT_EQ(coloured_chunks.size(), plain_chunks.size()) << plain.size();
        for (std::size_t i = 0; i < plain_chunks.size(); ++i) {
            EXPECT_EQ(coloured_chunks[i].first_line_number, plain_chunks[i].first_line_number) << i;
            EXPECT_EQ(strip_ansi_codes(coloured_chunks[i].text()), plain_chunks[i].text()) << i;
        }
    }
}

// "ab", a colour, "cd", terminfo's reset, a line feed, "e", a lone escape
// before a control byte, a window title, "f".
TEST(ShownBytes, AreCountedPastEveryEscapeSequence) {
    const std::string text = testing::esc("ab{ESC}[1mcd{ESC}(B{ESC}[m\ne{ESC}\x01{ESC}]0;t\af");
    EXPECT_EQ(shown_size(text), 9u);
    const struct {
        std::size_t from;
        std::size_t count;
        std::size_t end;
    } cases[] = {
        {0, 0, 0},  {0, 2, 2},  {0, 3, 7},  {0, 4, 8}, {0, 5, 15},  {0, 6, 16},
        {0, 7, 17}, {0, 8, 18}, {0, 9, 25}, {2, 1, 7}, {0, 99, 25}, {25, 3, 25},
    };
    for (const auto& c : cases) EXPECT_EQ(past_shown_bytes(text, c.from, c.count), c.end) << c.from << " " << c.count;
}

// A source known to be valid UTF-8 is cut exactly as one that is checked,
// every chunk borrowed from it.
TEST(SplitChunks, ASourceKnownValidIsCutAsACheckedOne) {
    const std::string texts[] = {"", "one line", "a\nb\r\n\xC3\xA9t\xC3\xA9\n", lines_of(8192, 256),
                                 lines_of(3000, 300) + "\xE2\x82\xAC end"};
    for (const std::string& text : texts) {
        const InputSource checked = InputSource::from_str(text);
        InputSource known = InputSource::from_str(text);
        known.mark_valid_utf8();
        const auto expected = split_chunks(checked, 4);
        const auto chunks = split_chunks(known, 4);
        ASSERT_EQ(chunks.size(), expected.size()) << text.size();
        for (std::size_t i = 0; i < chunks.size(); ++i) {
            EXPECT_EQ(chunks[i].text().data(), expected[i].text().data()) << i;
            EXPECT_EQ(chunks[i].text().size(), expected[i].text().size()) << i;
            EXPECT_EQ(chunks[i].start_offset, expected[i].start_offset) << i;
            EXPECT_EQ(chunks[i].first_line_number, expected[i].first_line_number) << i;
            EXPECT_FALSE(chunks[i].content.is_owned()) << i;
        }
    }
}

TEST(SplitChunks, OffsetsLineNumbersAndRepair) {
    // Four workers over 2 MiB: target 512 KiB, chunks of 2048 lines.
    std::string text = lines_of(8192, 256);
    text[300] = '\xFF';
    const InputSource source = InputSource::from_str(text);
    const auto chunks = split_chunks(source, 4);
    ASSERT_EQ(chunks.size(), 4u);
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        EXPECT_EQ(chunks[i].start_offset, i * 524288) << i;
        EXPECT_EQ(chunks[i].first_line_number, 1 + i * 2048) << i;
        EXPECT_EQ(chunks[i].content.is_owned(), i == 0) << i;
        EXPECT_EQ(chunks[i].source, nullptr);
    }
    EXPECT_EQ(chunks[0].text().substr(299, 5), "x\xEF\xBF\xBDx");
    EXPECT_EQ(chunks[1].text().data(), text.data() + 524288);
}

}  // namespace
}  // namespace zantibrel
