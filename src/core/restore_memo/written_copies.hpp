// The restore of a run of lines written a block of copies at a time.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/restore_memo/restore_memo.hpp"

namespace zantibrel {

// Writes `piece`, the restore of each of `count` copies of lines that make
// `run` in the source, `count` times through the writer, a block of copies
// at a time, telling the writer after each block how far the source is
// passed, so that it may place what it holds. The caller has checked the
// size against the restore bound.
void write_copies(ListedTextWriter& out, std::string_view piece, std::uint64_t count, std::string_view run);

}  // namespace zantibrel
