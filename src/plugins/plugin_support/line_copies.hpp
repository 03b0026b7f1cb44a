// Runs of one line written again and again: found by comparing blocks, written a block of copies at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/restore_memo/restore_memo.hpp"

namespace zantibrel {

// A restore that rewrites a text line by line meets, in a text built by a
// repeat, the same line millions of times over. What it makes of a line
// depends on the line's bytes alone, so a run of copies is restored once
// and its result written again, at the speed of memory rather than a line
// at a time.

// How many copies of the line from `at` to `next` (its ending included)
// stand right after it, byte for byte: compared a block at a time, as a
// text that repeats the line with this period.
std::uint64_t copies_following(std::string_view text, std::size_t at, std::size_t next);

// Writes `piece`, the restore of each of `count` copies of a line that make
// `run` in the source, `count` times through the writer, a block of copies
// at a time, telling the writer after each block how far the source is
// passed, so that it may place what it holds. The caller has checked the
// size against the restore bound.
void write_copies(ListedTextWriter& out, std::string_view piece, std::uint64_t count, std::string_view run);

}  // namespace zantibrel
