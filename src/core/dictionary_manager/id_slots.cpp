// IdSlots' segments and leaves: placing an id, filling it and reading it back without a lock.

#include "core/dictionary_manager/id_slots.hpp"

#include <bit>
#include <limits>

namespace zantibrel {

namespace {

// The part at `at`, made zeroed with `count` elements if no thread has
// made it yet.
template <class Element>
Element* made(std::atomic<Element*>& at, std::size_t count) {
    Element* part = at.load(std::memory_order_acquire);
    if (part) return part;
    Element* fresh = new Element[count]();
    if (at.compare_exchange_strong(part, fresh, std::memory_order_acq_rel, std::memory_order_acquire)) return fresh;
    delete[] fresh;  // another thread made it first; `part` is theirs
    return part;
}

template <class Element>
Element* found(std::atomic<Element*>& at, std::size_t count, bool make) {
    return make ? made(at, count) : at.load(std::memory_order_acquire);
}

struct Place {
    std::size_t part;
    std::uint64_t offset;
};

// The part of a doubling sequence that holds `index` (from 0), and the
// index's offset in it.
Place doubling_place(std::uint64_t index) {
    const std::uint64_t position = index + 1;
    const auto part = static_cast<std::size_t>(std::bit_width(position) - 1);
    return {part, position - (std::uint64_t{1} << part)};
}

}  // namespace

IdSlots::~IdSlots() { clear(); }

void IdSlots::clear() {
    for (Leaf& segment : segments_) delete[] segment.exchange(nullptr, std::memory_order_relaxed);
    for (std::size_t directory = 0; directory < kDirectories; ++directory) {
        Leaf* leaves = directories_[directory].exchange(nullptr, std::memory_order_relaxed);
        if (!leaves) continue;
        for (std::uint64_t leaf = 0; leaf < (std::uint64_t{1} << directory); ++leaf) {
            delete[] leaves[leaf].load(std::memory_order_relaxed);
        }
        delete[] leaves;
    }
}

IdSlots::Slot* IdSlots::slot_of(std::uint64_t id, bool make) const {
    // Ids past 2^64 - 2 would need room past the last directory; they are
    // never handed out.
    if (id < kLeafSlots - 1) {
        const Place place = doubling_place(id);
        Slot* slots = found(segments_[place.part], std::size_t{1} << place.part, make);
        return slots ? slots + place.offset : nullptr;
    }
    const std::uint64_t position = id + 1;
    const Place leaf = doubling_place(position / kLeafSlots - 1);
    Leaf* leaves = found(directories_[leaf.part], std::size_t{1} << leaf.part, make);
    if (!leaves) return nullptr;
    Slot* slots = found(leaves[leaf.offset], kLeafSlots, make);
    return slots ? slots + position % kLeafSlots : nullptr;
}

void IdSlots::set(std::uint64_t id, const StoredText* text) {
    slot_of(id, true)->store(text, std::memory_order_release);
}

const StoredText* IdSlots::get(std::uint64_t id) const {
    if (id == std::numeric_limits<std::uint64_t>::max()) return nullptr;
    const Slot* slot = slot_of(id, false);
    return slot ? slot->load(std::memory_order_acquire) : nullptr;
}

}  // namespace zantibrel
