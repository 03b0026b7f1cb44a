#include "core/utils/per_thread_pattern.hpp"

#include <memory>
#include <mutex>
#include <vector>

namespace zantibrel {

namespace {

// Hands out the slots: the lowest free one first, so the tables stay as
// small as the number of patterns alive at once.
class SlotRegistry {
public:
    std::size_t take() {
        const std::lock_guard lock(mutex_);
        if (free_.empty()) return next_++;
        const std::size_t slot = free_.back();
        free_.pop_back();
        return slot;
    }

    void give_back(std::size_t slot) {
        const std::lock_guard lock(mutex_);
        free_.push_back(slot);
    }

private:
    std::mutex mutex_;
    std::vector<std::size_t> free_;
    std::size_t next_ = 0;
};

SlotRegistry& slot_registry() {
    // Never destroyed: patterns held in statics give their slots back at exit.
    static SlotRegistry* registry = new SlotRegistry;
    return *registry;
}

std::atomic<std::uint64_t> next_identity{1};

// One thread's instance of the pattern that holds (or held) a slot.
struct ThreadEntry {
    std::uint64_t identity = 0;  // 0: never filled
    const re2::RE2* instance = nullptr;
    std::unique_ptr<re2::RE2> owned;  // empty when `instance` is the shared prototype
};

std::vector<ThreadEntry>& thread_table() {
    thread_local std::vector<ThreadEntry> table;
    return table;
}

}  // namespace

PerThreadPattern::PerThreadPattern(std::string_view pattern, const re2::RE2::Options& options)
    : prototype_(re2::StringPiece(pattern.data(), pattern.size()), options),
      slot_(slot_registry().take()),
      identity_(next_identity.fetch_add(1, std::memory_order_relaxed)) {}

PerThreadPattern::~PerThreadPattern() { slot_registry().give_back(slot_); }

const re2::RE2& PerThreadPattern::for_this_thread() const {
    std::vector<ThreadEntry>& table = thread_table();
    if (slot_ >= table.size()) table.resize(slot_ + 1);
    ThreadEntry& entry = table[slot_];
    if (entry.identity == identity_) return *entry.instance;
    if (!prototype_claimed_.exchange(true, std::memory_order_acq_rel)) {
        entry.owned.reset();
        entry.instance = &prototype_;
    } else {
        entry.owned = std::make_unique<re2::RE2>(prototype_.pattern(), prototype_.options());
        entry.instance = entry.owned.get();
    }
    entry.identity = identity_;
    return *entry.instance;
}

}  // namespace zantibrel
