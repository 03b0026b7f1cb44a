// PerThreadPattern: one compiled pattern that every thread matches with an instance of its own.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include <re2/re2.h>

namespace zantibrel {

// One compiled pattern that every thread matches with an instance of its own.
// An RE2 object guards its match cache with a reader-writer lock that every
// match takes, so threads sharing one object queue on that lock. Here each
// thread takes an instance on its first match and keeps it in a thread-local
// table under this pattern's process-wide slot; a thread that ends hands its
// instances back, and the next thread takes one of those instead of
// compiling the pattern again. Only when every instance is held by a living
// thread is another copy compiled. Slots of destroyed patterns are reused; a
// thread notices that its entry belongs to an earlier pattern by the
// identity stored with it, which is never reused.
class PerThreadPattern {
public:
    PerThreadPattern(std::string_view pattern, const re2::RE2::Options& options);
    ~PerThreadPattern();
    PerThreadPattern(const PerThreadPattern&) = delete;
    PerThreadPattern& operator=(const PerThreadPattern&) = delete;

    // The calling thread's instance, taken on its first use.
    const re2::RE2& for_this_thread() const;
    // The instance compiled at construction, for what does not match text:
    // its error, its group names and counts.
    const re2::RE2& compiled() const { return prototype_; }

    // Takes back an instance a thread that ended held.
    void give_back(const re2::RE2* instance) const;

private:
    const re2::RE2* take_instance() const;

    re2::RE2 prototype_;
    std::size_t slot_;
    std::uint64_t identity_;
    mutable std::mutex instances_mutex_;
    // The instances no living thread holds; the prototype at first.
    mutable std::vector<const re2::RE2*> free_;
    // Every copy compiled beyond the prototype, held or free.
    mutable std::vector<std::unique_ptr<re2::RE2>> copies_;
};

}  // namespace zantibrel
