// TextIdTable: storing a text with its id and finding it again by hash.

#include "core/dictionary_manager/text_id_table.hpp"

#include <utility>

#include "base/utils/fast_hash.hpp"

namespace zantibrel {

// Maps texts to ids by probing an array of slots, each holding the high half of a hash and the
// place of a text kept in TextBlocks. Both store and find first rebuild slots that release_slots
// dropped, so even a lookup may write and needs exclusive access. Slots grow before a new text is
// written, and neither growth nor release moves a stored text.
HashedText::HashedText(std::string_view text) : text(text), hash(fast_hash(text)) {}

const StoredText& TextIdTable::store(const HashedText& key, std::uint64_t id) {
    place_released_entries();
    // Counts the entry about to be added: 12 entries fit 16 slots (60 <= 64), while a 13th grows
    // them to 24. The free slots this leaves are what end the probes in find and place.
    if (!fits(size_ + 1, count_.load(std::memory_order_relaxed))) grow();
    const TextBlocks::Place where = texts_.store(key.text, id);
    place(Slot{tag_of(key.hash)} << 32 | where);
    ++size_;
    return texts_.at(where);
}

std::optional<std::uint64_t> TextIdTable::find(const HashedText& key) {
    place_released_entries();
    const Slot* slots = owned_slots_.get();
    if (!slots) return std::nullopt;
    const std::size_t count = count_.load(std::memory_order_relaxed);
    const std::uint32_t tag = tag_of(key.hash);
    for (std::size_t at = first_slot(tag, count);; at = at + 1 == count ? 0 : at + 1) {
        const Slot slot = slots[at];
        if (slot == 0) return std::nullopt;
        if (tag_of_slot(slot) != tag) continue;
        const StoredText& stored = texts_.at(place_of_slot(slot));
        // Different texts can share a tag, so the bytes decide; on a mismatch the probe goes on.
        if (stored.text() == key.text) return stored.id();
    }
}

void TextIdTable::place(Slot slot) {
    const std::size_t count = count_.load(std::memory_order_relaxed);
    std::size_t at = first_slot(tag_of_slot(slot), count);
    while (owned_slots_[at] != 0) at = at + 1 == count ? 0 : at + 1;
    owned_slots_[at] = slot;
}

std::size_t TextIdTable::grown_count(std::size_t count) { return count == 0 ? kLeastSlots : count + count / 2; }

std::unique_ptr<TextIdTable::Slot[]> TextIdTable::take_new_slots(std::size_t count) {
    std::unique_ptr<Slot[]> old = std::exchange(owned_slots_, std::make_unique<Slot[]>(count));
    count_.store(count, std::memory_order_relaxed);
    slots_.store(owned_slots_.get(), std::memory_order_relaxed);
    return old;
}

void TextIdTable::release_slots() {
    owned_slots_.reset();
    slots_.store(nullptr, std::memory_order_relaxed);
    count_.store(0, std::memory_order_relaxed);
}

void TextIdTable::place_released_entries() {
    if (owned_slots_ || size_ == 0) return;
    std::size_t count = grown_count(0);
    while (!fits(size_, count)) count = grown_count(count);
    take_new_slots(count);
    texts_.for_each([this](TextBlocks::Place where, const StoredText& stored) {
        place(Slot{tag_of(HashedText(stored.text()).hash)} << 32 | where);
    });
}

void TextIdTable::grow() {
    const std::size_t old_count = count_.load(std::memory_order_relaxed);
    const std::unique_ptr<Slot[]> old = take_new_slots(grown_count(old_count));
    for (std::size_t at = 0; at < old_count; ++at) {
        if (old[at] != 0) place(old[at]);
    }
}

}  // namespace zantibrel
