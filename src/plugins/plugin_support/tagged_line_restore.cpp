// The restore of a tag's compact lines: each found, rewritten, and the other lines copied.
#include "plugins/plugin_support/tagged_line_restore.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/line_feed_endings/line_feed_endings.hpp"
#include "core/rehydration_pipeline/restore_bound.hpp"
#include "core/rehydration_pipeline/restore_buffer.hpp"
#include "core/restore_limits/restore_stop.hpp"
#include "core/restore_memo/restore_memo.hpp"
#include "base/utils/line_rules.hpp"
#include "base/utils/saturating_sum.hpp"
#include "core/line_runs/line_runs.hpp"
#include "plugins/plugin_support/line_feed_restore.hpp"
#include "plugins/plugin_support/run_restore.hpp"

namespace zantibrel {

namespace {

// Whether the tag at `at` is followed by "|" or by the end of a line.
bool tag_ends_field(std::string_view text, std::size_t at, std::string_view tag, bool bare_cr_ends) {
    const std::size_t after = at + tag.size();
    if (after == text.size() || text[after] == '|' || text[after] == '\n') return true;
    if (text[after] != '\r') return false;
    return bare_cr_ends || after + 1 == text.size() || text[after + 1] == '\n';
}

// Whether the tag occurs where it could start a compact line: followed by
// "|" or by the end of a line. "$PYTHONPATH" holds no "$PY" tag.
bool holds_tag(std::string_view text, std::string_view tag) {
    for (std::size_t at = find_marker(text, tag); at != std::string_view::npos; at = find_marker(text, tag, at + 1)) {
        if (tag_ends_field(text, at, tag, true)) return true;
    }
    return false;
}

// Where the next line at or after `from` that carries the tag (see
// carries_tag) begins, or npos.
std::size_t find_tagged_line(std::string_view text, std::string_view tag, std::size_t from) {
    for (std::size_t at = find_line_starting_with(text, tag, from); at != std::string_view::npos;
         at = find_line_starting_with(text, tag, at + 1)) {
        if (tag_ends_field(text, at, tag, false)) return at;
    }
    return std::string_view::npos;
}

// The tagged lines of a text in order, found tag by tag with one search
// position per tag, so every tag's search passes over the text once.
class TaggedLineSearch {
public:
    TaggedLineSearch(std::string_view text, std::span<const std::string_view> tags) : text_(text), tags_(tags) {
        for (const std::string_view tag : tags_) next_.push_back(find_tagged_line(text_, tag, 0));
    }

    // The start of the first tagged line at or after `from`, or npos.
    std::size_t next(std::size_t from) {
        for (std::size_t i = 0; i < tags_.size(); ++i) {
            if (next_[i] < from) next_[i] = find_tagged_line(text_, tags_[i], from);
        }
        return *std::min_element(next_.begin(), next_.end());
    }

private:
    std::string_view text_;
    std::span<const std::string_view> tags_;
    std::vector<std::size_t> next_;
};

// The rewrites of the lines met most lately, by the line: a text built by
// repeating a few lines (a stored result may say "this line ten million
// times") asks for the same few rewrites again and again, and a rewrite
// builds a string each time. Only short rewrites are kept, so the memo
// holds little.
class RecentRewrites {
public:
    explicit RecentRewrites(const TaggedLineRewrite& rewrite) : rewrite_(rewrite) {}

    // The line's rewrite, valid until the next call; a long rewrite is not
    // kept, so that sizing a text's lines holds no more than one of them at
    // a time.
    const std::string& of(std::string_view line) {
        // The sizing pass and the writing pass ask for a long line in turn:
        // its rewrite is built once.
        if (line.data() == unkept_line_.data() && line.size() == unkept_line_.size()) return last_unkept_;
        // The last long rewrite is let go before the next is built: two
        // rewrites of a line of hundreds of megabytes are never held at once.
        std::string().swap(last_unkept_);
        unkept_line_ = {};
        // A line too long to keep is not hashed, for an entry it cannot hold.
        if (line.size() > kLongestKept) return unkept(line, rewrite_(line));
        Entry& entry = entry_of(line);
        if (entry.held && entry.line == line) return entry.rewritten;
        // A rewrite reads its line and writes its result in one go, which
        // for one line of hundreds of megabytes is long work: a stop is
        // asked on both sides of it.
        note_restored_bytes(line.size());
        std::string rewritten = rewrite_(line);
        note_restored_bytes(rewritten.size());
        if (keep(entry, line, rewritten)) return entry.rewritten;
        return unkept(line, std::move(rewritten));
    }

private:
    static constexpr std::size_t kEntries = 64;
    static constexpr std::size_t kLongestKept = 4096;
    struct Entry {
        bool held = false;
        std::string line;
        std::string rewritten;
    };

