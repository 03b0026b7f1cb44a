// The restore of a small text that repeats make large: each stage asked once about each part.

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/utils/saturating_sum.hpp"
#include "core/line_feed_endings/line_feed_endings.hpp"
#include "core/line_runs/line_runs.hpp"
#include "core/rehydration_pipeline/rehydrate_tokens.hpp"
#include "core/rehydration_pipeline/line_of_copies.hpp"
#include "core/rehydration_pipeline/rehydration_pipeline.hpp"
#include "core/rehydration_pipeline/restore_stages.hpp"
#include "core/restore_memo/written_copies.hpp"

namespace zantibrel {

namespace {

// A text of a few hundred bytes may say "these lines 250 million times".
// Built whole, the walk's text could be three times the restored one (every
// line ending written as "\r\r\n" and shortened only by a later step), and
// each step held its text and its result. Where every stage that runs
// reads no more beyond a line than which markers stand in the text (or
// before the line), what it makes of the text is what it makes of each
// stretch of lines asked after a text that agrees on that, so each stretch
// is restored once and the result is written as often as the stretch
// stands: the memory taken is the result's. So too for a line of millions
// of copies of texts that the stages shrink to a few fields: where each
// stage that runs settles on long lines, it is asked about a few copies of
// each run and one more, and the line is written as the answers tell: one
// text, or runs of copies of texts as many as the line held.

// From this size of the walk's text on: below it, building the text costs
// little more than the result.
constexpr std::uint64_t kRepeatedLinesFrom = std::uint64_t{1} << 24;
// Each stage is asked about each part after the parts once: they stay few
// and small, so that asking costs little next to writing the result.
constexpr std::uint64_t kPartsOnceAtMost = std::uint64_t{1} << 16;
// A repeated part may be a large value that stands many times (a reference
// of 300 KB repeated 2,000 times): asked about a few times over for each
// part, it costs little where the walk's text is a thousand times the
// parts once, and the parts stay a few MiB beside the result.
constexpr std::uint64_t kRepeatedPartsOnceAtMost = std::uint64_t{1} << 22;
constexpr std::uint64_t kWalkPerPartsOnce = 1024;
constexpr std::size_t kMostParts = 64;

// A stretch of the walk's text that starts a line: its text once, and how
// many times it stands in a row; or a part of one line, the line that holds
// runs of copies, ended by its line break or by the walk's text.
struct Part {
    std::string text;
    std::uint64_t copies = 1;
    std::optional<CopiesLine> line = {};

    // A part that text may be added to.
    bool open() const { return copies == 1 && !line; }
};

// The part as a stage is asked about it: a part of one line with the
// copies that settle it, so that a marker copies form side by side is there.
std::string once_of(const Part& part) {
    return part.line ? part.line->with_copies(settling_copies(*part.line)) : part.text;
}

// The line part of a line of copies: its runs are read as they come.
Part line_part(std::string head) { return {{}, 1, CopiesLine{std::move(head)}}; }

// A stage refused its text (past the bound, past the budget, or with an
// error of its own): the restore is left to the ordinary road, which tells
// the refusal as it always has.
struct LeftToTheWholeText {};
// A plugin's step, or the ending of every line, would make the whole text
// pass the bound: refused as the restore of the whole text would be there,
// before it is built.
struct PastTheBound {};

// A stretch of a token's text and how many times it stands in a row.
struct RepeatedText {
    std::string_view text;
    std::uint64_t copies = 1;
};
using TextRuns = std::vector<RepeatedText>;

// A reference whose value expands into more than this many runs of the
// same text is too varied to be restored a part at a time; and the pieces
// read for the call's references stay few beside the text they stand for.
constexpr std::size_t kMostRunsOfAReference = 1024;
constexpr std::uint64_t kMostPiecesRead = std::uint64_t{1} << 22;
struct TooManyRuns {};

// The texts the tokens stand for, as runs, where they are known before the
// walk: a text, a marker, a reference read from its expansion a piece at a
// time (a value of values of a few bytes may stand for hundreds of
// megabytes of the same lines), or a repeat of one (repeats of repeats
// multiply). Each token is read once and kept as runs.
class TokenTexts {
public:
    TokenTexts(const TokenRuns& tokens, PlaceholderExpander& expander) : tokens_(tokens), expander_(expander) {}

