// IdSlots: the text of each id of one placeholder kind, filled and read by many threads at once.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "core/dictionary_manager/sharded_map.hpp"

namespace zantibrel {

// The text of each id of one placeholder kind, filled and read by many
// threads at once without a lock. Ids are handed out nearly densely (from
// per-thread blocks, skipping the input's own placeholders), so the slots
// form one array: eight bytes per id, visited in id order with no sorting.
// The array grows in segments of doubling size that never move, each made
// zeroed by the first thread that needs it; an empty slot means "no text".
class IdSlots {
public:
    IdSlots() = default;
    ~IdSlots();
    IdSlots(const IdSlots&) = delete;
    IdSlots& operator=(const IdSlots&) = delete;

    // `text` must outlive the slots; each id is set once.
    void set(std::uint64_t id, const StoredText* text);
    const StoredText* get(std::uint64_t id) const;

    // Visits every filled slot in id order.
    template <class Visit>
    void for_each(Visit visit) const {
        const std::size_t end = segments_end_.load(std::memory_order_acquire);
        for (std::size_t segment = 0; segment < end; ++segment) {
            const Slot* slots = segments_[segment].load(std::memory_order_acquire);
            if (!slots) continue;
            const std::uint64_t first = (std::uint64_t{1} << segment) - 1;
            for (std::uint64_t offset = 0; offset < (std::uint64_t{1} << segment); ++offset) {
                if (const StoredText* text = slots[offset].load(std::memory_order_acquire))
                    visit(first + offset, *text);
            }
        }
    }

private:
    using Slot = std::atomic<const StoredText*>;
    // Segment k holds ids 2^k - 1 up to 2^(k+1) - 2.
    static constexpr std::size_t kSegments = 64;

    // Raises the end of the made segments to take in `segment`.
    void take_in_segment(std::size_t segment);

    std::array<std::atomic<Slot*>, kSegments> segments_{};
    // One past the last segment made: most kinds make a few low segments or
    // none, and a visit need not look at the rest.
    std::atomic<std::size_t> segments_end_{0};
};

}  // namespace zantibrel
