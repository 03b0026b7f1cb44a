// The text a restore step replaced, kept on the thread for the next step to write into.

#include "core/rehydration_pipeline/restore_buffer.hpp"

#include <utility>

namespace zantibrel {

namespace {

struct KeptText {
    int open_scopes = 0;
    std::string text;
};

thread_local KeptText kept;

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
}

void keep_replaced_text(std::string text) {
    if (kept.open_scopes == 0 || text.capacity() <= kept.text.capacity()) return;
    kept.text = std::move(text);
}

}  // namespace zantibrel
