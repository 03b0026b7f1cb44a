// TextIdTable: the hash table of one shard, and the hashed and stored texts it holds.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "core/dictionary_manager/stored_text.hpp"
#include "core/dictionary_manager/text_blocks.hpp"

namespace zantibrel {

// A text with its hash, made once: it picks the shard and searches it.
struct HashedText {
    explicit HashedText(std::string_view text);
    // A text whose hash is already known: the one the other constructor
    // would make, which a table whose slots were let go makes again.
    HashedText(std::string_view text, std::size_t hash) : text(text), hash(hash) {}
    std::string_view text;
    std::size_t hash;
};

// A text -> id table of open addressing: slots probed in turn, at most four
// fifths full, half again as many made when they fill. A slot is eight bytes:
// the high half of a text's hash beside the place of its stored text, so a
// probe reads a stored text only where those halves agree (a stored text of
// a large table lies far from its slot; a miss almost never reads one), and
// growth places every slot again from its slot alone. The stored texts lie
// packed in the table's blocks: a hit reads one line, a stored text never
// moves (others point at it), and nothing is walked to drop the table. The
// slots can be let go while no text is looked up, and placed again from
// the blocks alone, each text hashed anew.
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
    // Lets the slots go and keeps every stored text: for a table no text
    // will be looked up in for a while. The next find or store places them
    // again.
    void release_slots();
    // Visits every stored text in the order stored, the slots let go first
    // and each block of texts once visited (TextBlocks::take_each): for a
    // table no text will be looked up in again. Leaves the table empty.
    template <class Visit, class BlockGoes>
    void take_texts(Visit visit, BlockGoes before_block_goes) {
        release_slots();
        size_ = 0;
        texts_.take_each(visit, before_block_goes);
    }
    // Hands every block of texts over whole, the slots let go first
    // (TextBlocks::take_blocks). Leaves the table empty.
    std::vector<TextBlocks::Block> take_blocks() {
        release_slots();
        size_ = 0;
        return texts_.take_blocks();
    }
    // Asks for the first slot of a text with this hash to be brought near,
    // ahead of its search. Safe while another thread stores: a hint only,
    // it reads no slot. The slots and their count may then belong to
    // different sizes: the address is made as a number, and a prefetch of
    // any address is harmless.
    void prefetch(std::size_t hash) const {
        const Slot* slots = slots_.load(std::memory_order_relaxed);
        const std::size_t count = count_.load(std::memory_order_relaxed);
        if (!slots || count == 0) return;
        const std::uintptr_t slot =
            reinterpret_cast<std::uintptr_t>(slots) + first_slot(tag_of(hash), count) * sizeof(Slot);
        __builtin_prefetch(reinterpret_cast<const void*>(slot));
    }

    std::size_t size() const { return size_; }

private:
    // The high half of a hash, then the place of its stored text; 0: free
    // (no place is 0).
    using Slot = std::uint64_t;

    static std::uint32_t tag_of(std::size_t hash) { return static_cast<std::uint32_t>(hash >> 32); }
    static std::uint32_t tag_of_slot(Slot slot) { return static_cast<std::uint32_t>(slot >> 32); }
    static TextBlocks::Place place_of_slot(Slot slot) { return static_cast<TextBlocks::Place>(slot); }
    // A text's first slot is chosen by its hash's high half, scaled to the
    // count: a sharded map picks a table by the low bits, which all of one
    // table's texts share. The places a table names bound its texts far
    // below 2^32 slots.
    static std::size_t first_slot(std::uint32_t tag, std::size_t count) {
        return static_cast<std::size_t>((std::uint64_t{tag} * count) >> 32);
    }
    // The slot count after `count`, the first made being kLeastSlots.
    static std::size_t grown_count(std::size_t count);
    static bool fits(std::size_t entries, std::size_t count) { return entries * 5 <= count * 4; }
    // Slots of the count after the present one, each placed again.
    void grow();
    // Slots for the stored texts again, if they were let go: as many as
    // growth would have made, each placed from its text's hash.
    void place_released_entries();
    // Takes `count` fresh slots, handing back the old ones.
    std::unique_ptr<Slot[]> take_new_slots(std::size_t count);
    void place(Slot slot);

    static constexpr std::size_t kLeastSlots = 16;

    TextBlocks texts_;
    std::unique_ptr<Slot[]> owned_slots_;
    // The same slots and their count as relaxed atomics, read without the
    // table's lock by prefetch only.
    std::atomic<Slot*> slots_{nullptr};
    std::atomic<std::size_t> count_{0};
    std::size_t size_ = 0;
};

}  // namespace zantibrel
