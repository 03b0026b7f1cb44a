#pragma once

#include <cstddef>
#include <cstdint>
#include <forward_list>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

namespace zantibrel {

// A text -> id map split into shards, each an open-addressing table behind
// its own reader-writer lock. A key is hashed once per lookup: the hash picks
// the shard and the slot, and is kept with the entry so that a probe compares
// texts only when the hashes agree. A stored text never moves (it lives in a
// node of its own; a table that grows moves only its slots), so others may
// point at it.
class ShardedMap {
public:
    ShardedMap();

    // The id stored with `key`. On first sight `new_id()` gives one, a copy
    // of the key is stored with it, and `added(id, stored_text)` runs while the
    // shard is still write-locked: no two threads ever add the same key.
    template <class NewId, class Added>
    std::uint64_t find_or_add(std::string_view key, NewId new_id, Added added) {
        const std::size_t hash = hash_of(key);
        Shard& shard = shard_for(hash);
        {
            std::shared_lock guard(shard.lock);
            if (const Slot* slot = shard.find(hash, key)) return slot->id;
        }
        std::unique_lock guard(shard.lock);
        if (const Slot* slot = shard.find(hash, key)) return slot->id;
        const std::uint64_t id = new_id();
        const std::string& stored = shard.add(hash, key, id);
        added(id, stored);
        return id;
    }

private:
    struct Slot {
        std::size_t hash = 0;
        const std::string* text = nullptr;  // null: a free slot
        std::uint64_t id = 0;
    };

    struct Shard {
        mutable std::shared_mutex lock;
        std::vector<Slot> slots;  // empty, or a power of two of them
        std::size_t used = 0;
        std::forward_list<std::string> texts;

        const Slot* find(std::size_t hash, std::string_view key) const;
        const std::string& add(std::size_t hash, std::string_view key, std::uint64_t id);
        void grow();
    };

    static std::size_t hash_of(std::string_view key);
    Shard& shard_for(std::size_t hash);

    std::unique_ptr<Shard[]> shards_;
};

// The smallest power of two at or above four times the logical processors
// (4 when their number is unknown); the same for every map of the process.
std::size_t shard_count();

}  // namespace zantibrel
