// The restore buffer: a replaced text's memory reused by the next restore step of a rehydration.
#pragma once

#include <cstddef>
#include <string>

namespace zantibrel {

// A text of many megabytes written into fresh memory pays a page fault for
// every page it touches, and every restore step that changes the text writes
// a whole new one. While a rehydration runs on a thread, the text a step
// replaced is kept, and the next step writes into its memory instead.

// Marks the thread as rehydrating; on leaving, the kept text is released.
class RestoreBufferScope {
public:
    RestoreBufferScope();
    ~RestoreBufferScope();
    RestoreBufferScope(const RestoreBufferScope&) = delete;
    RestoreBufferScope& operator=(const RestoreBufferScope&) = delete;
};

// Room for `bytes` in the text. New memory has a quarter more room than asked
// for, unused until written, so that the slightly longer texts of later steps
// still fit it once it is kept.
void reserve_restore_room(std::string& text, std::size_t bytes);

// An empty text to write a restore's result into, with room for `bytes`: the
// memory of the last replaced text when one is kept and large enough.
std::string take_restore_buffer(std::size_t bytes);

// Keeps a text that has been replaced for the next take_restore_buffer, while
// a scope is open on this thread (released at once otherwise). The larger of
// the kept and the given memory is kept.
void keep_replaced_text(std::string text);

}  // namespace zantibrel
