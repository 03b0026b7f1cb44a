// The two per-thread switches of the version-control plugin: AI compaction and a forced family.
#pragma once

#include <cstdint>

namespace zantibrel {

// The two per-thread switches of the version-control plugin. Every thread
// starts with the AI-compaction roads off and no forced family, and nothing
// in the module changes either; only C++ callers (tests) do, through the
// scoped setter below.

// Whether compress takes the AI-compaction roads on this thread.
bool vcs_ai_compact_enabled();

// The command family forced on this thread: 1 Status, 2 Log, 3 Diff,
// 4 Other; 0 and anything above 4 force nothing.
std::uint8_t vcs_forced_family();

// Sets both switches of the calling thread for its lifetime and puts the
// previous values back when it ends.
class ScopedVcsThreadSwitches {
public:
    ScopedVcsThreadSwitches(bool ai_compact_enabled, std::uint8_t forced_family);
    ~ScopedVcsThreadSwitches();
    ScopedVcsThreadSwitches(const ScopedVcsThreadSwitches&) = delete;
    ScopedVcsThreadSwitches& operator=(const ScopedVcsThreadSwitches&) = delete;

private:
    bool previous_ai_compact_enabled_;
    std::uint8_t previous_forced_family_;
};

}  // namespace zantibrel
