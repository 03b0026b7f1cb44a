#pragma once

#include <algorithm>
#include <cstddef>

#include <oneapi/tbb/parallel_for.h>

#include "base/utils/freed_pages.hpp"

namespace zantibrel {

// A restored text of many megabytes is read or written on all cores, in
// pieces: one core alone would take most of a large decompress's time over
// a few whole-text passes. From kOnAllCoresFrom bytes, in pieces of
// kPieceBytes (the last one shorter).
inline constexpr std::size_t kOnAllCoresFrom = std::size_t{1} << 20;
inline constexpr std::size_t kPieceBytes = std::size_t{1} << 18;

// How many pieces a text of `size` bytes makes.
inline std::size_t piece_count(std::size_t size) { return (size + kPieceBytes - 1) / kPieceBytes; }

// Calls `work(p)` for each piece p, from 0 to `pieces`, on all cores.
template <class Work>
void for_each_piece_on_all_cores(std::size_t pieces, const Work& work) {
    oneapi::tbb::parallel_for(std::size_t{0}, pieces, work);
}

// Takes the page faults of `bytes` of fresh room on all cores, a piece each,
// before the room is filled: one thread filling it would take every page's
// fault in turn. Any large room, a restored text's or a joined token list's.
inline void make_room_resident_on_all_cores(char* begin, std::size_t bytes) {
    for_each_piece_on_all_cores(piece_count(bytes), [&](std::size_t p) {
        const std::size_t first = p * kPieceBytes;
        make_pages_resident(begin + first, std::min(kPieceBytes, bytes - first));
    });
}

}  // namespace zantibrel
