// Dropping carriage returns so that every line ends with one line feed, in place.

#include "core/line_feed_endings/line_feed_endings.hpp"

#include <cstring>

namespace zantibrel {

std::size_t drop_carriage_returns_in_place(std::string& text, FinalCarriageReturn final_cr) {
    const std::size_t size = text.size();
    std::size_t written = 0;
    // Every stretch moves towards the front, never past a byte still to be
    // read, so the searches ahead see the text as it was.
    for_each_stretch_kept_by_line_feed_endings(text, final_cr, [&](std::size_t begin, std::size_t end) {
        if (written != begin) std::memmove(text.data() + written, text.data() + begin, end - begin);
        written += end - begin;
    });
    text.resize(written);
    return size - written;
}

}  // namespace zantibrel
