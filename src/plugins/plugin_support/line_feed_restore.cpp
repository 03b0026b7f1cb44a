// Line-by-line restores: lines rewritten or copied, written back with line-feed endings.
#include "plugins/plugin_support/line_feed_restore.hpp"

#include <algorithm>

#include "core/line_feed_endings/line_feed_endings.hpp"
#include "core/rehydration_pipeline/restore_bound.hpp"
#include "core/rehydration_pipeline/restore_buffer.hpp"
#include "core/line_runs/line_runs.hpp"
#include "core/restore_memo/restore_memo.hpp"
#include "base/utils/line_rules.hpp"
#include "plugins/plugin_support/run_restore.hpp"

namespace zantibrel {

namespace {

// Where a part that holds at least `least` bytes of the text may end, so
// that the rule keeps the same bytes of it as of the whole text: not after
// a carriage return, whose fate the byte after it decides.
std::size_t end_of_part(std::string_view text, std::size_t least) {
    std::size_t end = std::min(least, text.size());
    while (end < text.size() && text[end - 1] == '\r') ++end;
    return end;
}

}  // namespace

void append_with_lf_endings(ListedTextWriter& out, std::string_view text, FinalCarriageReturn final_cr) {
    const bool gains_line_feed = gains_final_line_feed(text);
    // Dropped carriage returns only shrink it: checked before a byte is copied.
    ensure_within_restore_bound(out.size() + text.size() + (gains_line_feed ? 1 : 0));
    // The writer moves the kept bytes in one pass where it can; a result
    // that runs ahead of the text (a rewritten line longer than it was)
    // takes the stretches of a part at a time until it no longer does.
    constexpr std::size_t kPartBytes = std::size_t{1} << 16;
    for (std::string_view rest = text; !rest.empty();) {
        const auto move_kept = [&](char* to) { return write_kept_by_line_feed_endings(rest, final_cr, to); };
        if (out.move_kept_bytes(rest, move_kept)) break;
        const std::string_view part = rest.substr(0, end_of_part(rest, kPartBytes));
        for_each_stretch_kept_by_line_feed_endings(
            part, final_cr, [&](std::size_t begin, std::size_t end) { out.copy(part.substr(begin, end - begin)); });
        rest.remove_prefix(part.size());
    }
    if (gains_line_feed) out.write("\n");
}

void append_with_lf_endings(std::string& out, std::string_view text, FinalCarriageReturn final_cr) {
    ListedTextWriter writer({}, out);
    append_with_lf_endings(writer, text, final_cr);
}

namespace {

bool opens_line(std::string_view text, std::size_t at) { return at == 0 || text[at - 1] == '\n'; }

// Where the line after the one `at` stands in begins, within `searched`,
// or npos.
std::size_t next_line_start(std::string_view searched, std::size_t at) {
    const std::size_t feed = searched.find('\n', at);
    return feed == std::string_view::npos ? feed : feed + 1;
}

// The first place of `prefix` at or after `from` in `searched` that opens
// a line of `text`, or npos. After a place inside a line the search goes on
// from the next line: a line may hold the prefix a hundred million times.
std::size_t first_opening_a_line(std::string_view text, std::string_view searched, std::string_view prefix,
                                 std::size_t from) {
    for (std::size_t at = find_marker(searched, prefix, from); at != std::string_view::npos;) {
        if (opens_line(text, at)) return at;
        const std::size_t next = next_line_start(searched, at);
        if (next == std::string_view::npos) return next;
        at = find_marker(searched, prefix, next);
    }
    return std::string_view::npos;
}

}  // namespace

std::size_t find_line_starting_with(std::string_view text, std::string_view prefix, std::size_t from) {
    const std::size_t first = find_marker(text, prefix, from);
    if (first == std::string_view::npos || opens_line(text, first)) return first;
    // The prefix stands inside lines: the rest of such a line is passed
    // over, and where the text repeats a block of such lines a hundred
    // million times, each copy's are not visited one by one. A block holds a line opening with the prefix in every copy
    // or in none (the prefix holds no line feed, so it lies within a line).
    RunsAhead runs(text);
    for (std::size_t pos = next_line_start(text, first); pos != std::string_view::npos;) {
        const std::size_t at = first_opening_a_line(text, runs.searched(pos), prefix, pos);
        if (at != std::string_view::npos) return at;
        const std::optional<RunAhead> ahead = runs.take();
        if (!ahead) return std::string_view::npos;
        const std::size_t inside = find_line_starting_with(ahead->run.lines, prefix, 0);
        if (inside != std::string_view::npos) return ahead->start + inside;
        pos = ahead->run.end;
    }
    return std::string_view::npos;
}

namespace {

// Whether lines a text repeats are rewritten once and written as often:
// only for a restore, whose rewrite of a line depends on the line alone. A
// compaction may note what it meets in the dictionary as it goes.
enum class RepeatedLines { each_rewritten, rewritten_once };

std::string rewrite_lines(std::string_view text, std::string_view prefix, const LineRestore& rewrite,
                          RepeatedLines repeated) {
    std::string out = take_restore_buffer(text.size() + 1);
    // The result is returned as soon as it is finished.
    ListedTextWriter writer(text, out, SourceMemory::may_be_taken);
    std::size_t copied = 0;
    std::optional<LineRuns> runs;
    if (repeated == RepeatedLines::rewritten_once) runs.emplace(text);
    for (std::size_t at = find_line_starting_with(text, prefix, 0); at < text.size();) {
        append_with_lf_endings(writer, text.substr(copied, at - copied));
        if (runs) {
            if (const auto run_end = write_run_restored_once(text, *runs, at, writer, [&](std::string_view lines) {
                    return rewrite_lines(lines, prefix, rewrite, repeated);
                })) {
                copied = *run_end;
                at = find_line_starting_with(text, prefix, copied);
                continue;
            }
        }
        const LineCut cut = *next_line_dropping_final_cr(text, at);
        const std::size_t ending = at + cut.line.size();
        if (std::optional<std::string> rewritten = rewrite(cut.line)) {
            writer.write_in_place_of(*rewritten, cut.line);
            writer.write("\n");
        } else if (ending < text.size() && text[ending] == '\n') {
            // The line and its own line feed: one stretch with the text
            // around it, which the writer then places in one move.
            writer.copy(text.substr(at, cut.line.size() + 1));
        } else {
            writer.copy(cut.line);
            writer.write("\n");
        }
        ensure_within_restore_bound(writer.size());
        writer.passed(text.substr(at, cut.next - at));
        copied = cut.next;
        at = find_line_starting_with(text, prefix, copied);
    }
    append_with_lf_endings(writer, text.substr(copied));
    writer.finish();
    return out;
}

}  // namespace

std::string rewrite_each_line(std::string_view text, const LineRestore& rewrite) {
    return rewrite_lines(text, {}, rewrite, RepeatedLines::each_rewritten);
}

std::string rewrite_lines_starting_with(std::string_view text, std::string_view prefix, const LineRestore& rewrite) {
    return rewrite_lines(text, prefix, rewrite, RepeatedLines::rewritten_once);
}

std::optional<std::string> restore_lines_ending_with_lf(std::string_view text, std::string_view marker,
                                                        const LineRestore& restore) {
    if (find_marker(text, marker) == std::string_view::npos) return std::nullopt;
    // The restore rewrites only lines that open with the marker: the lines
    // between them need no call, only the line-ending rule, stretch by stretch.
    return rewrite_lines_starting_with(text, marker, restore);
}

}  // namespace zantibrel
