// RepeatPlaceholders: the placeholders of a chunk's repeated lines, by the rank of the line each repeats.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <string>
#include <vector>

namespace zantibrel {

// The placeholders of a chunk's repeated lines, by the rank of the kept line
// each repeats, in memory of the chunk's arena. Open addressing, at most half
// full: a slot holds a rank beside its placeholder's place in a list, and a
// rank's first slot comes from a multiplication, so a lookup reads a slot or
// two side by side, where a node-based map divided the rank by its bucket
// count and then read a node lying apart among the chunk's other
// temporaries.
class RepeatPlaceholders {
public:
    explicit RepeatPlaceholders(std::pmr::memory_resource* memory)
        : slots_(kFirstSlots, Slot{}, memory), placeholders_(memory) {}

    // The placeholder of the rank, made by `make()` the first time the rank
    // is asked for; valid until the next call.
    template <class Make>
    const std::string& find_or_make(std::uint32_t rank, Make&& make) {
        Slot* slot = &slots_[slot_of(rank)];
        while (slot->place != kEmpty) {
            if (slot->rank == rank) return placeholders_[slot->place];
            slot = &slots_[next_slot(static_cast<std::size_t>(slot - slots_.data()))];
        }
        if (2 * (placeholders_.size() + 1) > slots_.size()) {
            grow();
            slot = &slots_[free_slot_of(rank)];
        }
        *slot = Slot{rank, static_cast<std::uint32_t>(placeholders_.size())};
        placeholders_.push_back(make());
        return placeholders_.back();
    }

    std::size_t size() const { return placeholders_.size(); }

private:
    static constexpr std::uint32_t kEmpty = UINT32_MAX;
    static constexpr std::size_t kFirstSlots = 64;

    struct Slot {
        std::uint32_t rank = 0;
        std::uint32_t place = kEmpty;
    };

    std::size_t slot_of(std::uint32_t rank) const {
        // Fibonacci hashing: the product's high bits, as many as the table's size takes.
        return static_cast<std::size_t>((rank * std::uint64_t{0x9E3779B97F4A7C15}) >> shift_);
    }
    std::size_t next_slot(std::size_t slot) const { return (slot + 1) & (slots_.size() - 1); }

    std::size_t free_slot_of(std::uint32_t rank) const {
        std::size_t slot = slot_of(rank);
        while (slots_[slot].place != kEmpty) slot = next_slot(slot);
        return slot;
    }

    void grow() {
        std::pmr::vector<Slot> old(slots_.size() * 2, Slot{}, slots_.get_allocator());
        old.swap(slots_);
        --shift_;
        for (const Slot& slot : old) {
            if (slot.place != kEmpty) slots_[free_slot_of(slot.rank)] = slot;
        }
    }

    std::pmr::vector<Slot> slots_;
    // 64 - log2 of the table's size.
    unsigned shift_ = 58;
    std::pmr::vector<std::string> placeholders_;
};

}  // namespace zantibrel