    Entry& entry_of(std::string_view line) { return entries_[std::hash<std::string_view>{}(line) % kEntries]; }

    // Keeps a short rewrite in the line's entry; whether it did.
    static bool keep(Entry& entry, std::string_view line, std::string& rewritten) {
        entry.held = line.size() + rewritten.size() <= kLongestKept;
        if (!entry.held) return false;
        entry.line = std::string(line);
        entry.rewritten = std::move(rewritten);
        return true;
    }

    const std::string& unkept(std::string_view line, std::string rewritten) {
        last_unkept_ = std::move(rewritten);
        unkept_line_ = line;
        return last_unkept_;
    }

    const TaggedLineRewrite& rewrite_;
    std::array<Entry, kEntries> entries_;
    // The last rewrite too long to keep, and the line of the text it is of.
    std::string last_unkept_;
    std::string_view unkept_line_;
};

// What the sizing pass made of each tagged line and run, in order, kept
// for the pass that writes them while they take little room: the lines of
// an ordinary result are then rewritten once, not once for each pass.
class SizedPieces {
public:
    // Called by the sizing pass with each piece it made.
    void keep(std::string_view piece) {
        if (full_ || bytes_.size() + piece.size() > kMostKeptBytes) {
            full_ = true;
            return;
        }
        bytes_ += piece;
        ends_.push_back(bytes_.size());
    }

