#include "core/dictionary_manager/sharded_map.hpp"

#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <thread>
#include <vector>

namespace zantibrel {
namespace {

void store(ShardedMap& map, std::string_view key, std::uint64_t id) {
    const HashedText hashed(key);
    ShardedMap::Shard& shard = map.shard_for(hashed);
    std::unique_lock guard(shard.lock);
    shard.table.store(hashed, id);
}

std::optional<std::uint64_t> find(ShardedMap& map, std::string_view key) {
    const HashedText hashed(key);
    ShardedMap::Shard& shard = map.shard_for(hashed);
    // A find may place released slots again: it writes.
    std::unique_lock guard(shard.lock);
    return shard.table.find(hashed);
}

TEST(ShardedMap, FindsNothingBeforeTheFirstStoreAndEveryStoredKeyAfter) {
    ShardedMap map;
    EXPECT_EQ(find(map, "a"), std::nullopt);
    EXPECT_EQ(find(map, ""), std::nullopt);
    const std::vector<std::pair<std::string, std::uint64_t>> entries = {{"a", 1}, {"", 2}, {"/usr/lib/x", 3}};
    for (const auto& [key, id] : entries) store(map, key, id);
    for (const auto& [key, id] : entries) EXPECT_EQ(find(map, key), id) << key;
    EXPECT_EQ(find(map, "b"), std::nullopt);
}

// Threads that race to store the first keys of a map must all land in one
// set of shards: a key stored by any of them is found afterwards. Each asks
// for a later key's slot first, without a lock, while others grow the tables
// (the thread-sanitizer build, which runs the tests named "Concurren...",
// holds that to be no race).
TEST(ShardedMap, ConcurrentFirstStoresLandInOneSetOfShards) {
    constexpr std::uint64_t kThreads = 8;
    constexpr std::uint64_t kKeysPerThread = 64;
    ShardedMap map;
    std::vector<std::thread> threads;
    for (std::uint64_t t = 0; t < kThreads; ++t) {
        threads.emplace_back([&map, t] {
            for (std::uint64_t k = 0; k < kKeysPerThread; ++k) {
                const std::uint64_t id = t * kKeysPerThread + k;
                map.prefetch(HashedText("key" + std::to_string(id + 1)));
                store(map, "key" + std::to_string(id), id);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    for (std::uint64_t id = 0; id < kThreads * kKeysPerThread; ++id) {
        EXPECT_EQ(find(map, "key" + std::to_string(id)), id);
    }
}

// Threads storing at once, each under its shard's lock, grow every table
// past several sizes and fill many blocks, a few texts larger than a block
// among them: every text is found afterwards and reads back whole through
// what its store gave, which never moved.
TEST(ShardedMap, ConcurrentStoresThroughGrowthKeepEveryText) {
    constexpr std::uint64_t kThreads = 8;
    constexpr std::uint64_t kKeysPerThread = 2000;
    const auto text_of = [](std::uint64_t id) {
        std::string text = "/usr/lib/x" + std::to_string(id) + "/a.so";
        if (id % 997 == 0) text.append(70000, 'z');
        return text;
    };
    ShardedMap map;
    std::vector<std::vector<const StoredText*>> stored(kThreads);
    std::vector<std::thread> threads;
    for (std::uint64_t t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (std::uint64_t k = 0; k < kKeysPerThread; ++k) {
                const std::uint64_t id = k * kThreads + t;
                map.prefetch(HashedText(text_of(id + kThreads)));
                const std::string text = text_of(id);
                const HashedText key(text);
                ShardedMap::Shard& shard = map.shard_for(key);
                std::unique_lock guard(shard.lock);
                stored[t].push_back(&shard.table.store(key, id));
            }
        });
    }
    for (auto& thread : threads) thread.join();
    for (std::uint64_t id = 0; id < kThreads * kKeysPerThread; ++id) EXPECT_EQ(find(map, text_of(id)), id);
    for (const auto& texts : stored) {
        for (const StoredText* text : texts) EXPECT_EQ(text->text(), text_of(text->id()));
    }
}

}  // namespace
}  // namespace zantibrel
