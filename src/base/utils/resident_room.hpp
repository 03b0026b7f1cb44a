// Taking the page faults of fresh memory on all cores before one thread fills it.
#pragma once

#include <algorithm>
#include <cstddef>

#include "base/utils/freed_pages.hpp"
#include "base/utils/text_pieces.hpp"

namespace zantibrel {

// Takes the page faults of `bytes` of fresh room on all cores, a piece each,
// before the room is filled: one thread filling it would take every page's
// fault in turn. Any large room: a restored text's, a joined token list's,
// a long list of dictionary entries.
inline void make_room_resident_on_all_cores(char* begin, std::size_t bytes) {
    for_each_piece_on_all_cores(piece_count(bytes), [&](std::size_t p) {
        const std::size_t first = p * kPieceBytes;
        make_pages_resident(begin + first, std::min(kPieceBytes, bytes - first));
    });
}

}  // namespace zantibrel