    const TokenRuns& tokens() const { return tokens_; }

    // The runs of `token`, the `i`th of the tokens, read the first time it
    // is asked for, with the whole lines of their copies apart.
    const std::optional<TextRuns>& runs(std::size_t i, const Token& token) {
        if (read_.size() == i) read_.push_back(with_lines_apart(runs_of(token)));
        return read_[i];
    }

private:
    std::optional<TextRuns> runs_of(const Token& token) {
        if (const auto* text = std::get_if<Token::Text>(&token.value)) return TextRuns{{text->text}};
        if (const auto* marker = std::get_if<Token::Marker>(&token.value)) return TextRuns{{marker->value}};
        if (const auto* ref = std::get_if<Token::DictRef>(&token.value)) return reference(ref->token);
        if (const auto* diff = std::get_if<Token::Diff>(&token.value)) return patched(*diff);
        if (const auto* repeat = std::get_if<Token::Repeat>(&token.value)) {
            auto inner = runs_of(*repeat->token);
            if (!inner || repeat->count == 1) return inner;
            if (repeat->count == 0) return TextRuns{};
            if (inner->size() != 1 && !(inner = joined(*inner))) return std::nullopt;
            inner->front().copies = saturating_product(inner->front().copies, repeat->count);
            return inner;
        }
        return std::nullopt;
    }

    // The expansion the walk writes for a reference, its pieces of the
    // same text side by side taken as one run.
    // A name is read once however often it is referred to.
    std::optional<TextRuns> reference(std::string_view name) {
        const std::string* value = expander_.whole_placeholder_value(name);
        if (value && value->find('$') == std::string::npos) return TextRuns{{*value}};
        if (const auto it = references_.find(name); it != references_.end()) return it->second;
        return references_.emplace(name, expanded_runs(name)).first->second;
    }

    // A repeat of a text that holds a line feed but ends otherwise makes
    // whole lines between its first and last pieces: "a\nb" three times is
    // "a\n", "ba\n" twice and "b".
    std::optional<TextRuns> with_lines_apart(std::optional<TextRuns> runs) {
        if (!runs) return runs;
        TextRuns apart;
        for (const RepeatedText& run : *runs) {
            const std::size_t last_line_feed = run.text.rfind('\n');
            if (run.copies < 2 || last_line_feed == std::string_view::npos || run.text.ends_with('\n')) {
                apart.push_back(run);
                continue;
            }
            const std::string_view first = run.text.substr(0, last_line_feed + 1);
            const std::string_view last = run.text.substr(last_line_feed + 1);
            apart.push_back({first});
            apart.push_back({made_.emplace_back(std::string(last) + std::string(first)), run.copies - 1});
            apart.push_back({last});
        }
        return apart;
    }

    // Runs of a small text as the one text they stand for, kept while the
    // parts are made: a repeat of them is a repeat of that text.
    std::optional<TextRuns> joined(const TextRuns& runs) {
        std::uint64_t size = 0;
        for (const RepeatedText& run : runs)
            size = saturating_sum(size, saturating_product(run.text.size(), run.copies));
        if (size > kPartsOnceAtMost) return std::nullopt;
        std::string text;
        for (const RepeatedText& run : runs) {
            for (std::uint64_t i = 0; i < run.copies; ++i) text += run.text;
        }
        return TextRuns{{made_.emplace_back(std::move(text))}};
    }

