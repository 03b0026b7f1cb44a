// Runs of lines a text repeats, found by comparing blocks.
#include "core/line_runs/line_runs.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "core/restore_limits/restore_stop.hpp"

namespace zantibrel {

namespace {

// Large enough that a call costs little beside its bytes, small enough to
// stay in the cache.
constexpr std::size_t kBlockBytes = std::size_t{1} << 16;

}  // namespace

std::uint64_t copies_following(std::string_view text, std::size_t at, std::size_t next) {
    const std::size_t period = next - at;
    // A copy ends as the lines do: most lines met are told to be no copy by
    // that byte alone, without a call to compare.
    if (period == 0 || period > text.size() - next || text[next + period - 1] != text[next - 1]) return 0;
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

std::optional<RunAhead> run_ahead(std::string_view text, std::size_t from) {
    // The first line start at or after `from`.
    std::size_t line_start = from;
    if (from > 0 && text[from - 1] != '\n') {
        const std::size_t feed = text.substr(from, kLookAheadBytes).find('\n');
        if (feed == std::string_view::npos) return std::nullopt;
        line_start = from + feed + 1;
    }
    LineRuns runs(text);
    for (std::size_t lines = 0; lines <= LineRuns::kLinesRemembered && line_start < text.size(); ++lines) {
        if (const LineRuns::Run run = runs.at(line_start); run.copies > 0) return RunAhead{line_start, run};
        const std::size_t feed = text.substr(line_start, kLookAheadBytes).find('\n');
        if (feed == std::string_view::npos) return std::nullopt;
        line_start += feed + 1;
    }
    return std::nullopt;
}

std::string_view RunsAhead::searched(std::size_t from) {
    if (!ahead_ && from >= next_look_) {
        next_look_ = from + kLookAheadBytes;
        ahead_ = run_ahead(text_, from);
    }
    return ahead_ ? text_.substr(0, ahead_->start) : text_;
}

std::optional<RunAhead> RunsAhead::take() {
    const std::optional<RunAhead> taken = std::exchange(ahead_, std::nullopt);
    if (taken) next_look_ = taken->run.end;
    return taken;
}

}  // namespace zantibrel
