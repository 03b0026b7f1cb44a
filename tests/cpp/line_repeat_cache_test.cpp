#include "core/compression_pipeline/line_repeat_cache.hpp"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace zantibrel {
namespace {

struct CacheFixture : ::testing::Test {
    std::shared_ptr<DictionaryManager> manager = std::make_shared<DictionaryManager>();
    PluginContext context{manager};
    LineRepeatCache cache;
    LineRepeatCache::LocalMap local;
};

TEST_F(CacheFixture, ElevenByteKeysAreNeverCachedTwelveAre) {
    const std::string eleven = "0123456789\n";
    const std::string twelve = "0123456789a\n";
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(cache.lookup(eleven, context, local));
    EXPECT_FALSE(cache.lookup(twelve, context, local));
    auto second = cache.lookup(twelve, context, local);
    ASSERT_TRUE(second);
    EXPECT_EQ(*second, Token::dict_ref("$M1"));
    EXPECT_EQ(*manager->build_dictionary().macros.find("$M1"), twelve);
}

TEST_F(CacheFixture, LaterOccurrencesShareOnePlaceholderAcrossWorkers) {
    const std::string line = "hello world line\n";
    EXPECT_FALSE(cache.lookup(line, context, local));
    auto first_ref = cache.lookup(line, context, local);
    LineRepeatCache::LocalMap other_local;
    auto other_ref = cache.lookup(line, context, other_local);
    ASSERT_TRUE(first_ref && other_ref);
    EXPECT_EQ(*first_ref, *other_ref);
    EXPECT_EQ(*cache.lookup(line, context, local), *first_ref);
}

TEST_F(CacheFixture, FullPlaceholderMapStillServesKnownLines) {
    auto line_text = [](int i) { return "distinct line number " + std::to_string(i) + "\n"; };
    const int bound = static_cast<int>(LineRepeatCache::REPEAT_CACHE_MAX_ENTRIES) + 1;
    for (int i = 0; i < bound; ++i) {
        ASSERT_FALSE(cache.lookup(line_text(i), context, local));
    }
    for (int i = 0; i < bound; ++i) {
        ASSERT_TRUE(cache.lookup(line_text(i), context, local));
    }
    // The placeholder map is full: a new repeated line is sliced each time,
    // while a known one keeps its placeholder.
    const std::string fresh = "a brand new repeated line\n";
    EXPECT_FALSE(cache.lookup(fresh, context, local));
    EXPECT_FALSE(cache.lookup(fresh, context, local));
    LineRepeatCache::LocalMap cold;
    EXPECT_TRUE(cache.lookup(line_text(7), context, cold));
}

TEST_F(CacheFixture, ConcurrentWorkersAgreeOnThePlaceholder) {
    const std::string line = "a line every worker repeats\n";
    std::vector<std::optional<Token>> refs(8);
    std::vector<std::thread> workers;
    for (std::size_t w = 0; w < refs.size(); ++w) {
        workers.emplace_back([&, w] {
            LineRepeatCache::LocalMap own;
            PluginContext own_context(manager);
            for (int i = 0; i < 3; ++i) {
                if (auto r = cache.lookup(line, own_context, own)) refs[w] = r;
            }
        });
    }
    for (auto& t : workers) t.join();
    for (const auto& r : refs) {
        ASSERT_TRUE(r);
        EXPECT_EQ(*r, *refs[0]);
    }
    EXPECT_EQ(manager->build_dictionary().macros.size(), 1u);
}

}  // namespace
}  // namespace zantibrel