    // The text of a diff of a small base, kept while the parts are made.
    // The bases read for the call's diffs stay few beside the text they
    // stand for.
    std::optional<TextRuns> patched(const Token::Diff& diff) {
        const auto base = expander_.expansion(diff.texts->base, kMaxRestoredBytes);
        if (!base || base->size > kPartsOnceAtMost) return std::nullopt;
        bases_read_ = saturating_sum(bases_read_, base->size);
        if (bases_read_ > kRepeatedPartsOnceAtMost) return std::nullopt;
        std::string text;
        if (!append_patched(expander_, text, *base, diff.texts->patch)) return std::nullopt;
        return TextRuns{{made_.emplace_back(std::move(text))}};
    }

    std::optional<TextRuns> expanded_runs(std::string_view name) {
        auto expansion = expander_.expansion(name, kMaxRestoredBytes);
        if (!expansion) return std::nullopt;
        TextRuns runs;
        if (expansion->size == 0) return runs;
        try {
            expander_.visit_expansion(*expansion, [&](std::string_view piece) {
                if (++pieces_read_ > kMostPiecesRead) throw TooManyRuns{};
                if (piece.empty()) return;
                if (!runs.empty() && runs.back().text == piece) {
                    ++runs.back().copies;
                    return;
                }
                if (runs.size() == kMostRunsOfAReference) throw TooManyRuns{};
                runs.push_back({piece});
            });
        } catch (const TooManyRuns&) {
            return std::nullopt;
        }
        // The pieces built for it are read until the parts are made.
        expansions_.push_back(std::move(*expansion));
        return runs;
    }

