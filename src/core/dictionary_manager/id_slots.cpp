// IdSlots' segments: placing an id, filling it and reading it back without a lock.

#include "core/dictionary_manager/id_slots.hpp"

#include <bit>
#include <limits>

namespace zantibrel {

namespace {

struct Place {
    std::size_t segment;
    std::uint64_t offset;
};

Place place_of(std::uint64_t id) {
    // Ids past 2^64 - 2 would need a 65th segment; they are never handed out.
    const std::uint64_t position = id + 1;
    const std::size_t segment = static_cast<std::size_t>(std::bit_width(position) - 1);
    return {segment, position - (std::uint64_t{1} << segment)};
}

}  // namespace

IdSlots::~IdSlots() {
    // Every segment made lies below the end; most kinds of a call make none.
    const std::size_t end = segments_end_.load(std::memory_order_relaxed);
    for (std::size_t segment = 0; segment < end; ++segment) delete[] segments_[segment].load(std::memory_order_relaxed);
}

void IdSlots::set(std::uint64_t id, const StoredText* text) {
    const Place place = place_of(id);
    std::atomic<Slot*>& segment = segments_[place.segment];
    Slot* slots = segment.load(std::memory_order_acquire);
    if (!slots) {
        Slot* fresh = new Slot[std::size_t{1} << place.segment]();
        if (segment.compare_exchange_strong(slots, fresh, std::memory_order_acq_rel, std::memory_order_acquire)) {
            slots = fresh;
            take_in_segment(place.segment);
        } else {
            delete[] fresh;  // another thread made it first; `slots` is theirs
        }
    }
    slots[place.offset].store(text, std::memory_order_release);
}

void IdSlots::take_in_segment(std::size_t segment) {
    std::size_t end = segments_end_.load(std::memory_order_acquire);
    while (end <= segment && !segments_end_.compare_exchange_weak(end, segment + 1, std::memory_order_acq_rel,
                                                                  std::memory_order_acquire)) {
    }
}

const StoredText* IdSlots::get(std::uint64_t id) const {
    if (id == std::numeric_limits<std::uint64_t>::max()) return nullptr;
    const Place place = place_of(id);
    const Slot* slots = segments_[place.segment].load(std::memory_order_acquire);
    return slots ? slots[place.offset].load(std::memory_order_acquire) : nullptr;
}

}  // namespace zantibrel
