// Reading or writing a text of many megabytes on all cores, a piece each.
#pragma once

#include <cstddef>

#include "base/utils/parallel_for_asking.hpp"

namespace zantibrel {

// A text of many megabytes, a restored one above all, is read or written on
// all cores, in pieces: one core alone would take most of a large
// decompress's time over a few whole-text passes. From kOnAllCoresFrom bytes, in pieces of
// kPieceBytes (the last one shorter).
inline constexpr std::size_t kOnAllCoresFrom = std::size_t{1} << 20;
inline constexpr std::size_t kPieceBytes = std::size_t{1} << 18;

// How many pieces a text of `size` bytes makes.
inline std::size_t piece_count(std::size_t size) { return (size + kPieceBytes - 1) / kPieceBytes; }

// Calls `work(p)` for each piece p, from 0 to `pieces`, on all cores.
template <class Work>
void for_each_piece_on_all_cores(std::size_t pieces, const Work& work) {
    parallel_for_asking(pieces, work);
}

}  // namespace zantibrel
