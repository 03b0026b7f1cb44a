// The restore of a run of lines written a block of copies at a time.
#include "core/restore_memo/written_copies.hpp"

#include <algorithm>
#include <string>

namespace zantibrel {

namespace {

// Large enough that a write costs little beside its bytes, small enough to
// stay in the cache.
constexpr std::size_t kBlockBytes = std::size_t{1} << 16;

}  // namespace

void write_copies(ListedTextWriter& out, std::string_view piece, std::uint64_t count, std::string_view run) {
    if (count == 0) return;
    const std::size_t line = run.size() / static_cast<std::size_t>(count);
    const std::uint64_t per_block = std::max<std::uint64_t>(1, kBlockBytes / std::max<std::size_t>(1, piece.size()));
    std::string block;
    block.reserve(static_cast<std::size_t>(std::min(count, per_block)) * piece.size());
    for (std::uint64_t i = 0; i < std::min(count, per_block); ++i) block += piece;
    out.reserve_more(static_cast<std::size_t>(count * piece.size()));
    for (std::uint64_t done = 0; done < count;) {
        const std::uint64_t copies = std::min(per_block, count - done);
        out.write(std::string_view(block).substr(0, static_cast<std::size_t>(copies) * piece.size()));
        done += copies;
        out.passed(run.substr(0, static_cast<std::size_t>(done) * line));
    }
}

}  // namespace zantibrel
