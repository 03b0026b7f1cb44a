#include "core/dictionary_manager/sharded_map.hpp"

#include <bit>
#include <thread>

#include "base/utils/fast_hash.hpp"
#include "core/dictionary_manager/each_entry.hpp"

namespace zantibrel {

std::size_t shard_count() {
    static const std::size_t count = [] {
        const std::size_t cpus = std::thread::hardware_concurrency();
        return cpus == 0 ? std::size_t{4} : std::bit_ceil(cpus * 4);
    }();
    return count;
}

HashedText::HashedText(std::string_view text) : text(text), hash(fast_hash(text)) {}

namespace {

std::size_t shard_index(const HashedText& key) { return key.hash & (shard_count() - 1); }

}  // namespace

ShardedMap::~ShardedMap() {
    Shard* shards = shards_.load(std::memory_order_relaxed);
    if (!shards) return;
    // A large map frees its texts on all cores, a shard per task: one thread
    // freeing a few hundred thousand nodes would hold up the end of the call.
    std::size_t stored = 0;
    for (std::size_t s = 0; s < shard_count(); ++s) stored += shards[s].map.size();
    if (stored >= kEntriesVisitedOnAllCores) {
        oneapi::tbb::parallel_for(std::size_t{0}, shard_count(), [&](std::size_t s) { shards[s].map = {}; });
    }
    delete[] shards;
}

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

ShardedMap::Shard& ShardedMap::shard_for(const HashedText& key) { return made_shards()[shard_index(key)]; }

std::optional<std::uint64_t> ShardedMap::find(const HashedText& key) const {
    const Shard* shards = shards_.load(std::memory_order_acquire);
    if (!shards) return std::nullopt;
    const Shard& shard = shards[shard_index(key)];
    std::shared_lock guard(shard.lock);
    const auto it = shard.map.find(key);
    if (it == shard.map.end()) return std::nullopt;
    return it->second;
}

}  // namespace zantibrel
