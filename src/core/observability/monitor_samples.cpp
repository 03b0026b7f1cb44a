// The process-wide table of timing samples, updated without a lock.

#include "core/observability/monitor_samples.hpp"

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "base/utils/saturating_sum.hpp"

namespace zantibrel {

namespace {

// Sums sample counts and milliseconds by name in one process-wide table, capping instead of
// wrapping. A thread finds a name's counters under the table's mutex once, remembers the pointer,
// and from then on updates the atomics directly. MonitorSampleBatch gathers samples privately and
// passes its sums through record_monitor_samples when merged, so readers of the table see them
// only after that.
void saturating_add(std::atomic<std::uint64_t>& total, std::uint64_t value) {
    std::uint64_t current = total.load(std::memory_order_relaxed);
    std::uint64_t next = 0;
    do {
        // A failed exchange reloads current, so the sum has to be worked out again on each round.
        next = saturating_sum(current, value);
    } while (!total.compare_exchange_weak(current, next, std::memory_order_relaxed));
}

// The two counters are updated one after the other, not as a pair, so a concurrent reader may see
// a new count beside an old total.
struct SampleCounters {
    std::atomic<std::uint64_t> count{0};
    std::atomic<std::uint64_t> total_ms{0};
};

// Entries are created under the lock and never removed or moved, so a thread
// may keep a pointer to an entry and update it without the lock.
class SampleTable {
public:
    SampleCounters& counters_for(std::string_view name) {
        const std::lock_guard lock(mutex_);
        auto found = entries_.find(name);
        // try_emplace builds the counters in place, since atomics can be neither copied nor moved.
        // Map nodes keep their address when others are inserted, which the per-thread pointers
        // depend on.
        if (found == entries_.end()) found = entries_.try_emplace(std::string(name)).first;
        return found->second;
    }

    const SampleCounters* find(std::string_view name) {
        const std::lock_guard lock(mutex_);
        const auto found = entries_.find(name);
        // An unknown name is not inserted, so asking for totals does not create an entry.
        return found == entries_.end() ? nullptr : &found->second;
    }

private:
    std::mutex mutex_;
    std::map<std::string, SampleCounters, std::less<>> entries_;
};

SampleTable& sample_table() {
    static SampleTable table;
    return table;
}

SampleCounters& counters_for_this_thread(std::string_view name) {
    thread_local std::map<std::string, SampleCounters*, std::less<>> known;
    const auto found = known.find(name);
    if (found != known.end()) return *found->second;
    SampleCounters& counters = sample_table().counters_for(name);
    // The key is copied, so the caller's name need not outlive this call.
    known.emplace(std::string(name), &counters);
    return counters;
}

}  // namespace

void record_monitor_sample(std::string_view name, std::uint64_t ms) { record_monitor_samples(name, 1, ms); }

void record_monitor_samples(std::string_view name, std::uint64_t count, std::uint64_t total_ms) {
    SampleCounters& counters = counters_for_this_thread(name);
    saturating_add(counters.count, count);
    saturating_add(counters.total_ms, total_ms);
}

MonitorSampleBatch::~MonitorSampleBatch() { merge(); }

MonitorSampleBatch::MonitorSampleBatch(MonitorSampleBatch&& other) noexcept : totals_(std::move(other.totals_)) {
    // Emptied explicitly so that the source's destructor has nothing left to merge and no sample
    // is counted twice.
    other.totals_.clear();
}

MonitorSampleBatch& MonitorSampleBatch::operator=(MonitorSampleBatch&& other) noexcept {
    if (this != &other) {
        // What this batch already holds goes to the table first; the assignment would otherwise
        // drop it.
        merge();
        totals_ = std::move(other.totals_);
        other.totals_.clear();
    }
    return *this;
}

void MonitorSampleBatch::record(std::string_view name, std::uint64_t ms) {
    // A handful of names: a short search beats a map. The names are
    // literals, so the same name mostly comes at the same address, and the
    // bytes need no comparing.
    const auto same_name = [&](const auto& entry) {
        // Equal bytes at another address still match, so the same name does not get two entries.
        return (entry.first.data() == name.data() && entry.first.size() == name.size()) || entry.first == name;
    };
    auto found = std::find_if(totals_.begin(), totals_.end(), same_name);
    if (found == totals_.end()) found = totals_.insert(totals_.end(), {name, MonitorSampleTotals{}});
    // Samples of 3 and 5 ms under one name leave count 2 and total_ms 8, which merge later adds in
    // one step.
    found->second.count = saturating_sum(found->second.count, 1);
    found->second.total_ms = saturating_sum(found->second.total_ms, ms);
}

void MonitorSampleBatch::merge() {
    for (const auto& [name, totals] : totals_) record_monitor_samples(name, totals.count, totals.total_ms);
    totals_.clear();
}

std::optional<MonitorSampleTotals> monitor_sample_totals(std::string_view name) {
    const SampleCounters* counters = sample_table().find(name);
    if (counters == nullptr) return std::nullopt;
    return MonitorSampleTotals{counters->count.load(std::memory_order_relaxed),
                               counters->total_ms.load(std::memory_order_relaxed)};
}

}  // namespace zantibrel
