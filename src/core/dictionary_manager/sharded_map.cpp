#include "core/dictionary_manager/sharded_map.hpp"

#include <bit>
#include <thread>

namespace zantibrel {

std::size_t shard_count() {
    static const std::size_t count = [] {
        const std::size_t cpus = std::thread::hardware_concurrency();
        return cpus == 0 ? std::size_t{4} : std::bit_ceil(cpus * 4);
    }();
    return count;
}

namespace {

std::size_t shard_index(std::string_view key) {
    return std::hash<std::string_view>{}(key) & (shard_count() - 1);
}

}  // namespace

ShardedMap::~ShardedMap() { delete[] shards_.load(std::memory_order_relaxed); }

ShardedMap::Shard* ShardedMap::made_shards() {
    Shard* shards = shards_.load(std::memory_order_acquire);
    if (shards) return shards;
    Shard* fresh = new Shard[shard_count()];
    if (shards_.compare_exchange_strong(shards, fresh, std::memory_order_acq_rel, std::memory_order_acquire)) {
        return fresh;
    }
    delete[] fresh;  // another thread made them first; `shards` are theirs
    return shards;
}

ShardedMap::Shard& ShardedMap::shard_for(std::string_view key) { return made_shards()[shard_index(key)]; }

std::optional<std::uint64_t> ShardedMap::find(std::string_view key) const {
    const Shard* shards = shards_.load(std::memory_order_acquire);
    if (!shards) return std::nullopt;
    const Shard& shard = shards[shard_index(key)];
    std::shared_lock guard(shard.lock);
    const auto it = shard.map.find(key);
    if (it == shard.map.end()) return std::nullopt;
    return it->second;
}

}  // namespace zantibrel
