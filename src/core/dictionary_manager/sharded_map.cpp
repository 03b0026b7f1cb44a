#include "core/dictionary_manager/sharded_map.hpp"

#include <algorithm>
#include <bit>
#include <thread>

#include "base/utils/fast_hash.hpp"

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

ShardedMap::~ShardedMap() { delete[] shards_.load(std::memory_order_relaxed); }

const StoredText& ShardedMap::Shard::store(const HashedText& key, std::uint64_t id) {
    char* bytes = static_cast<char*>(storage.allocate(key.text.size(), 1));
    std::copy(key.text.begin(), key.text.end(), bytes);
    return map.emplace(StoredText{std::string_view(bytes, key.text.size()), key.hash}, id).first->first;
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

std::optional<std::uint64_t> ShardedMap::Shard::find(const HashedText& key) const {
    const auto it = map.find(key);
    if (it == map.end()) return std::nullopt;
    return it->second;
}

}  // namespace zantibrel
