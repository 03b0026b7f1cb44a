#include "core/compression_pipeline/line_repeat_cache.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zantibrel {
namespace {

// Lines given as (text, followed by a line feed), cut into chunks. The
// decisions run on the task pool, so these are no ThreadSanitizer tests.
struct RepeatDecisionFixture : ::testing::Test {
    std::vector<std::string> texts;  // one per chunk; the keys view them
    std::vector<ChunkLineKeys> chunks;

    void add_chunk(const std::vector<std::pair<std::string, bool>>& lines) {
        std::string& text = texts.emplace_back();
        std::vector<std::size_t> offsets;
        for (const auto& [line, line_feed] : lines) {
            offsets.push_back(text.size());
            text += line + (line_feed ? "\n" : "");
        }
        ChunkLineKeys& keys = chunks.emplace_back();
        keys.text = text;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            keys.add_line(keys.text.substr(offsets[i], lines[i].first.size()), lines[i].second);
        }
    }

    std::vector<ChunkRepeats> decide_repeats() {
        std::vector<ChunkLineKeys*> pointers;
        for (ChunkLineKeys& chunk : chunks) pointers.push_back(&chunk);
        return LineRepeatCache::decide(pointers);
    }

    std::vector<std::vector<bool>> decide() {
        std::vector<std::vector<bool>> references;
        for (ChunkRepeats& chunk : decide_repeats()) references.push_back(std::move(chunk.references));
        return references;
    }

    void SetUp() override {
        texts.reserve(16);  // the keys view these texts: they must not move
        chunks.reserve(16);
    }
};

using Lines = std::vector<std::pair<std::string, bool>>;
using Answers = std::vector<std::vector<bool>>;

TEST_F(RepeatDecisionFixture, ElevenByteKeysAreNeverCachedTwelveAre) {
    const std::string eleven = "0123456789";
    const std::string twelve = "0123456789a";
    add_chunk({{eleven, true},
               {eleven, true},
               {eleven, true},
               {twelve, true},
               {twelve, true},
               // without its line feed the same text is eleven bytes again
               {twelve, false},
               {twelve, false}});
    EXPECT_EQ(decide(), (Answers{{false, false, false, false, true, false, false}}));
}

TEST_F(RepeatDecisionFixture, OnlyLinesLongEnoughToRepeatAreListed) {
    const std::string line = "a line long enough";
    // Blank and short lines are counted, not listed: they cost no slot.
    add_chunk({{"", true}, {line, true}, {"", true}, {"short", true}, {line, true}, {"", false}});
    add_chunk({{"", true}, {"", true}, {line, false}});
    EXPECT_EQ(chunks[0].line_count, 6u);
    EXPECT_EQ(chunks[0].lines.size(), 2u);
    EXPECT_EQ(chunks[1].line_count, 3u);
    EXPECT_EQ(chunks[1].lines.size(), 1u);
    EXPECT_EQ(decide(), (Answers{{false, false, false, false, true, false}, {false, false, false}}));
}

TEST_F(RepeatDecisionFixture, EveryLaterOccurrenceIsAReferenceAcrossChunks) {
    const std::string line = "hello world line";
    add_chunk({{"another line here", true}, {line, true}});
    add_chunk({{line, true}, {"something else", true}});
    add_chunk({{line, true}, {line, false}, {line, false}});
    // The line feed belongs to the key: the last line of an input is another line.
    EXPECT_EQ(decide(), (Answers{{false, false}, {true, false}, {true, false, true}}));
}

TEST_F(RepeatDecisionFixture, AHashCollisionNeverMakesOneLineAnother) {
    add_chunk({{"the first line here", true},
               {"another line, same hash", true},
               {"another line, same hash", true},
               {"the first line here", true}});
    std::fill(chunks[0].hashes.begin(), chunks[0].hashes.end(), 42);
    EXPECT_EQ(decide(), (Answers{{false, false, false, true}}));
}

TEST_F(RepeatDecisionFixture, FullPlaceholderMapStillServesKnownLines) {
    // One more distinct line than the cache keeps, spread over two chunks.
    Lines first_half;
    Lines second_half;
    for (std::size_t i = 0; i <= LineRepeatCache::REPEAT_CACHE_MAX_ENTRIES + 1; ++i) {
        (i % 2 == 0 ? first_half : second_half).push_back({"distinct line number " + std::to_string(i), true});
    }
    const std::string kept = first_half[3].first;
    const std::string last = second_half.back().first;  // the one not kept
    add_chunk(first_half);
    add_chunk(second_half);
    add_chunk({{kept, true}, {last, true}, {last, true}, {kept, true}});
    const Answers answers = decide();
    EXPECT_EQ(answers[2], (std::vector<bool>{true, false, false, true}));
    EXPECT_EQ(std::count(answers[0].begin(), answers[0].end(), true), 0);
}

// Each reference names the kept line it repeats: equal lines the same one in
// every chunk, different lines different ones, numbered in input order.
TEST_F(RepeatDecisionFixture, EveryReferenceNamesTheKeptLineItRepeats) {
    const std::string first = "the first repeated line";
    const std::string second = "the second repeated line";
    add_chunk({{"a line said once only", true}, {first, true}, {second, true}, {first, true}});
    add_chunk({{second, true}, {first, false}, {second, true}, {first, true}});
    // All collide with `first`.
    std::fill(chunks[1].hashes.begin(), chunks[1].hashes.end(), chunks[0].hashes[1]);
    add_chunk({{second, true}, {"a line said once more", true}, {first, true}});
    const std::vector<ChunkRepeats> repeats = decide_repeats();
    ASSERT_EQ(repeats.size(), 3u);
    EXPECT_EQ(repeats[0].references, (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(repeats[0].repeated, (std::vector<std::uint32_t>{1}));
    // Only the lines equal to the line whose hash they share repeat it.
    EXPECT_EQ(repeats[1].references, (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(repeats[1].repeated, (std::vector<std::uint32_t>{1}));
    EXPECT_EQ(repeats[2].references, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(repeats[2].repeated, (std::vector<std::uint32_t>{2, 1}));
}

}  // namespace
}  // namespace zantibrel
