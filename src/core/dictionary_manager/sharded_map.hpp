#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <optional>
#include <shared_mutex>
#include <string_view>
#include <unordered_map>

namespace zantibrel {

// A text with its hash, made once: it picks the shard and searches it.
struct HashedText {
    explicit HashedText(std::string_view text);
    // A text whose hash is already known, as a stored text's is.
    HashedText(std::string_view text, std::size_t hash) : text(text), hash(hash) {}
    std::string_view text;
    std::size_t hash;
};

// A stored text keeps the hash it was stored under, so storing it hashes
// nothing again. Its bytes lie in the storage of the shard that holds it.
struct StoredText {
    std::string_view text;
    std::size_t hash;
};

struct HashedTextHash {
    using is_transparent = void;
    std::size_t operator()(const HashedText& key) const { return key.hash; }
    std::size_t operator()(const StoredText& stored) const { return stored.hash; }
};

struct SameText {
    using is_transparent = void;
    bool operator()(const HashedText& key, const StoredText& stored) const { return key.text == stored.text; }
    bool operator()(const StoredText& stored, const HashedText& key) const { return key.text == stored.text; }
    bool operator()(const StoredText& a, const StoredText& b) const { return a.text == b.text; }
};

// A text -> id map split into shards, each a hash table behind its own
// reader-writer lock. A stored text never moves (the tables keep their nodes
// in place when they grow, and its bytes stay where they were copied), so
// others may point at it. Most calls intern nothing, so the shards are made
// by the first thread that asks for one: until then a map costs one pointer
// to build and to drop.
class ShardedMap {
public:
    struct Shard {
        mutable std::shared_mutex lock;
        // The table's nodes and the texts' bytes, taken from blocks the shard
        // gives back all at once when it goes: most entries of a call are
        // stored by the chunk managers, each dropped after its chunk, and a
        // node and a text each taken from the heap and freed one by one cost
        // more than the rest of storing them.
        std::pmr::monotonic_buffer_resource storage;
        // Searched with hashed views: a lookup builds no key and hashes
        // nothing again.
        std::pmr::unordered_map<StoredText, std::uint64_t, HashedTextHash, SameText> map{&storage};

        // Stores `key`, not yet stored, under `id`, its text copied into the
        // shard's storage; the caller holds the lock for writing.
        const StoredText& store(const HashedText& key, std::uint64_t id);
        // The id stored under `key`, if any; the caller holds the lock.
        std::optional<std::uint64_t> find(const HashedText& key) const;
    };

    ShardedMap() = default;
    ~ShardedMap();
    ShardedMap(const ShardedMap&) = delete;
    ShardedMap& operator=(const ShardedMap&) = delete;

    // The shard that stores `key`, made with its siblings on first use.
    Shard& shard_for(const HashedText& key);

private:
    Shard* made_shards();

    std::atomic<Shard*> shards_{nullptr};
};

// The smallest power of two at or above four times the logical processors
// (4 when their number is unknown); the same for every map of the process.
std::size_t shard_count();

}  // namespace zantibrel
