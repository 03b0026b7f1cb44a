#include "core/dictionary_manager/sharded_map.hpp"

#include <bit>
#include <functional>
#include <thread>

namespace zantibrel {

namespace {

constexpr std::size_t kFirstSlots = 16;

// Where a probe for `hash` starts. The low bits of the hash chose the shard,
// so they are the same for every key of it: the start takes the bits above.
std::size_t first_slot(std::size_t hash, std::size_t mask) { return std::rotr(hash, 20) & mask; }

}  // namespace

std::size_t shard_count() {
    static const std::size_t count = [] {
        const std::size_t cpus = std::thread::hardware_concurrency();
        return cpus == 0 ? std::size_t{4} : std::bit_ceil(cpus * 4);
    }();
    return count;
}

ShardedMap::ShardedMap() : shards_(std::make_unique<Shard[]>(shard_count())) {}

std::size_t ShardedMap::hash_of(std::string_view key) { return std::hash<std::string_view>{}(key); }

ShardedMap::Shard& ShardedMap::shard_for(std::size_t hash) { return shards_[hash & (shard_count() - 1)]; }

const ShardedMap::Slot* ShardedMap::Shard::find(std::size_t hash, std::string_view key) const {
    if (slots.empty()) return nullptr;
    const std::size_t mask = slots.size() - 1;
    for (std::size_t i = first_slot(hash, mask);; i = (i + 1) & mask) {
        const Slot& slot = slots[i];
        if (slot.text == nullptr) return nullptr;
        if (slot.hash == hash && *slot.text == key) return &slot;
    }
}

const std::string& ShardedMap::Shard::add(std::size_t hash, std::string_view key, std::uint64_t id) {
    // At most three quarters of the slots are used, so a probe always ends.
    if ((used + 1) * 4 > slots.size() * 3) grow();
    const std::string& stored = texts.emplace_front(key);
    const std::size_t mask = slots.size() - 1;
    std::size_t i = first_slot(hash, mask);
    while (slots[i].text != nullptr) i = (i + 1) & mask;
    slots[i] = Slot{hash, &stored, id};
    ++used;
    return stored;
}

void ShardedMap::Shard::grow() {
    std::vector<Slot> old = std::move(slots);
    slots.assign(old.empty() ? kFirstSlots : old.size() * 2, Slot{});
    const std::size_t mask = slots.size() - 1;
    for (const Slot& slot : old) {
        if (slot.text == nullptr) continue;
        std::size_t i = first_slot(slot.hash, mask);
        while (slots[i].text != nullptr) i = (i + 1) & mask;
        slots[i] = slot;
    }
}

}  // namespace zantibrel
