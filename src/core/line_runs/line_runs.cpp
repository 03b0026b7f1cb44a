// Runs of lines a text repeats, found by comparing blocks.
#include "core/line_runs/line_runs.hpp"

#include <algorithm>
#include <bit>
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

std::size_t LineRuns::piece_length(std::size_t at) const {
    if (starts_ == Starts::lines) {
        const std::size_t feed = text_.find('\n', at);
        return (feed == std::string_view::npos ? text_.size() : feed + 1) - at;
    }
    // A stretch longer than a look ahead is told by its first bytes alone:
    // the key only spares comparisons, which decide.
    const std::string_view near = text_.substr(0, at + kLookAheadBytes);
    const std::size_t dollar = near.find('$', at + 1);
    return (dollar == std::string_view::npos ? near.size() : dollar) - at;
}

std::uint64_t LineRuns::key_at(std::size_t at) const {
    const std::size_t length = piece_length(at);
    const std::size_t kept = std::min(sizeof(std::uint64_t), length);
    // The lines of a log often open alike and are as long as each other:
    // their closing bytes tell most of them apart too, where the opening
    // alone had each compared with every line remembered.
    std::uint64_t opening = 0;
    std::uint64_t closing = 0;
    std::memcpy(&opening, text_.data() + at, kept);
    std::memcpy(&closing, text_.data() + at + length - kept, kept);
    return opening ^ std::rotl(closing * kSpread, 29) ^ (length * kSpread);
}

bool LineRuns::worth_taking(std::uint64_t copies, std::size_t period, std::size_t line_start) const {
    if (starts_ == Starts::lines || copies == 0) return copies > 0;
    // Names within a line repeat at many periods: a few names that repeat
    // inside a longer block ("$A $A $A $B") must not hide the block, whose
    // copies reach much further. A short run is left to the search.
    const std::size_t reach = static_cast<std::size_t>(copies) * period;
    return reach >= kLookAheadBytes || line_start + reach + period >= text_.size();
}

LineRuns::Run LineRuns::at(std::size_t line_start) {
    static_assert(kLinesRemembered == 32, "one bit a line start remembered");
    Run run;
    const std::uint64_t key = line_start < text_.size() ? key_at(line_start) : kNoKey;
    const std::size_t bucket = bucket_of(key);
    // Every remembered line that is this one, compared at once, the
    // nearest line start first: the shortest block that repeats.
    std::uint32_t same = 0;
    if (counts_[bucket] != 0) {
        for (std::size_t slot = 0; slot < kLinesRemembered; ++slot) {
            same |= static_cast<std::uint32_t>(keys_[slot] == key) << slot;
        }
    }
    for (same = std::rotr(same, static_cast<int>(latest_)); same != 0 && run.copies == 0; same &= same - 1) {
        const std::size_t back = static_cast<std::size_t>(std::countr_zero(same));
        const std::size_t earlier = met_[(latest_ + back) % kLinesRemembered];
        const std::size_t period = line_start - earlier;
        // A copy ends as the lines do: most line starts left are told to
        // begin none by that byte, without a call to compare.
        if (earlier >= line_start || period > text_.size() - line_start ||
            text_[line_start + period - 1] != text_[line_start - 1]) {
            continue;
        }
        const std::uint64_t copies = copies_following(text_, earlier, line_start);
        if (!worth_taking(copies, period, line_start)) continue;
        run.copies = copies;
        // The run's own first copy, the same bytes as the earlier one: a
        // restore that writes its result in place of the text may have
        // written over what lies behind it.
        run.lines = text_.substr(line_start, period);
    }
    if (run.copies == 0) {
        latest_ = (latest_ + kLinesRemembered - 1) % kLinesRemembered;
        if (met_[latest_] != std::string_view::npos) --counts_[bucket_of(keys_[latest_])];
        met_[latest_] = line_start;
        keys_[latest_] = key;
        ++counts_[bucket];
        return Run{};
    }
    run.end = line_start + static_cast<std::size_t>(run.copies) * run.lines.size();
    forget();
    return run;
}

namespace {

std::optional<RunAhead> run_of_lines_ahead(std::string_view text, std::size_t from) {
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

std::optional<RunAhead> run_ahead_at_dollars(std::string_view text, std::size_t from) {
    LineRuns runs(text, LineRuns::Starts::dollars);
    const auto next_dollar = [&](std::size_t at) { return text.substr(0, at + kLookAheadBytes).find('$', at); };
    std::size_t dollar = next_dollar(from);
    for (std::size_t met = 0; met <= LineRuns::kLinesRemembered && dollar != std::string_view::npos; ++met) {
        LineRuns::Run run = runs.at(dollar);
        if (run.copies > 1) {
            --run.copies;
            run.end -= run.lines.size();
            return RunAhead{dollar, run};
        }
        dollar = next_dollar(dollar + 1);
    }
    return std::nullopt;
}

}  // namespace

std::optional<RunAhead> run_ahead(std::string_view text, std::size_t from, RunBlocks blocks) {
    // Blocks from a '$' are looked for only inside a line longer than a look
    // ahead: elsewhere the runs of lines find what repeats, and an ordinary
    // text pays nothing more.
    const bool inside_a_long_line = text.substr(from, kLookAheadBytes).find('\n') == std::string_view::npos;
    if (blocks == RunBlocks::of_lines_or_names && inside_a_long_line) return run_ahead_at_dollars(text, from);
    return run_of_lines_ahead(text, from);
}

std::string_view RunsAhead::searched(std::size_t from) {
    // What is left of a shorter text is searched faster as it is than a
    // look ahead would take.
    if (!ahead_ && from >= next_look_ && text_.size() - std::min(from, text_.size()) >= kLookAheadBytes) {
        next_look_ = from + kLookAheadBytes;
        ahead_ = run_ahead(text_, from, blocks_);
    }
    return ahead_ ? text_.substr(0, ahead_->start) : text_;
}

std::optional<RunAhead> RunsAhead::take() {
    const std::optional<RunAhead> taken = std::exchange(ahead_, std::nullopt);
    if (taken) next_look_ = taken->run.end;
    return taken;
}

}  // namespace zantibrel
