// The slots and per-thread instances of a compiled pattern, taken and given back per match.

#include "base/utils/per_thread_pattern.hpp"

#include <vector>

namespace zantibrel {

namespace {

struct SlotOwner {
    std::uint64_t identity = 0;
    const PerThreadPattern* pattern = nullptr;
};

// Hands out the slots, the lowest free one first, so the tables stay as
// small as the number of patterns alive at once, and knows which pattern
// holds each slot, so that a thread that ends gives its instances back only
// to patterns still alive.
class SlotRegistry {
public:
    std::size_t take(std::uint64_t identity, const PerThreadPattern* pattern) {
        const std::lock_guard lock(mutex_);
        std::size_t slot = owners_.size();
        if (free_.empty()) {
            owners_.emplace_back();
        } else {
            slot = free_.back();
            free_.pop_back();
        }
        owners_[slot] = {identity, pattern};
        return slot;
    }

    void release(std::size_t slot) {
        const std::lock_guard lock(mutex_);
        owners_[slot] = {};
        free_.push_back(slot);
    }

    // Runs `hand_back` on the pattern that holds `slot` under `identity`,
    // while no pattern can be destroyed.
    template <class F>
    void with_owner(std::size_t slot, std::uint64_t identity, F hand_back) {
        const std::lock_guard lock(mutex_);
        if (slot < owners_.size() && owners_[slot].identity == identity) hand_back(*owners_[slot].pattern);
    }

private:
    std::mutex mutex_;
    std::vector<SlotOwner> owners_;
    std::vector<std::size_t> free_;
};

SlotRegistry& slot_registry() {
    // Never destroyed: patterns held in statics give their slots back at
    // exit, and threads may end after the statics are gone.
    static SlotRegistry* registry = new SlotRegistry;
    return *registry;
}

std::atomic<std::uint64_t> next_identity{1};

// One thread's instance of the pattern that holds (or held) a slot.
struct ThreadEntry {
    std::uint64_t identity = 0;  // 0: never filled
    const re2::RE2* instance = nullptr;
};

// A thread's instances, handed back to their patterns when the thread ends.
class ThreadTable {
public:
    ThreadTable() = default;
    ThreadTable(const ThreadTable&) = delete;
    ThreadTable& operator=(const ThreadTable&) = delete;

    ~ThreadTable() {
        for (std::size_t slot = 0; slot < entries_.size(); ++slot) {
            const ThreadEntry& entry = entries_[slot];
            if (entry.identity == 0) continue;
            slot_registry().with_owner(slot, entry.identity,
                                       [&](const PerThreadPattern& pattern) { pattern.give_back(entry.instance); });
        }
    }

    ThreadEntry& at(std::size_t slot) {
        if (slot >= entries_.size()) entries_.resize(slot + 1);
        return entries_[slot];
    }

private:
    std::vector<ThreadEntry> entries_;
};

ThreadTable& thread_table() {
    thread_local ThreadTable table;
    return table;
}

}  // namespace

PerThreadPattern::PerThreadPattern(std::string_view pattern, const re2::RE2::Options& options)
    : prototype_(re2::StringPiece(pattern.data(), pattern.size()), options),
      identity_(next_identity.fetch_add(1, std::memory_order_relaxed)),
      free_{&prototype_} {
    slot_ = slot_registry().take(identity_, this);
}

PerThreadPattern::~PerThreadPattern() { slot_registry().release(slot_); }

const re2::RE2& PerThreadPattern::for_this_thread() const {
    ThreadEntry& entry = thread_table().at(slot_);
    if (entry.identity == identity_) return *entry.instance;
    entry.instance = take_instance();
    entry.identity = identity_;
    return *entry.instance;
}

const re2::RE2* PerThreadPattern::take_instance() const {
    {
        const std::lock_guard lock(instances_mutex_);
        if (!free_.empty()) {
            const re2::RE2* instance = free_.back();
            free_.pop_back();
            return instance;
        }
    }
    // Compiled outside the lock: threads that each need a copy at once
    // compile side by side.
    auto copy = std::make_unique<re2::RE2>(prototype_.pattern(), prototype_.options());
    const re2::RE2* instance = copy.get();
    const std::lock_guard lock(instances_mutex_);
    copies_.push_back(std::move(copy));
    return instance;
}

void PerThreadPattern::give_back(const re2::RE2* instance) const {
    const std::lock_guard lock(instances_mutex_);
    free_.push_back(instance);
}

}  // namespace zantibrel
