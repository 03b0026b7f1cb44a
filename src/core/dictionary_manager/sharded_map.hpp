#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/utils/transparent_string_hash.hpp"

namespace zantibrel {

// A text -> text map split into shards, each a hash table behind its own
// reader-writer lock. Unlike a lock-free table it can be visited while other
// threads insert, which the mid-call dictionary snapshots need.
class ShardedMap {
public:
    struct Shard {
        mutable std::shared_mutex lock;
        // Searched with views: a lookup builds no key.
        std::unordered_map<std::string, std::string, TransparentStringHash, std::equal_to<>> map;
    };

    ShardedMap();

    Shard& shard_for(std::string_view key);
    const Shard& shard_for(std::string_view key) const;

    std::optional<std::string> find(std::string_view key) const;
    // Adds the pair unless the key is present.
    void insert(std::string key, std::string value);
    // Visits every pair, shard by shard under the shard's read lock.
    void for_each(const std::function<void(const std::string&, const std::string&)>& visit) const;

private:
    std::unique_ptr<Shard[]> shards_;
};

// The smallest power of two at or above four times the logical processors
// (4 when their number is unknown); the same for every map of the process.
std::size_t shard_count();

}  // namespace zantibrel
