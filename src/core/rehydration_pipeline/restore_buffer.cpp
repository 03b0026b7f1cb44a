#include "core/rehydration_pipeline/restore_buffer.hpp"

#include <cstdint>
#include <utility>

#include <sys/mman.h>

namespace zantibrel {

namespace {

struct KeptText {
    int open_scopes = 0;
    std::string text;
};

thread_local KeptText kept;

// A text of many megabytes written into fresh memory takes a fault per small
// page it touches; asking for large pages makes that a fault per large page.
// Only advice: where it is not taken, the text is written as before.
void advise_large_pages(std::string& text) {
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t kLargePage = std::uintptr_t{1} << 21;
    const auto begin = reinterpret_cast<std::uintptr_t>(text.data());
    const std::uintptr_t end = begin + text.capacity();
    const std::uintptr_t first = (begin + kLargePage - 1) & ~(kLargePage - 1);
    const std::uintptr_t last = end & ~(kLargePage - 1);
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    (void)text;
#endif
}

}  // namespace

RestoreBufferScope::RestoreBufferScope() { ++kept.open_scopes; }

RestoreBufferScope::~RestoreBufferScope() {
    if (--kept.open_scopes == 0) std::string().swap(kept.text);
}

std::string take_restore_buffer(std::size_t bytes) {
    std::string buffer = std::move(kept.text);
    kept.text = std::string();
    buffer.clear();
    reserve_restore_room(buffer, bytes);
    return buffer;
}

void reserve_restore_room(std::string& text, std::size_t bytes) {
    if (text.capacity() >= bytes) return;
    text.reserve(bytes + bytes / 4);
    advise_large_pages(text);
}

void keep_replaced_text(std::string text) {
    if (kept.open_scopes == 0 || text.capacity() <= kept.text.capacity()) return;
    kept.text = std::move(text);
}

}  // namespace zantibrel
