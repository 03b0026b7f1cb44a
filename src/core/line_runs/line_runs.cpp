// Runs of one line written again and again: found by comparing blocks, written a block of copies at a time.
#include "core/line_runs/line_runs.hpp"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/restore_limits/restore_stop.hpp"

namespace zantibrel {

namespace {

// Large enough that a call costs little beside its bytes, small enough to
// stay in the cache.
constexpr std::size_t kBlockBytes = std::size_t{1} << 16;

}  // namespace

std::uint64_t copies_following(std::string_view text, std::size_t at, std::size_t next) {
    const std::size_t period = next - at;
    if (period == 0) return 0;
    // The text goes on repeating with the period while each byte equals the
    // one a period before it.
    const std::size_t most = text.size() - next;
    std::size_t matched = 0;
    while (matched < most) {
        const std::size_t block = std::min(kBlockBytes, most - matched);
        if (std::memcmp(text.data() + next + matched, text.data() + at + matched, block) != 0) {
            while (text[next + matched] == text[at + matched]) ++matched;
            break;
        }
        matched += block;
        note_restored_bytes(block);
    }
    return matched / period;
}

LineRuns::Run LineRuns::at(std::size_t line_start) {
    Run run;
    // The nearest line start first: the shortest block that repeats.
    for (std::size_t back = 0; back < kLinesRemembered && run.copies == 0; ++back) {
        const std::size_t earlier = met_[(latest_ + kLinesRemembered - back) % kLinesRemembered];
        if (earlier >= line_start) break;
        run.copies = copies_following(text_, earlier, line_start);
        run.lines = text_.substr(earlier, line_start - earlier);
    }
    if (run.copies == 0) {
        latest_ = (latest_ + 1) % kLinesRemembered;
        met_[latest_] = line_start;
        return Run{};
    }
    run.end = line_start + static_cast<std::size_t>(run.copies) * run.lines.size();
    forget();
    return run;
}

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
