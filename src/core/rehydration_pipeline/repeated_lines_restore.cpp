// The restore of a small text that repeats of whole lines make large: each stage asked once about each part.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/utils/saturating_sum.hpp"
#include "core/line_feed_endings/line_feed_endings.hpp"
#include "core/line_runs/line_runs.hpp"
#include "core/rehydration_pipeline/rehydration_pipeline.hpp"
#include "core/rehydration_pipeline/restore_buffer.hpp"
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
// stands: the memory taken is the result's.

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
// many times it stands in a row.
struct Part {
    std::string text;
    std::uint64_t copies = 1;
};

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
    // is asked for.
    const std::optional<TextRuns>& runs(std::size_t i, const Token& token) {
        if (read_.size() == i) read_.push_back(runs_of(token));
        return read_[i];
    }

private:
    std::optional<TextRuns> runs_of(const Token& token) {
        if (const auto* text = std::get_if<Token::Text>(&token.value)) return TextRuns{{text->text}};
        if (const auto* marker = std::get_if<Token::Marker>(&token.value)) return TextRuns{{marker->value}};
        if (const auto* ref = std::get_if<Token::DictRef>(&token.value)) return reference(ref->token);
        if (const auto* repeat = std::get_if<Token::Repeat>(&token.value)) {
            auto inner = runs_of(*repeat->token);
            if (!inner || repeat->count == 1) return inner;
            if (repeat->count == 0) return TextRuns{};
            if (inner->size() != 1) return std::nullopt;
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
};

// Goes through the tokens' texts in order: `visit(text, own_part)` for each,
// `own_part` where it is a repeat of whole lines that starts a line, which
// stands as a part of its own. False where a token's text is not known
// before the walk, or where `visit` says so.
template <class Visit>
bool for_each_text(TokenTexts& texts, Visit&& visit) {
    bool at_line_start = true;
    std::size_t i = 0;
    for (const Token& token : texts.tokens()) {
        const auto& runs = texts.runs(i++, token);
        if (!runs) return false;
        for (const RepeatedText& run : *runs) {
            if (run.copies == 0 || run.text.empty()) continue;
            const bool own_part = run.copies > 1 && at_line_start && run.text.ends_with('\n');
            if (!visit(run, own_part)) return false;
            at_line_start = run.text.ends_with('\n');
        }
    }
    return true;
}

// The walk's text as parts, each starting a line: a repeat of whole lines
// that starts a line is a part of its own, and the text between such
// repeats one part. None where a token's text is not known before the
// walk, where the parts once would not stay few and small next to the
// walk's text, or where the walk's text would be too short to gain: told
// by sizes before anything is built.
std::optional<std::vector<Part>> parts_of(TokenTexts& texts) {
    std::uint64_t between = 0;
    std::uint64_t repeated = 0;
    std::uint64_t walked = 0;
    const bool sized = for_each_text(texts, [&](const RepeatedText& text, bool own_part) {
        const std::uint64_t all_copies = saturating_product(text.text.size(), text.copies);
        if (own_part) {
            repeated = saturating_sum(repeated, text.text.size());
        } else {
            between = saturating_sum(between, all_copies);
        }
        walked = saturating_sum(walked, all_copies);
        return between <= kPartsOnceAtMost && repeated <= kRepeatedPartsOnceAtMost;
    });
    const std::uint64_t once = between + repeated;
    if (!sized || walked < kRepeatedLinesFrom || once > std::max(kPartsOnceAtMost, walked / kWalkPerPartsOnce)) {
        return std::nullopt;
    }
    std::vector<Part> parts;
    const bool parted = for_each_text(texts, [&](const RepeatedText& text, bool own_part) {
        if (own_part) {
            parts.push_back({std::string(text.text), text.copies});
        } else {
            if (parts.empty() || parts.back().copies > 1) parts.emplace_back();
            for (std::uint64_t i = 0; i < text.copies; ++i) parts.back().text += text.text;
        }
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
        for (const Part& part : parts_) text += part.text;
        return text;
    }

    // The footprint of the whole text the parts stand for.
    TextFootprint footprint() const {
        TextFootprint whole;
        for (const Part& part : parts_) whole += TextFootprint::of(part.text).times(part.copies);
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
    // part is charged for each of its copies. Whether the stage answered
    // with a text.
    bool restore(const Stage& stage, LinesRead lines_read) {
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
            // Asked twice: the second answer's work is that of the text
            // around with the memo of values the first one filled.
            const std::string restored_around = restored(around);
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
    // the whole text there.
    void end_lines_with_line_feed(FinalCarriageReturn final_cr) {
        if (footprint().bytes + (gains_final_line_feed(once()) ? 1 : 0) > kMaxRestoredBytes) throw PastTheBound{};
        for (Part& part : parts_) {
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
        reserve_restore_room(text, static_cast<std::size_t>(whole.bytes));
        ListedTextWriter writer({}, text);
        for (const Part& part : parts_) write_copies(writer, part.text, part.copies, {});
        writer.finish();
        return {std::move(text), whole};
    }

private:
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
                if (text.restore(asked, lines_read)) text.charge_whole();
            } catch (const PastTheBound&) {
                return refused(refused_step_name(decision, *step.plugin, *step.description), budget);
            }
        }
        if (needs_restore(metadata, kPipelineMarkersRestore)) {
            stop_if_asked(stop_check_);
            text.restore(
                [&](std::string whole) -> std::optional<std::string> {
                    return value_or_left(restore_pipeline_markers(expander, std::move(whole)));
                },
                LinesRead::the_line);
            text.ensure_within_bound();
        }
        if (needs_restore(metadata, kNearDuplicatesRestore)) {
            stop_if_asked(stop_check_);
            text.restore(
                [&](std::string whole) -> std::optional<std::string> {
                    return value_or_left(rebuild_fuzzy_duplicates(expander, std::move(whole))).text;
                },
                LinesRead::the_line);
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
