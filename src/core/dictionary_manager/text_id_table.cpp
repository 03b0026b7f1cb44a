// TextIdTable: storing a text with its id and finding it again by hash.

#include "core/dictionary_manager/text_id_table.hpp"

#include <algorithm>
#include <new>
#include <utility>

#include "base/utils/fast_hash.hpp"

namespace zantibrel {

HashedText::HashedText(std::string_view text) : text(text), hash(fast_hash(text)) {}

const StoredText& TextIdTable::store(const HashedText& key, std::uint64_t id) {
    place_released_entries();
    if (!owned_slots_ || (size_ + 1) * 2 > mask_of(shift_.load(std::memory_order_relaxed)) + 1) grow();
    void* block = storage_.allocate(sizeof(Entry) + key.text.size(), alignof(Entry));
    char* bytes = static_cast<char*>(block) + sizeof(Entry);
    std::copy(key.text.begin(), key.text.end(), bytes);
    const Entry* entry = new (block) Entry{{std::string_view(bytes, key.text.size()), key.hash}, id, last_stored_};
    place(Slot{key.hash, entry});
    last_stored_ = entry;
    ++size_;
    return entry->stored;
}

std::optional<std::uint64_t> TextIdTable::find(const HashedText& key) {
    place_released_entries();
    const Slot* slots = owned_slots_.get();
    if (!slots) return std::nullopt;
    const unsigned shift = shift_.load(std::memory_order_relaxed);
    const std::size_t mask = mask_of(shift);
    for (std::size_t at = first_slot(key.hash, shift);; at = (at + 1) & mask) {
        const Slot& slot = slots[at];
        if (!slot.entry) return std::nullopt;
        if (slot.hash == key.hash && slot.entry->stored.text == key.text) return slot.entry->id;
    }
}

void TextIdTable::place(const Slot& slot) {
    const unsigned shift = shift_.load(std::memory_order_relaxed);
    const std::size_t mask = mask_of(shift);
    std::size_t at = first_slot(slot.hash, shift);
    while (owned_slots_[at].entry) at = (at + 1) & mask;
    owned_slots_[at] = slot;
}

void TextIdTable::release_slots() {
    owned_slots_.reset();
    slots_.store(nullptr, std::memory_order_relaxed);
    shift_.store(kHashBits, std::memory_order_relaxed);
}

void TextIdTable::place_released_entries() {
    if (owned_slots_ || size_ == 0) return;
    unsigned shift = kHashBits - kLeastSlotBits;
    while (size_ * 2 > mask_of(shift) + 1) --shift;
    owned_slots_ = std::make_unique<Slot[]>(mask_of(shift) + 1);
    shift_.store(shift, std::memory_order_relaxed);
    slots_.store(owned_slots_.get(), std::memory_order_relaxed);
    for (const Entry* entry = last_stored_; entry; entry = entry->stored_before) {
        place(Slot{entry->stored.hash, entry});
    }
}

void TextIdTable::grow() {
    const unsigned old_shift = shift_.load(std::memory_order_relaxed);
    const std::size_t old_count = owned_slots_ ? mask_of(old_shift) + 1 : 0;
    const unsigned shift = owned_slots_ ? old_shift - 1 : kHashBits - kLeastSlotBits;
    std::unique_ptr<Slot[]> old = std::exchange(owned_slots_, std::make_unique<Slot[]>(mask_of(shift) + 1));
    shift_.store(shift, std::memory_order_relaxed);
    slots_.store(owned_slots_.get(), std::memory_order_relaxed);
    for (std::size_t at = 0; at < old_count; ++at) {
        if (old[at].entry) place(old[at]);
    }
}

}  // namespace zantibrel
