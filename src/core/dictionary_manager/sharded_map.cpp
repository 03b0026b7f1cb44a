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

ShardedMap::ShardedMap() : shards_(std::make_unique<Shard[]>(shard_count())) {}

ShardedMap::Shard& ShardedMap::shard_for(std::string_view key) {
    return shards_[std::hash<std::string_view>{}(key) & (shard_count() - 1)];
}

const ShardedMap::Shard& ShardedMap::shard_for(std::string_view key) const {
    return shards_[std::hash<std::string_view>{}(key) & (shard_count() - 1)];
}

std::optional<std::uint64_t> ShardedMap::find(std::string_view key) const {
    const Shard& shard = shard_for(key);
    std::shared_lock guard(shard.lock);
    const auto it = shard.map.find(key);
    if (it == shard.map.end()) return std::nullopt;
    return it->second;
}

}  // namespace zantibrel