    const TokenRuns& tokens_;
    PlaceholderExpander& expander_;
    std::vector<std::optional<TextRuns>> read_;
    std::unordered_map<std::string_view, std::optional<TextRuns>> references_;
    std::uint64_t pieces_read_ = 0;
    std::vector<PlaceholderExpander::Expansion> expansions_;
    // The texts made of diffs and of runs joined.
    std::deque<std::string> made_;
    std::uint64_t bases_read_ = 0;
};

// Goes through the tokens' texts in order: `visit(text, at_line_start)`
// for each run of a text. False where a token's text is not known before
// the walk, or where `visit` says so.
template <class Visit>
bool for_each_text(TokenTexts& texts, Visit&& visit) {
    bool at_line_start = true;
    std::size_t i = 0;
    for (const Token& token : texts.tokens()) {
        const auto& runs = texts.runs(i++, token);
        if (!runs) return false;
        for (const RepeatedText& run : *runs) {
            if (run.copies == 0 || run.text.empty()) continue;
            if (!visit(run, at_line_start)) return false;
            at_line_start = run.text.ends_with('\n');
        }
    }
    return true;
}

// A repeat of whole lines that starts a line stands as a part of its own.
bool starts_whole_lines(const RepeatedText& run, bool at_line_start) {
    return run.copies > 1 && at_line_start && run.text.ends_with('\n');
}

// A repeat of a text without line breaks may stand as a run of a part of
// one line.
bool may_be_one_line(const RepeatedText& run) {
    return run.copies > kFewestCopiesToSettle + 1 && run.copies > copies_to_settle(run.text) + 1 &&
           run.text.find_first_of("\r\n") == std::string_view::npos;
}

// Starts a part of one line with the line that `parts` end with,
// unfinished, as its head.
void start_line_part(std::vector<Part>& parts) {
    std::string head;
    if (!parts.empty() && parts.back().open()) {
        std::string& before = parts.back().text;
        const std::size_t line_start = before.rfind('\n') + 1;
        head = before.substr(line_start);
        before.resize(line_start);
        if (before.empty()) parts.pop_back();
    }
    parts.push_back(line_part(std::move(head)));
}

// A line holds a few runs of copies at most: it is asked about once for
// each and twice more.
constexpr std::size_t kMostRunsOfALine = 8;

// The walk's text as parts, each starting a line: a repeat of whole lines
// that starts a line is a part of its own, as is the line that holds
// repeats of texts without line breaks, and the text between such repeats
// one part. None where a token's text is not known before the walk, where
// the parts once would not stay few and small next to the walk's text, or
// where the walk's text would be too short to gain: told by sizes before
// anything is built.
std::optional<std::vector<Part>> parts_of(TokenTexts& texts) {
    std::uint64_t between = 0;
    std::uint64_t repeated = 0;
    std::uint64_t walked = 0;
    std::size_t runs = 0;
    // The runs of the parts of one line; those of the last line only while
    // the run that ends it is not yet read.
    std::vector<std::size_t> line_runs;
    std::vector<RepeatedText> open_line;
    const auto line_confirmed = [&](bool confirmed) {
        for (const RepeatedText& run : open_line) {
            if (confirmed) {
                // Asked about a few copies and one more.
                const std::uint64_t read = saturating_product(run.text.size(), copies_to_settle(run.text) + 1);
                repeated = saturating_sum(repeated, read);
            } else {
                between = saturating_sum(between, saturating_product(run.text.size(), run.copies));
                line_runs.pop_back();
            }
        }
        open_line.clear();
    };
    const bool sized = for_each_text(texts, [&](const RepeatedText& text, bool at_line_start) {
        const bool one_line = may_be_one_line(text);
        if (!open_line.empty() && text.text.find('\n') != std::string_view::npos) {
            line_confirmed(true);
        } else if (one_line && open_line.size() == kMostRunsOfALine) {
            line_confirmed(false);
        }
        const std::uint64_t all_copies = saturating_product(text.text.size(), text.copies);
        if (starts_whole_lines(text, at_line_start)) {
            repeated = saturating_sum(repeated, text.text.size());
        } else if (one_line) {
            open_line.push_back(text);
            line_runs.push_back(runs);
        } else {
            between = saturating_sum(between, all_copies);
        }
        ++runs;
        walked = saturating_sum(walked, all_copies);
        return between <= kPartsOnceAtMost && repeated <= kRepeatedPartsOnceAtMost && line_runs.size() <= kMostParts;
    });
    line_confirmed(true);
    const std::uint64_t once = between + repeated;
    if (!sized || walked < kRepeatedLinesFrom || repeated > kRepeatedPartsOnceAtMost ||
        once > std::max(kPartsOnceAtMost, walked / kWalkPerPartsOnce)) {
        return std::nullopt;
    }
    std::vector<Part> parts;
    std::size_t run = 0;
    auto next_line_run = line_runs.begin();
    // The rest of a line of copies, up to its line feed, is the line's.
    bool line_open = false;
    const bool parted = for_each_text(texts, [&](const RepeatedText& text, bool at_line_start) {
        if (next_line_run != line_runs.end() && run == *next_line_run) {
            ++next_line_run;
            if (!line_open) start_line_part(parts);
            parts.back().line->runs.push_back({std::string(text.text), text.copies});
            line_open = true;
        } else if (starts_whole_lines(text, at_line_start)) {
            parts.push_back({std::string(text.text), text.copies});
        } else {
            if (parts.empty() || !parts.back().open()) parts.emplace_back();
            std::string& between_text = parts.back().text;
            for (std::uint64_t i = 0; i < text.copies; ++i) between_text += text.text;
            if (line_open) {
                const std::size_t line_feed = between_text.find('\n');
                const std::size_t line_end = line_feed == std::string::npos ? between_text.size() : line_feed + 1;
                parts[parts.size() - 2].line->runs.back().after += between_text.substr(0, line_end);
                between_text.erase(0, line_end);
                if (between_text.empty()) parts.pop_back();
                line_open = line_feed == std::string::npos;
            }
        }
        ++run;
        return parts.size() <= kMostParts;
    });
    if (!parted) return std::nullopt;
    return parts;
}

// What a stage of the restore makes of a text; none where it leaves it as
// it is. Throws LeftToTheWholeText (or the bound's own exception) where it
// refuses it.
using Stage = std::function<std::optional<std::string>(std::string text)>;

// The parts of the text as the stages restore them, and the work charged.
class RestoredParts {
public:
    RestoredParts(std::vector<Part> parts, RestoreBudget& budget) : parts_(std::move(parts)), budget_(budget) {}

