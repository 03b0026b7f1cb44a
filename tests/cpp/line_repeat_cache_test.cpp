#include "core/compression_pipeline/line_repeat_cache.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zantibrel {
namespace {

struct CacheFixture : ::testing::Test {
    LineRepeatCache cache;

    // Asks about one line (with a line feed) as the decision pass does.
    bool ask(const std::string& text, bool line_feed = true) {
        const RepeatKey key{text, line_feed};
        return cache.is_reference(LineRepeatCache::line_hash(key), key);
    }
};

TEST_F(CacheFixture, ElevenByteKeysAreNeverCachedTwelveAre) {
    const std::string eleven = "0123456789";
    const std::string twelve = "0123456789a";
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(ask(eleven));
    EXPECT_FALSE(ask(twelve));
    EXPECT_TRUE(ask(twelve));
    // Without its line feed the same text is eleven bytes again.
    EXPECT_FALSE(ask(twelve, false));
    EXPECT_FALSE(ask(twelve, false));
}

TEST_F(CacheFixture, EveryLaterOccurrenceIsAReference) {
    const std::string line = "hello world line";
    EXPECT_FALSE(ask(line));
    EXPECT_TRUE(ask(line));
    EXPECT_TRUE(ask(line));
    // The line feed belongs to the key: the last line of an input is another line.
    EXPECT_FALSE(ask(line, false));
    EXPECT_TRUE(ask(line, false));
}

TEST_F(CacheFixture, AHashCollisionNeverMakesOneLineAnother) {
    const std::string first = "the first line here";
    const std::string other = "another line, same hash";
    const std::uint64_t hash = LineRepeatCache::line_hash({first, true});
    EXPECT_FALSE(cache.is_reference(hash, {first, true}));
    EXPECT_FALSE(cache.is_reference(hash, {other, true}));
    EXPECT_FALSE(cache.is_reference(hash, {other, true}));
    EXPECT_TRUE(cache.is_reference(hash, {first, true}));
}

TEST_F(CacheFixture, FullPlaceholderMapStillServesKnownLines) {
    // The cache keeps views: the lines live as long as it, as an input does.
    std::vector<std::string> line_text;
    for (std::size_t i = 0; i <= LineRepeatCache::REPEAT_CACHE_MAX_ENTRIES; ++i) {
        line_text.push_back("distinct line number " + std::to_string(i));
    }
    for (const std::string& line : line_text) ASSERT_FALSE(ask(line));
    for (const std::string& line : line_text) ASSERT_TRUE(ask(line));
    // The cache is full: a new line is not recorded, so it is sliced each
    // time it repeats, while a known one stays a reference.
    const std::string fresh = "a brand new repeated line";
    EXPECT_FALSE(ask(fresh));
    EXPECT_FALSE(ask(fresh));
    EXPECT_TRUE(ask(line_text[7]));
}

}  // namespace
}  // namespace zantibrel
