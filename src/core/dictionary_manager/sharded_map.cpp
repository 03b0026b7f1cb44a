// ShardedMap's shards: made on demand, searched, filled and brought near.

#include "core/dictionary_manager/sharded_map.hpp"

#include <bit>
#include <iterator>
#include <mutex>
#include <thread>

namespace zantibrel {

// Spreads texts over a power-of-two number of separately locked tables, picked by the low bits of
// a text's hash. The array of tables is published through one atomic pointer that stays null until
// shard_for first needs it; the bulk calls and prefetch treat null as an empty map. Bulk calls
// lock one shard at a time, so they don't capture the whole map at a single moment.
std::size_t shard_count() {
    static const std::size_t count = [] {
        const std::size_t cpus = std::thread::hardware_concurrency();
        return cpus == 0 ? std::size_t{4} : std::bit_ceil(cpus * 4);
    }();
    return count;
}

namespace {

// The mask works only for a power-of-two count: with 32 shards it is 31, so hash 69 picks shard 5.
std::size_t shard_index(const HashedText& key) { return key.hash & (shard_count() - 1); }

}  // namespace

ShardedMap::~ShardedMap() { delete[] shards_.load(std::memory_order_relaxed); }

ShardedMap::Shard* ShardedMap::made_shards() {
    Shard* shards = shards_.load(std::memory_order_acquire);
    if (shards) return shards;
    Shard* fresh = new Shard[shard_count()];
    // On failure the exchange loads the winner's pointer into `shards`, and the acquire order
    // makes its constructed shards visible to this thread.
    if (shards_.compare_exchange_strong(shards, fresh, std::memory_order_acq_rel, std::memory_order_acquire)) {
        return fresh;
    }
    delete[] fresh;  // another thread made them first; `shards` are theirs
    return shards;
}

ShardedMap::Shard& ShardedMap::shard_for(const HashedText& key) { return made_shards()[shard_index(key)]; }

void ShardedMap::release_slots() {
    Shard* shards = shards_.load(std::memory_order_acquire);
    if (!shards) return;
    for (std::size_t i = 0; i < shard_count(); ++i) {
        std::unique_lock guard(shards[i].lock);
        shards[i].table.release_slots();
    }
}

std::vector<TextBlocks::Block> ShardedMap::take_blocks() {
    std::vector<TextBlocks::Block> blocks;
    Shard* shards = shards_.load(std::memory_order_acquire);
    if (!shards) return blocks;
    for (std::size_t i = 0; i < shard_count(); ++i) {
        std::unique_lock guard(shards[i].lock);
        std::vector<TextBlocks::Block> taken = shards[i].table.take_blocks();
        blocks.insert(blocks.end(), std::make_move_iterator(taken.begin()), std::make_move_iterator(taken.end()));
    }
    return blocks;
}

void ShardedMap::prefetch(const HashedText& key) const {
    // Shards not made yet hold nothing to bring near.
    if (const Shard* shards = shards_.load(std::memory_order_acquire))
        shards[shard_index(key)].table.prefetch(key.hash);
}

}  // namespace zantibrel