    // The parts once, in order: the same lines as the whole text, so a
    // stage that runs where some line holds its markers runs for both.
    std::string once() const {
        std::string text;
        for (const Part& part : parts_) text += once_of(part);
        return text;
    }

    // The footprint of the whole text the parts stand for.
    TextFootprint footprint() const {
        TextFootprint whole;
        for (const Part& part : parts_) {
            if (!part.line) {
                whole += TextFootprint::of(part.text).times(part.copies);
                continue;
            }
            whole += TextFootprint::of(part.line->head);
            for (const CopiesRun& run : part.line->runs) {
                whole += TextFootprint::of(run.text).times(run.copies);
                whole += TextFootprint::of(run.after);
            }
        }
        return whole;
    }

    // Refuses the whole text past the bound, as a stage that wrote it would.
    std::uint64_t ensure_within_bound() const {
        const std::uint64_t size = footprint().bytes;
        if (size > kMaxRestoredBytes) throw PastTheBound{};
        return size;
    }

    // Charges the whole text's size, as a stage that wrote it is charged.
    void charge_whole() {
        if (!budget_.charge(static_cast<std::size_t>(ensure_within_bound()))) throw LeftToTheWholeText{};
    }

    // Restores every part as the stage restores its lines within the whole
    // text: the part is asked about after a text that agrees with what
    // stands before it in the whole text on all the stage reads beyond a
    // line (all the parts once, which hold the same lines as the whole
    // text, or the parts before it once), and what the stage makes of the
    // part is what follows what it makes of that text. A part of many
    // copies is asked about twice over too: where its first copy restores
    // otherwise than the copies after it (it holds the first marker a
    // stage reads from), the two become parts of their own. The work of a
    // part is charged for each of its copies. A part of one line is asked
    // about as `settled_part` tells, by a stage that `settles` on long
    // lines only. Whether the stage answered with a text.
    bool restore(const Stage& stage, LinesRead lines_read, bool settles) {
        bool answered = false;
        const auto restored = [&](const std::string& text) {
            std::optional<std::string> result = stage(text);
            if (!result) return text;
            answered = true;
            return std::move(*result);
        };
        std::string all = once();
        if (gains_final_line_feed(all)) all += '\n';
        std::string before;
        std::vector<Part> parts;
        for (const Part& part : parts_) {
            const std::string& around = lines_read == LinesRead::the_line ? all : before;
            const std::string restored_around = restored(around);
            if (part.line) {
                if (!settles) throw LeftToTheWholeText{};
                parts.push_back(settled_part(restored, *part.line, around, restored_around));
                before += once_of(part);
                continue;
            }
            // Asked twice: the second answer's work is that of the text
            // around with the memo of values the first one filled.
            const std::size_t around_work = work_of([&] { restored(around); });
            std::string with_one;
            std::string with_two;
            const std::size_t one_work = work_of([&] { with_one = restored(around + part.text); });
            const std::string first = following(restored_around, with_one);
            if (part.copies == 1) {
                parts.push_back({first, 1});
            } else {
                const std::size_t two_work = work_of([&] { with_two = restored(around + part.text + part.text); });
                std::string later = following(with_one, with_two);
                const std::size_t copy_work =
                    std::max({one_work - std::min(one_work, around_work), two_work - std::min(two_work, one_work)});
                if (!budget_.charge(static_cast<std::size_t>(saturating_product(copy_work, part.copies - 1)))) {
                    throw LeftToTheWholeText{};
                }
                if (later == first) {
                    parts.push_back({first, part.copies});
                } else {
                    parts.push_back({first, 1});
                    parts.push_back({std::move(later), part.copies - 1});
                }
            }
            before += part.text;
        }
        if (parts.size() > kMostParts) throw LeftToTheWholeText{};
        parts_ = std::move(parts);
        return answered;
    }

