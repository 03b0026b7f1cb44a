#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <re2/re2.h>

namespace zantibrel {

// One compiled pattern that every thread matches with an instance of its own.
// An RE2 object guards its match cache with a reader-writer lock that every
// match takes, so threads sharing one object queue on that lock. Here the
// first thread to match uses the object compiled at construction, and every
// other thread compiles its own copy once, kept in a thread-local table under
// this pattern's process-wide slot. Slots of destroyed patterns are reused;
// a thread notices that its entry belongs to an earlier pattern by the
// identity stored with it, which is never reused.
class PerThreadPattern {
public:
    PerThreadPattern(std::string_view pattern, const re2::RE2::Options& options);
    ~PerThreadPattern();
    PerThreadPattern(const PerThreadPattern&) = delete;
    PerThreadPattern& operator=(const PerThreadPattern&) = delete;

    // The calling thread's instance, compiled on its first use.
    const re2::RE2& for_this_thread() const;
    // The instance compiled at construction, for what does not match text:
    // its error, its group names and counts.
    const re2::RE2& compiled() const { return prototype_; }

private:
    re2::RE2 prototype_;
    std::size_t slot_;
    std::uint64_t identity_;
    mutable std::atomic<bool> prototype_claimed_{false};
};

}  // namespace zantibrel
