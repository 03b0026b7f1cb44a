// OrderedMap: a string-keyed map that visits its entries in insertion order.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/utils/each_entry.hpp"
#include "base/utils/fast_hash.hpp"
#include "base/utils/released_list.hpp"
#include "base/utils/worker_pool.hpp"

namespace zantibrel {

// A string-keyed map that visits its entries in insertion order, so that a
// result written from it depends on the input only, never on hash seeds.
// Each key is held once, in its entry: the index beside the entries holds
// only positions (open addressing, at most half full), so a dictionary of
// many short paths costs little more than its texts, and a lookup by view
// builds no key.
template <class V>
class OrderedMap {
public:
    using Entry = std::pair<std::string, V>;

    OrderedMap() = default;

    // The entries in their order, as if each were inserted in turn (a later
    // equal key gives the earlier entry its value), taken over without
    // copying a key or value.
    explicit OrderedMap(std::vector<Entry> entries) : entries_(std::move(entries)) {
        if (entries_.size() > kMaxEntries) throw std::length_error("OrderedMap: too many entries");
        if (entries_.size() >= kEntriesVisitedOnAllCores && pool_has_many_workers() &&
            index_distinct_keys_on_all_cores()) {
            return;
        }
        index_in_turn();
    }

    // Hands the entries over in their order and leaves the map empty.
    std::vector<Entry> release_entries() {
        release_list(slots_);
        return std::exchange(entries_, {});
    }

    // Room for `count` entries without moving the ones already held.
    void reserve(std::size_t count) {
        entries_.reserve(count);
        if (count * 2 > slots_.size()) rebuild_index(count);
    }

    // Inserts a new entry at the end, or replaces the value of an existing
    // key in place (its position is kept).
    void insert_or_assign(std::string key, V value) {
        const std::size_t hash = hash_of(key);
        if (const auto position = position_of(key, hash)) {
            entries_[*position].second = std::move(value);
            return;
        }
        if (entries_.size() >= kMaxEntries) throw std::length_error("OrderedMap: too many entries");
        if ((entries_.size() + 1) * 2 > slots_.size()) rebuild_index(entries_.size() + 1);
        place(hash, entries_.size());
        entries_.emplace_back(std::move(key), std::move(value));
    }

    const V* find(std::string_view key) const {
        const auto position = position_of(key, hash_of(key));
        return position ? &entries_[*position].second : nullptr;
    }

    bool contains(std::string_view key) const { return position_of(key, hash_of(key)).has_value(); }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    friend bool operator==(const OrderedMap& a, const OrderedMap& b) { return a.entries_ == b.entries_; }

private:
    // A slot holds an entry's position + 1 in its low half and the high half
    // of the key's hash in its high half, so a probe reads the entry only
    // where the hashes agree (a large map's entries lie far apart in
    // memory); 0 marks it free.
    using Slot = std::uint64_t;
    static constexpr Slot kFree = 0;
    static constexpr std::size_t kMaxEntries = 0xFFFFFFFEu;
    static constexpr Slot kPositionBits = 0xFFFFFFFFu;
    // How many keys ahead a built index's slot is asked for.
    static constexpr std::size_t kSlotsReadAhead = 16;

    static Slot slot_of(std::size_t hash, std::size_t position) {
        return (static_cast<Slot>(hash) & ~kPositionBits) | static_cast<Slot>(position + 1);
    }

    static std::size_t hash_of(std::string_view key) { return fast_hash(key); }

    // Where a walk of the index for a key ends: the slot holding it, with its
    // entry's position, or the free slot it would be placed in.
    struct Probe {
        std::size_t slot = 0;
        std::optional<std::size_t> position;
    };

    // `hash` is hash_of(key), computed once by callers that also place the
    // key. The index must have slots.
    Probe probe_for(std::string_view key, std::size_t hash) const {
        const std::size_t mask = slots_.size() - 1;
        const Slot hash_half = static_cast<Slot>(hash) & ~kPositionBits;
        for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            const Slot held = slots_[slot];
            if (held == kFree) return {slot, std::nullopt};
            const std::size_t position = static_cast<std::size_t>(held & kPositionBits) - 1;
            if ((held & ~kPositionBits) == hash_half && entries_[position].first == key) return {slot, position};
        }
    }