    // Ends every line with one line feed as the rehydration does itself: a
    // part ends where a line does, so the rule keeps of it what it keeps of
    // the whole text there. The copies of a part of one line hold no line
    // break, and a carriage return that ends the text before copies stands
    // before them.
    void end_lines_with_line_feed(FinalCarriageReturn final_cr) {
        if (footprint().bytes + (gains_final_line_feed(once()) ? 1 : 0) > kMaxRestoredBytes) throw PastTheBound{};
        for (Part& part : parts_) {
            if (part.line) {
                drop_carriage_returns_in_place(part.line->head, FinalCarriageReturn::kept);
                for (CopiesRun& run : part.line->runs) {
                    const bool last = &run == &part.line->runs.back();
                    drop_carriage_returns_in_place(run.after, last ? final_cr : FinalCarriageReturn::kept);
                }
                std::string& line_end = part.line->runs.back().after;
                if (!line_end.ends_with('\n')) line_end.push_back('\n');
                continue;
            }
            drop_carriage_returns_in_place(part.text, final_cr);
            if (gains_final_line_feed(part.text)) part.text += '\n';
        }
        charge_whole();
    }

    // The whole text: each part written as often as it stands.
    RestoredText written() const {
        const TextFootprint whole = footprint();
        if (!whole.within_restore_bound()) throw LeftToTheWholeText{};
        std::string text;
        // The text is written whole here and grows no more.
        text.reserve(static_cast<std::size_t>(whole.bytes));
        ListedTextWriter writer({}, text);
        const auto write_once = [&](const std::string& text) {
            if (!text.empty()) write_copies(writer, text, 1, {});
        };
        for (const Part& part : parts_) {
            if (!part.line) {
                write_copies(writer, part.text, part.copies, {});
                continue;
            }
            write_once(part.line->head);
            for (const CopiesRun& run : part.line->runs) {
                write_copies(writer, run.text, run.copies, {});
                write_once(run.after);
            }
        }
        writer.finish();
        return {std::move(text), whole};
    }

private:
    // What a stage that settles on long lines makes of a part of one line,
    // asked about it with the copies `copies_asked` tells, after the text
    // around. The work of each copy more is charged for every copy past
    // those. A line whose copies an earlier stage made too few to settle in
    // as many is left to the whole text.
    template <class Restored>
    Part settled_part(const Restored& restored, const CopiesLine& line, const std::string& around,
                      const std::string& restored_around) {
        const std::vector<std::vector<std::uint64_t>> asked = copies_asked(line);
        std::vector<std::string> answers;
        std::vector<std::size_t> works;
        for (const std::vector<std::uint64_t>& copies : asked) {
            works.push_back(work_of(
                [&] { answers.push_back(following(restored_around, restored(around + line.with_copies(copies)))); }));
        }
        for (std::size_t i = 0; i < line.runs.size(); ++i) {
            const std::uint64_t settled = asked.front()[i];
            if (line.runs[i].copies <= settled + 1) throw LeftToTheWholeText{};
            const std::size_t copy_work = works[1 + i] - std::min(works[1 + i], works.front());
            const std::uint64_t copies_past = line.runs[i].copies - settled - 1;
            if (!budget_.charge(static_cast<std::size_t>(saturating_product(copy_work, copies_past)))) {
                throw LeftToTheWholeText{};
            }
        }
        auto settled = settled_line(line, answers);
        if (!settled) throw LeftToTheWholeText{};
        if (settled->runs.empty()) return {std::move(settled->head), 1};
        return {{}, 1, std::move(*settled)};
    }

    // What a stage made of a text after what it made of the text before
    // it; a stage that made of the text before something else reads across
    // lines after all.
    static std::string following(const std::string& before, const std::string& with_more) {
        if (!with_more.starts_with(before)) throw LeftToTheWholeText{};
        return with_more.substr(before.size());
    }

