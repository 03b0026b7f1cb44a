// ShardedMap: a text-to-id map split into shards, each behind its own lock.
#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <shared_mutex>

#include "core/dictionary_manager/text_id_table.hpp"

namespace zantibrel {

// The smallest power of two at or above four times the logical processors
// (4 when their number is unknown); the same for every map of the process.
std::size_t shard_count();

// A text -> id map split into shards, each a hash table behind its own
// reader-writer lock. A stored text never moves, so others may point at it.
// Most calls intern nothing, so the shards are made by the first thread that
// asks for one: until then a map costs one pointer to build and to drop.
class ShardedMap {
public:
    struct Shard {
        mutable std::shared_mutex lock;
        // Stored and searched under the write lock.
        TextIdTable table;
    };

    ShardedMap() = default;
    ~ShardedMap();
    ShardedMap(const ShardedMap&) = delete;
    ShardedMap& operator=(const ShardedMap&) = delete;

    // The shard that stores `key`, made with its siblings on first use.
    Shard& shard_for(const HashedText& key);
    // Asks for the slot where `key`'s search begins to be brought near,
    // without a lock: for a caller that knows the texts it will look up a
    // few ahead.
    void prefetch(const HashedText& key) const;
    // Lets every shard's slots go, keeping the texts (TextIdTable::release_slots).
    void release_slots();
    // Visits every stored text, shard by shard in the order stored, each
    // shard's slots let go and each block of texts once visited
    // (TextIdTable::take_texts). Leaves no text stored.
    template <class Visit, class BlockGoes>
    void take_texts(Visit visit, BlockGoes before_block_goes) {
        Shard* shards = shards_.load(std::memory_order_acquire);
        if (!shards) return;
        for (std::size_t i = 0; i < shard_count(); ++i) {
            std::unique_lock guard(shards[i].lock);
            shards[i].table.take_texts(visit, before_block_goes);
        }
    }
    // Hands every shard's blocks of texts over whole (TextIdTable::take_blocks).
    // Leaves no text stored.
    std::vector<TextBlocks::Block> take_blocks();

private:
    Shard* made_shards();

    std::atomic<Shard*> shards_{nullptr};
};

}  // namespace zantibrel