    std::optional<std::size_t> position_of(std::string_view key, std::size_t hash) const {
        if (slots_.empty()) return std::nullopt;
        return probe_for(key, hash).position;
    }

    void place(std::size_t hash, std::size_t position) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t slot = hash & mask;
        while (slots_[slot] != kFree) slot = (slot + 1) & mask;
        slots_[slot] = slot_of(hash, position);
    }

    // At least twice `count` slots, a power of two.
    static std::size_t slot_count_for(std::size_t count) {
        std::size_t slot_count = 8;
        while (slot_count < count * 2) slot_count *= 2;
        return slot_count;
    }

    // An empty index of slot_count_for(count) slots.
    void clear_index(std::size_t count) { slots_.assign(slot_count_for(count), kFree); }

    // The index of the entries as they stand, each key placed in turn: a
    // later equal key gives the earlier entry its value and is dropped.
    void index_in_turn() {
        clear_index(entries_.size());
        // The keys' hashes are taken first, so that each key's first slot
        // can be asked for a few keys ahead: a large index lies far beyond
        // the nearest cache, and a probe would otherwise wait on every read.
        std::vector<std::size_t> hashes(entries_.size());
        for (std::size_t next = 0; next < entries_.size(); ++next) hashes[next] = hash_of(entries_[next].first);
        const std::size_t mask = slots_.size() - 1;
        std::size_t kept = 0;
        for (std::size_t next = 0; next < entries_.size(); ++next) {
            if (next + kSlotsReadAhead < hashes.size()) {
                __builtin_prefetch(&slots_[hashes[next + kSlotsReadAhead] & mask]);
            }
            const std::size_t hash = hashes[next];
            const Probe probe = probe_for(entries_[next].first, hash);
            if (probe.position) {
                entries_[*probe.position].second = std::move(entries_[next].second);
                continue;
            }
            if (kept != next) entries_[kept] = std::move(entries_[next]);
            slots_[probe.slot] = slot_of(hash, kept);
            ++kept;
        }
        entries_.resize(kept);
    }

    // A long list (a large result's dictionary section) is indexed on all
    // cores where there are several, each key claiming a free slot of its
    // probe: where no key is met twice, the entries stay as they are and any
    // placing of the keys finds each, so the order the cores place them in
    // changes nothing. Whether a key was met twice is known only once all
    // are placed; then the index is dropped, and the caller places the keys
    // in turn. (On one core, placing them in turn with their slots read
    // ahead costs less.)
    bool index_distinct_keys_on_all_cores() {
        slots_ = list_of_entries<Slot>(slot_count_for(entries_.size()));
        std::atomic<bool> repeated{false};
        visit_each_entry(entries_.size(), [&](std::size_t position) {
            if (!repeated.load(std::memory_order_relaxed) && !claim_slot(position)) {
                repeated.store(true, std::memory_order_relaxed);
            }
        });
        if (!repeated.load()) return true;
        slots_ = {};
        return false;
    }

    // Places the entry at `position` in the first free slot of its probe,
    // while other entries are placed at once; false where its key is
    // already placed.
    bool claim_slot(std::size_t position) {
        const std::string& key = entries_[position].first;
        const std::size_t hash = hash_of(key);
        const std::size_t mask = slots_.size() - 1;
        const Slot hash_half = static_cast<Slot>(hash) & ~kPositionBits;
        for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            std::atomic_ref<Slot> cell(slots_[slot]);
            Slot held = cell.load(std::memory_order_acquire);
            while (held == kFree) {
                if (cell.compare_exchange_weak(held, slot_of(hash, position), std::memory_order_acq_rel,
                                               std::memory_order_acquire)) {
                    return true;
                }
            }
            const std::size_t other = static_cast<std::size_t>(held & kPositionBits) - 1;
            if ((held & ~kPositionBits) == hash_half && entries_[other].first == key) return false;
        }
    }

    // An index of at least twice `count` slots, refilled from the entries.
    void rebuild_index(std::size_t count) {
        clear_index(count);
        for (std::size_t position = 0; position < entries_.size(); ++position)
            place(hash_of(entries_[position].first), position);
    }

    std::vector<Entry> entries_;
    std::vector<Slot> slots_;
};

using StringMap = OrderedMap<std::string>;

}  // namespace zantibrel
