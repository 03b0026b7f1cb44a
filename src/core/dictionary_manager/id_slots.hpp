// IdSlots: the text of each id of one placeholder kind, filled and read by many threads at once.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "core/dictionary_manager/stored_text.hpp"

namespace zantibrel {

// The text of each id of one placeholder kind, filled and read by many
// threads at once without a lock. Ids are handed out nearly densely (from
// per-thread blocks, skipping the input's own placeholders), so the slots
// form one array: eight bytes per id, visited in id order with no sorting.
// The first ids lie in segments of doubling size (a kind of few ids takes
// little room); the rest in leaves of one size, so the room never runs far
// ahead of the ids, found through directory segments of doubling size. No
// part ever moves; each is made zeroed by the first thread that needs it,
// and an empty slot means "no text".
class IdSlots {
public:
    IdSlots() = default;
    ~IdSlots();
    IdSlots(const IdSlots&) = delete;
    IdSlots& operator=(const IdSlots&) = delete;

    // `text` must outlive the slots; each id is set once.
    void set(std::uint64_t id, const StoredText* text);
    const StoredText* get(std::uint64_t id) const;
    // Lets every slot go: no id has a text afterwards.
    void clear();

    // Visits every filled slot in id order.
    template <class Visit>
    void for_each(Visit visit) const {
        walk(visit, [](Leaf&, std::size_t) {});
    }

    // Visits every filled slot in id order, as for_each does, letting each
    // part of the slots go once its slots are visited and telling
    // `part_gone` the bytes of each part let go: for slots read once more
    // and then no longer, so that what is made from them takes the room
    // they leave. Leaves no id with a text.
    template <class Visit, class PartGone>
    void take_each(Visit visit, PartGone part_gone) {
        walk(visit, [&part_gone](Leaf& part, std::size_t slots) {
            Slot* gone = part.exchange(nullptr, std::memory_order_relaxed);
            if (!gone) return;
            delete[] gone;
            part_gone(slots * sizeof(Slot));
        });
        clear();
    }

private:
    using Slot = std::atomic<const StoredText*>;
    using Leaf = std::atomic<Slot*>;
    // Segment k holds ids 2^k - 1 up to 2^(k+1) - 2, below kLeafSlots - 1.
    static constexpr std::size_t kSegments = 12;
    static constexpr std::size_t kLeafSlots = std::size_t{1} << kSegments;
    // Directory k names leaves 2^k - 1 up to 2^(k+1) - 2; leaf n holds ids
    // (n + 1) * kLeafSlots - 1 up to (n + 2) * kLeafSlots - 2.
    static constexpr std::size_t kDirectories = 64 - kSegments;

    // Visits every filled slot in id order, `after_part` told each part
    // (a segment or a leaf) and its slot count once its slots are visited.
    template <class Visit, class AfterPart>
    void walk(Visit& visit, const AfterPart& after_part) const {
        for (std::size_t segment = 0; segment < kSegments; ++segment) {
            visit_slots(segments_[segment].load(std::memory_order_acquire), (std::uint64_t{1} << segment) - 1,
                        std::size_t{1} << segment, visit);
            after_part(segments_[segment], std::size_t{1} << segment);
        }
        for (std::size_t directory = 0; directory < kDirectories; ++directory) {
            Leaf* leaves = directories_[directory].load(std::memory_order_acquire);
            if (!leaves) continue;
            const std::uint64_t first_leaf = (std::uint64_t{1} << directory) - 1;
            for (std::uint64_t leaf = 0; leaf < (std::uint64_t{1} << directory); ++leaf) {
                visit_slots(leaves[leaf].load(std::memory_order_acquire), (first_leaf + leaf + 1) * kLeafSlots - 1,
                            kLeafSlots, visit);
                after_part(leaves[leaf], kLeafSlots);
            }
        }
    }
    template <class Visit>
    static void visit_slots(const Slot* slots, std::uint64_t first_id, std::size_t count, Visit& visit) {
        if (!slots) return;
        for (std::size_t offset = 0; offset < count; ++offset) {
            if (const StoredText* text = slots[offset].load(std::memory_order_acquire)) visit(first_id + offset, *text);
        }
    }
    // The slot of `id`, its parts made on the way where `make`; null where
    // a part is missing and not `make`.
    Slot* slot_of(std::uint64_t id, bool make) const;

    mutable std::array<Leaf, kSegments> segments_{};
    mutable std::array<std::atomic<Leaf*>, kDirectories> directories_{};
};

}  // namespace zantibrel