    // Called by the writing pass for each piece in the same order: the
    // piece kept, or none past those kept.
    std::optional<std::string_view> next() {
        if (taken_ == ends_.size()) return std::nullopt;
        const std::size_t begin = taken_ == 0 ? 0 : ends_[taken_ - 1];
        return std::string_view(bytes_).substr(begin, ends_[taken_++] - begin);
    }

private:
    static constexpr std::size_t kMostKeptBytes = std::size_t{16} << 20;
    std::string bytes_;
    std::vector<std::size_t> ends_;
    std::size_t taken_ = 0;
    bool full_ = false;
};

// Sizes are summed up to this and no further.
constexpr std::uint64_t kPastBound = kMaxRestoredBytes + 1;

// What the restore makes of a stretch of whole lines on its own: a text
// that repeats the stretch is restored as often.
std::string restored_alone(std::string_view lines, std::span<const std::string_view> tags, RestoredLineEndings endings,
                           const TaggedLineRewrite& rewrite) {
    std::optional<std::string> restored = restore_tagged_lines(lines, tags, endings, rewrite);
    return restored ? std::move(*restored) : std::string(lines);
}

// The size of the restore's result, found before any of it is written, so
// that a result past the bound is refused before its memory is taken: the
// untouched stretches as the line-ending rule keeps them, each tagged line
// as rewritten with its ending, and a stretch the text repeats as often as
// it does.
std::uint64_t restored_size(std::string_view text, std::span<const std::string_view> tags, RestoredLineEndings endings,
                            RecentRewrites& rewrites, const TaggedLineRewrite& rewrite, SizedPieces& pieces) {
    const bool every_line_lf = endings == RestoredLineEndings::lf_without_cr;
    std::uint64_t size = 0;
    const auto add_untouched = [&](std::string_view lines) {
        if (!every_line_lf) {
            size += lines.size();
            return;
        }
        size += count_kept_by_line_feed_endings(lines, FinalCarriageReturn::dropped);
        size += gains_final_line_feed(lines) ? 1 : 0;
    };
    TaggedLineSearch search(text, tags);
    std::size_t copied = 0;
    LineRuns runs(text);
    for (std::size_t at = search.next(0); at != std::string_view::npos; at = search.next(copied)) {
        add_untouched(text.substr(copied, at - copied));
        // Read over, not written: still work a stop may cut short.
        note_restored_bytes(at - copied);
        if (const LineRuns::Run run = runs.at(at); run.copies > 0) {
            const std::string once = restored_alone(run.lines, tags, endings, rewrite);
            pieces.keep(once);
            size += std::min(saturating_product(once.size(), run.copies), kPastBound);
            ensure_within_restore_bound(size);
            copied = run.end;
            continue;
        }
        const LineCut cut = *next_line_dropping_final_cr(text, at);
        const bool own_ending = !every_line_lf && endings != RestoredLineEndings::lf_on_tagged_lines;
        const std::string& rewritten = rewrites.of(cut.line);
        pieces.keep(rewritten);
        size += rewritten.size() + (own_ending ? cut.next - at - cut.line.size() : 1);
        ensure_within_restore_bound(size);
        copied = cut.next;
    }
    add_untouched(text.substr(copied));
    return size;
}

}  // namespace

std::optional<std::string> restore_tagged_lines(std::string_view text, std::string_view tag,
                                                RestoredLineEndings endings, const TaggedLineRewrite& rewrite) {
    return restore_tagged_lines(text, std::span<const std::string_view>(&tag, 1), endings, rewrite);
}

std::optional<std::string> restore_tagged_lines(std::string_view text, std::span<const std::string_view> tags,
                                                RestoredLineEndings endings, const TaggedLineRewrite& rewrite) {
    if (std::none_of(tags.begin(), tags.end(), [text](std::string_view tag) { return holds_tag(text, tag); })) {
        return std::nullopt;
    }
    const bool every_line_lf = endings == RestoredLineEndings::lf_without_cr;
    TaggedLineSearch search(text, tags);
    std::size_t at = search.next(0);
    if (!every_line_lf && at == std::string_view::npos) {
        // The copy it would have been must still fit within the bound.
        ensure_within_restore_bound(text.size());
        return std::nullopt;
    }
    // Untouched lines are copied a stretch at a time, between tagged lines.
    // The room is taken before the size is found, so that the blocks of
    // lines restored alone to find it do not take the kept memory; none of
    // it is written before the size is known.
    std::string out = take_restore_buffer(text.size());
    RecentRewrites rewrites(rewrite);
    SizedPieces pieces;
    const std::size_t size = restored_size(text, tags, endings, rewrites, rewrite, pieces);
    ensure_within_restore_bound(size);
    // Room for the whole result at once: a result grown past its room would
    // be held twice while it moves.
    reserve_restore_room(out, size);
    // The result is returned as soon as it is finished.
    ListedTextWriter writer(text, out, SourceMemory::may_be_taken);
    const auto append_untouched = [&](std::string_view lines) {
        // Nothing between two tagged lines: nothing to add or check again.
        if (lines.empty()) return;
        if (every_line_lf) {
            append_with_lf_endings(writer, lines);
        } else {
            writer.copy(lines);
        }
        ensure_within_restore_bound(writer.size());
    };
    std::size_t copied = 0;
    LineRuns runs(text);
    for (; at != std::string_view::npos; at = search.next(copied)) {
        append_untouched(text.substr(copied, at - copied));
        // Lines the text repeats are restored once and written as often.
        if (const auto run_end = write_run_restored_once(text, runs, at, writer, [&](std::string_view lines) {
                const std::optional<std::string_view> kept = pieces.next();
                return kept ? std::string(*kept) : restored_alone(lines, tags, endings, rewrite);
            })) {
            copied = *run_end;
            continue;
        }
        const LineCut cut = *next_line_dropping_final_cr(text, at);
        const std::optional<std::string_view> kept = pieces.next();
        const std::string_view line = kept ? *kept : std::string_view(rewrites.of(cut.line));
        // A rewritten line past the room left is refused before it is
        // added, which could double the result's buffer.
        ensure_within_restore_bound(writer.size() + line.size());
        // Room for the line and the line ending after it at once: a buffer
        // grown to fit the line alone would be doubled for its line feed.
        writer.reserve_more(line.size() + 1);
        writer.write_in_place_of(line, cut.line);
        if (every_line_lf || endings == RestoredLineEndings::lf_on_tagged_lines) {
            writer.write("\n");
        } else {
            writer.copy(text.substr(at + cut.line.size(), cut.next - at - cut.line.size()));
        }
        ensure_within_restore_bound(writer.size());
        writer.passed(text.substr(at, cut.next - at));
        copied = cut.next;
    }
    append_untouched(text.substr(copied));
    writer.finish();
    return out;
}

}  // namespace zantibrel
