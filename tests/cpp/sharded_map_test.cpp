#include "core/dictionary_manager/sharded_map.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zantibrel {
namespace {

// Enough keys to make every shard's table grow several times: each keeps the
// id it got first, and the text handed out on adding stays where it was.
TEST(ShardedMap, KeepsIdsAndStoredTextsAcrossGrowth) {
    ShardedMap map;
    constexpr std::uint64_t kKeys = 5000;
    std::vector<const std::string*> stored(kKeys, nullptr);
    std::uint64_t next_id = 100;
    for (std::uint64_t k = 0; k < kKeys; ++k) {
        const std::string key = "key-" + std::to_string(k);
        const std::uint64_t id = map.find_or_add(
            key, [&] { return next_id++; }, [&](std::uint64_t, const std::string& text) { stored[k] = &text; });
        EXPECT_EQ(id, 100 + k);
    }
    for (std::uint64_t k = 0; k < kKeys; ++k) {
        const std::string key = "key-" + std::to_string(k);
        bool added = false;
        const std::uint64_t id = map.find_or_add(
            key, [&] { return next_id++; }, [&](std::uint64_t, const std::string&) { added = true; });
        EXPECT_EQ(id, 100 + k);
        EXPECT_FALSE(added);
        ASSERT_NE(stored[k], nullptr);
        EXPECT_EQ(*stored[k], key);
    }
    EXPECT_EQ(next_id, 100 + kKeys);
}

// Keys that differ only past a shared start, and the empty key, are told apart.
TEST(ShardedMap, TellsCloseKeysApart) {
    ShardedMap map;
    std::uint64_t next_id = 1;
    const auto id_of = [&](std::string_view key) {
        return map.find_or_add(key, [&] { return next_id++; }, [](std::uint64_t, const std::string&) {});
    };
    const std::vector<std::string_view> keys = {"", "a", "ab", "abc", "abd", std::string_view("a\0b", 3)};
    for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(id_of(keys[i]), i + 1);
    for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(id_of(keys[i]), i + 1);
}

}  // namespace
}  // namespace zantibrel
