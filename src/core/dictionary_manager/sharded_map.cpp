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

std::optional<std::string> ShardedMap::find(std::string_view key) const {
    const Shard& shard = shard_for(key);
    std::shared_lock guard(shard.lock);
    const auto it = shard.map.find(key);
    if (it == shard.map.end()) return std::nullopt;
    return it->second;
}

void ShardedMap::insert(std::string key, std::string value) {
    Shard& shard = shard_for(key);
    std::unique_lock guard(shard.lock);
    shard.map.try_emplace(std::move(key), std::move(value));
}

void ShardedMap::for_each(const std::function<void(const std::string&, const std::string&)>& visit) const {
    for (std::size_t i = 0; i < shard_count(); ++i) {
        std::shared_lock guard(shards_[i].lock);
        for (const auto& [key, value] : shards_[i].map) visit(key, value);
    }
}

}  // namespace zantibrel
