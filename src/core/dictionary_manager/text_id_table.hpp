// TextIdTable: the hash table of one shard, and the hashed and stored texts it holds.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <optional>
#include <string_view>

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
// nothing again. Its bytes lie in the storage of the table that holds it.
struct StoredText {
    std::string_view text;
    std::size_t hash;
};

// A text -> id table of open addressing: a power of two of slots, at most
// half full, probed in turn. A slot holds a text's full hash beside a pointer
// to its entry, so a probe reads an entry only where the hashes agree (an
// entry of a large table lies far from its slot), and growth places every
// slot again from its hash alone. Each entry and its text's bytes are taken
// as one block from blocks the table gives back all at once when it goes:
// a hit reads one line, an entry never moves (others point at its text),
// and nothing is walked to drop the table. Each entry also names the one
// stored before it, so the slots can be let go while no text is looked up
// and placed again from the entries alone.
class TextIdTable {
public:
    TextIdTable() = default;
    TextIdTable(const TextIdTable&) = delete;
    TextIdTable& operator=(const TextIdTable&) = delete;

    // Stores `key`, not yet stored, under `id`, its text copied.
    const StoredText& store(const HashedText& key, std::uint64_t id);
    // The id stored under `key`, if any. Writes where the slots were let go
    // (see release_slots).
    std::optional<std::uint64_t> find(const HashedText& key);
    // Lets the slots go and keeps every entry: for a table no text will be
    // looked up in for a while, whose slots (at most half full) would take
    // more room than its entries. The next find or store places them again.
    void release_slots();
    // Asks for the first slot of a text with this hash to be brought near,
    // ahead of its search. Safe while another thread stores: a hint only,
    // it reads no slot. The slots and their count may then belong to
    // different sizes: the address is made as a number, and a prefetch of
    // any address is harmless.
    void prefetch(std::size_t hash) const {
        const Slot* slots = slots_.load(std::memory_order_relaxed);
        const unsigned shift = shift_.load(std::memory_order_relaxed);
        if (!slots || shift >= kHashBits) return;
        const std::uintptr_t slot = reinterpret_cast<std::uintptr_t>(slots) + first_slot(hash, shift) * sizeof(Slot);
        __builtin_prefetch(reinterpret_cast<const void*>(slot));
    }

    std::size_t size() const { return size_; }

private:
    struct Entry {
        StoredText stored;
        std::uint64_t id;
        const Entry* stored_before;  // null for the first
    };
    struct Slot {
        std::size_t hash;
        const Entry* entry;  // null: free
    };

    // A text's first slot is chosen by its hash's high bits: a sharded map
    // picks a table by the low bits, which all of one table's texts share.
    // Only for a table with slots.
    static std::size_t first_slot(std::size_t hash, unsigned shift) { return hash >> shift; }
    static std::size_t mask_of(unsigned shift) { return ~std::size_t{0} >> shift; }
    // Twice the slots, each placed again from its hash.
    void grow();
    // Slots for the entries again, if they were let go: as many as growth
    // would have made, each entry placed from its hash.
    void place_released_entries();
    void place(const Slot& slot);

    static constexpr unsigned kHashBits = sizeof(std::size_t) * 8;
    static constexpr unsigned kLeastSlotBits = 4;

    std::pmr::monotonic_buffer_resource storage_;
    std::unique_ptr<Slot[]> owned_slots_;
    // The same slots and their count (as a shift of the hash) as relaxed
    // atomics, read without the table's lock by prefetch only.
    std::atomic<Slot*> slots_{nullptr};
    std::atomic<unsigned> shift_{kHashBits};  // kHashBits: no slots yet
    std::size_t size_ = 0;
    const Entry* last_stored_ = nullptr;
};

}  // namespace zantibrel
