#pragma once

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <fstream>

namespace zantibrel::testing {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kUnderSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
inline constexpr bool kUnderSanitizer = true;
#else
inline constexpr bool kUnderSanitizer = false;
#endif
#else
inline constexpr bool kUnderSanitizer = false;
#endif

// While alive, the process may map at most `extra` bytes more than it has
// mapped now: a call that would build a large text before refusing its input
// meets std::bad_alloc instead of taking the machine's memory, so a test can
// tell it from a call that refuses first. A sanitizer runtime maps shadow
// memory of its own as it goes, so under one no cap is set. A worker
// thread's first allocation would reserve a malloc arena of 64 MiB of
// address space, whether the call needs it or not: from the first cap on,
// threads share the arenas there are.
class AddressSpaceCap {
public:
    explicit AddressSpaceCap(std::size_t extra) {
        if (kUnderSanitizer || getrlimit(RLIMIT_AS, &saved_) != 0) return;
        mallopt(M_ARENA_MAX, 1);
        rlimit capped = saved_;
        capped.rlim_cur = std::min<rlim_t>(saved_.rlim_cur, mapped_bytes() + extra);
        set_ = setrlimit(RLIMIT_AS, &capped) == 0;
    }
    ~AddressSpaceCap() {
        if (set_) setrlimit(RLIMIT_AS, &saved_);
    }
    AddressSpaceCap(const AddressSpaceCap&) = delete;
    AddressSpaceCap& operator=(const AddressSpaceCap&) = delete;

private:
    static rlim_t mapped_bytes() {
        std::ifstream statm("/proc/self/statm");
        rlim_t pages = 0;
        statm >> pages;
        return pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
    }

    rlimit saved_{};
    bool set_ = false;
};

}  // namespace zantibrel::testing