    template <class Work>
    std::size_t work_of(const Work& work) {
        const std::size_t left = budget_.left();
        work();
        return left - budget_.left();
    }

    std::vector<Part> parts_;
    RestoreBudget& budget_;
};

// The value of a stage's result, or LeftToTheWholeText for its error.
template <class Value>
Value value_or_left(Result<Value, RehydrationError> result) {
    if (!result) throw LeftToTheWholeText{};
    return std::move(result).value();
}

// The refusal of a stage, where the whole text would pass the bound.
std::optional<Result<RestoredText, RehydrationError>> refused(std::string_view where, const RestoreBudget& budget) {
    return Result<RestoredText, RehydrationError>(fail(RehydrationError::refused_restore(where, budget)));
}

}  // namespace

std::optional<Result<RestoredText, RehydrationError>> RehydrationPipeline::restore_repeated_lines(
    const TokenRuns& tokens, const CompressionMetadata& metadata) const {
    RestoreBudget budget;
    PlaceholderExpander expander(dictionary_, budget, PlaceholderExpander::Chains::followed_to_their_end);
    const ExpansionScope scope(expander);
    try {
        TokenTexts texts(tokens, expander);
        auto parts = parts_of(texts);
        if (!parts) return std::nullopt;
        RestoredParts text(std::move(*parts), budget);
        // The walk keeps room for the line feed a later step may add.
        if (!(text.footprint() += TextFootprint{1, 1, 1}).within_restore_bound()) return std::nullopt;
        text.charge_whole();
        for (const RestoreStep& step : restore_steps_) {
            const StepDecision decision =
                restore_step_decision(text.once(), *step.description, !needs_restore(metadata, step.plugin->name()));
            if (decision.action == StepAction::skipped) continue;
            stop_if_asked(stop_check_);
            if (decision.action == StepAction::lines_ended_with_line_feed) {
                try {
                    text.end_lines_with_line_feed(step.description->final_carriage_return);
                } catch (const PastTheBound&) {
                    return refused("the ending of every line with a line feed", budget);
                }
                continue;
            }
            const LinesRead lines_read = step.description->lines_read;
            if (lines_read == LinesRead::any) return std::nullopt;
            // Charged as the step is where it answers with a text.
            const Stage asked = [&](std::string whole) { return step.plugin->decompress(whole, dictionary_); };
            try {
                if (text.restore(asked, lines_read, step.description->long_lines_settle)) text.charge_whole();
            } catch (const PastTheBound&) {
                return refused(refused_step_name(decision, *step.plugin, *step.description), budget);
            }
        }
        // Both stages settle on long lines: the markers' label and the
        // expansion read names, which span at most two copies; a near
        // duplicate is read by its first marker and its last items.
        constexpr bool kStagesSettle = true;
        if (needs_restore(metadata, kPipelineMarkersRestore)) {
            stop_if_asked(stop_check_);
            text.restore(
                [&](std::string whole) -> std::optional<std::string> {
                    return value_or_left(restore_pipeline_markers(expander, std::move(whole)));
                },
                LinesRead::the_line, kStagesSettle);
            text.ensure_within_bound();
        }
        if (needs_restore(metadata, kNearDuplicatesRestore)) {
            stop_if_asked(stop_check_);
            text.restore(
                [&](std::string whole) -> std::optional<std::string> {
                    return value_or_left(rebuild_fuzzy_duplicates(expander, std::move(whole))).text;
                },
                LinesRead::the_line, kStagesSettle);
        }
        stop_if_asked(stop_check_);
        return text.written();
    } catch (const LeftToTheWholeText&) {
        return std::nullopt;
    } catch (const PastTheBound&) {
        return std::nullopt;
    } catch (const RestoreLimitExceeded&) {
        return std::nullopt;
    } catch (const ExpansionWithoutEnd&) {
        return std::nullopt;
    }
}

}  // namespace zantibrel
