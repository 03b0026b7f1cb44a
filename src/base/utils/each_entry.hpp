// Visiting each entry of a list, on the worker pool only when the list is long.
#pragma once

#include <cstddef>
#include <vector>

#include "base/utils/parallel_for_asking.hpp"
#include "base/utils/resident_room.hpp"
#include "base/utils/thread_stop_check.hpp"

namespace zantibrel {

// Entries are handed to the pool only by the tens of thousands: below that
// a visit on the caller's thread takes a few milliseconds at most, and a
// manager used outside the pipeline's pool never starts it.
inline constexpr std::size_t kEntriesVisitedOnAllCores = 65536;

// Calls visit(i) for every i below `count`, on all cores where there are
// many; each i is visited once, in no fixed order. A visit is a step of long
// work: the thread's stop check is asked now and then.
template <class Visit>
void visit_each_entry(std::size_t count, const Visit& visit) {
    const auto visit_step = [&visit](std::size_t i) {
        stop_if_asked_now_and_then();
        visit(i);
    };
    if (count < kEntriesVisitedOnAllCores) {
        for (std::size_t i = 0; i < count; ++i) visit_step(i);
        return;
    }
    parallel_for_asking(count, visit_step);
}

// A list of `count` default entries, to be filled by visit_each_entry. A
// list of as many entries as are visited on all cores takes its pages'
// faults on all cores first: made by one thread, it would take each in turn.
template <class Entry>
std::vector<Entry> list_of_entries(std::size_t count) {
    std::vector<Entry> list;
    list.reserve(count);
    if (count >= kEntriesVisitedOnAllCores) {
        make_room_resident_on_all_cores(reinterpret_cast<char*>(list.data()), count * sizeof(Entry));
    }
    list.resize(count);
    return list;
}

}  // namespace zantibrel
