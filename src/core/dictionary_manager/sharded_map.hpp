#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/utils/transparent_string_hash.hpp"

namespace zantibrel {

// A text -> id map split into shards, each a hash table behind its own
// reader-writer lock. A stored text never moves (the tables keep their nodes
// in place when they grow), so others may point at it. Most calls intern
// nothing, so the shards are made by the first thread that stores a text:
// until then a map costs one pointer to build and to drop.
class ShardedMap {
public:
    struct Shard {
        mutable std::shared_mutex lock;
        // Searched with views: a lookup builds no key.
        std::unordered_map<std::string, std::uint64_t, TransparentStringHash, std::equal_to<>> map;
    };

    ShardedMap() = default;
    ~ShardedMap();
    ShardedMap(const ShardedMap&) = delete;
    ShardedMap& operator=(const ShardedMap&) = delete;

    // The shard that stores `key`, made with its siblings on first use.
    Shard& shard_for(std::string_view key);

    std::optional<std::uint64_t> find(std::string_view key) const;

private:
    Shard* made_shards();

    std::atomic<Shard*> shards_{nullptr};
};

// The smallest power of two at or above four times the logical processors
// (4 when their number is unknown); the same for every map of the process.
std::size_t shard_count();

}  // namespace zantibrel
