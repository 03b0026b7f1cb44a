// Walking a token stream into its text: measured first, then written on all cores.

#include "core/rehydration_pipeline/rehydrate_tokens.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

#include "core/dictionary_engine/placeholder_index.hpp"
#include "core/rehydration_pipeline/fuzzy_patch.hpp"
#include "core/rehydration_pipeline/restore_bound.hpp"
#include "core/rehydration_pipeline/restore_buffer.hpp"
#include "core/restore_limits/restore_stop.hpp"
#include "base/utils/text_pieces.hpp"
#include "base/utils/resident_room.hpp"
#include "base/utils/ascii_classes.hpp"
#include "base/utils/byte_search.hpp"
#include "base/utils/worker_pool.hpp"

namespace zantibrel {

namespace {

// The footprint of a text, read.
TextFootprint measured(std::string_view text) { return TextFootprint::of(text); }

// The footprint of a text as if each byte were a character of one byte: its
// size alone, told without reading it.
TextFootprint size_only(std::string_view text) { return {text.size(), text.size(), 1, true}; }

// The footprint of a token's text when it can be told without the
// dictionary, so that a repeat too large to build is refused before
// anything is built; `measure` tells that of a text.
std::optional<TextFootprint> known_footprint(const Token& token,
                                             TextFootprint (*measure)(std::string_view) = measured) {
    if (const auto* text = std::get_if<Token::Text>(&token.value)) return measure(text->text);
    if (const auto* marker = std::get_if<Token::Marker>(&token.value)) return measure(marker->value);
    if (const auto* repeat = std::get_if<Token::Repeat>(&token.value)) {
        const auto inner = known_footprint(*repeat->token, measure);
        if (!inner) return std::nullopt;
        return inner->times(repeat->count);
    }
    return std::nullopt;
}

// The restore steps after the walk end the text with a line feed where it
// has none: the walk keeps room for it, so that a text it accepts is not
// refused by them once it is built.
bool fits_with_final_line_feed(TextFootprint written) {
    written += TextFootprint{1, 1, 1};
    return written.within_restore_bound();
}

// What the walk learns of the tokens before it writes: the value each
// dictionary reference names as one whole placeholder (looked up once, for
// both the room and the walk; null for every other token), and a guess at
// the size of the text, for the room taken up front: each token's known
// size, or for a dictionary reference the size of the value it names before
// that value's own placeholders are expanded. What the tokens of known
// size make together is a part of the text: past the bound, the stream is
// refused before anything is built.
struct WalkPlan {
    std::vector<const std::string*> values;
    std::uint64_t expected = 0;
    // Measured only where the known size passes a quarter of the bound.
    TextFootprint known;
};

// A stream of at least this many tokens is planned on all cores, in ranges
// of kPlanRangeTokens: each token's plan is its own, and the sizes' sum is
// the same in whatever groups it is taken.
constexpr std::size_t kPlanOnAllCoresFrom = std::size_t{1} << 16;
constexpr std::size_t kPlanRangeTokens = std::size_t{1} << 13;

// How many ranges of kPlanRangeTokens a stream of `tokens` makes.
std::size_t range_count(std::size_t tokens) { return (tokens + kPlanRangeTokens - 1) / kPlanRangeTokens; }

// Calls `work(r, begin, end)` for each range r of a stream of `tokens`
// tokens, the range's tokens from `begin` to `end`: on all cores for a
// stream of at least kPlanOnAllCoresFrom tokens.
template <class Work>
void for_each_token_range(std::size_t tokens, const Work& work) {
    const auto work_on = [&](std::size_t r) {
        work(r, r * kPlanRangeTokens, std::min(tokens, (r + 1) * kPlanRangeTokens));
    };
    if (tokens < kPlanOnAllCoresFrom) {
        for (std::size_t r = 0; r < range_count(tokens); ++r) work_on(r);
    } else {
        for_each_piece_on_all_cores(range_count(tokens), work_on);
    }
}

WalkPlan plan_walk(PlaceholderExpander& expander, const TokenRuns& tokens) {
    static constexpr std::uint64_t kPastBound = kMaxRestoredBytes + 1;
    // Sizes are summed up to kPastBound and no further.
    const auto add_clamped = [](std::uint64_t sum, std::uint64_t size) {
        return std::min(sum + std::min(size, kPastBound), kPastBound);
    };
    WalkPlan plan;
    plan.values.assign(tokens.size(), nullptr);
    const PlaceholderIndex index(expander.dictionary());
    // Plans the tokens from `begin` to `end`; gives the sum of their sizes.
    const auto plan_range = [&](std::size_t begin, std::size_t end) {
        std::uint64_t expected = 0;
        auto token = tokens.at(begin);
        for (std::size_t i = begin; i < end; ++i, ++token) {
            std::uint64_t size = 0;
            if (const auto* ref = std::get_if<Token::DictRef>(&token->value)) {
                plan.values[i] = index.whole_placeholder_value(ref->token);
                size = plan.values[i] ? plan.values[i]->size() : ref->token.size();
            } else if (const auto known = known_footprint(*token, size_only)) {
                size = known->bytes;
            }
            expected = add_clamped(expected, size);
        }
        return expected;
    };
    std::vector<std::uint64_t> range_sizes(range_count(tokens.size()));
    for_each_token_range(tokens.size(), [&](std::size_t r, std::size_t begin, std::size_t end) {
        range_sizes[r] = plan_range(begin, end);
    });
    for (const std::uint64_t size : range_sizes) plan.expected = add_clamped(plan.expected, size);
    // Tokens of known size that make at most a quarter of the bound fit
    // whatever their characters, at four bytes each at most; only more are
    // read, to tell what they take as the Python string they become.
    if (plan.expected + 1 <= kMaxRestoredBytes / 4) return plan;
    for (const Token& token : tokens) {
        if (const auto known = known_footprint(token)) plan.known += *known;
    }
    return plan;
}

std::size_t room_in(const std::string& out) { return kMaxRestoredBytes - std::min(out.size(), kMaxRestoredBytes); }

class TokenWriter {
public:
    TokenWriter(PlaceholderExpander& expander, std::string& out) : expander_(expander), out_(out) {}

    // Appends the token's text; on failure names where the bound was met.
    std::optional<std::string_view> append(const Token& token) {
        const std::size_t before = out_.size();
        if (auto failure = std::visit([&](const auto& t) { return append_variant(t); }, token.value)) return failure;
        note_restored_bytes(out_.size() - before);
        return check_bound();
    }

    // Appends a dictionary reference whose whole-placeholder value is known.
    std::optional<std::string_view> append_reference(const Token::DictRef& ref, const std::string& value) {
        if (!expander_.append_whole_placeholder(out_, ref.token, value, kMaxRestoredBytes)) return kReferenceFailure;
        note_restored_bytes(value.size());
        return check_bound();
    }

private:
    // The footprint of the text written so far. What was written since it
    // was last asked for is measured now: a text far within the bound is
    // never measured piece by piece.
    const TextFootprint& written() {
        if (measured_ < out_.size()) {
            written_ += TextFootprint::of(std::string_view(out_).substr(measured_));
            measured_ = out_.size();
        }
        return written_;
    }

    // Fails once the text would pass the bound as the Python string it
    // becomes. A text of at most a quarter of the bound fits whatever its
    // characters, at four bytes each at most, so only a larger one is
    // measured.
    std::optional<std::string_view> check_bound() {
        if (out_.size() + 1 <= kMaxRestoredBytes / 4) return std::nullopt;
        if (!fits_with_final_line_feed(written())) return "the restored text";
        return std::nullopt;
    }

    std::optional<std::string_view> append_plain(std::string_view text, std::string_view where) {
        if (text.size() > room_in(out_) || !expander_.budget().charge(text.size())) return where;
        reserve_growth(out_, text.size(), kMaxRestoredBytes);
        out_ += text;
        return std::nullopt;
    }

    std::optional<std::string_view> append_variant(const Token::Text& t) { return append_plain(t.text, "a text"); }
    std::optional<std::string_view> append_variant(const Token::Marker& t) { return append_plain(t.value, "a marker"); }

    std::optional<std::string_view> append_variant(const Token::DictRef& t) {
        if (!expander_.append_expanded(out_, t.token, kMaxRestoredBytes)) return kReferenceFailure;
        return std::nullopt;
    }

    std::optional<std::string_view> append_variant(const Token::Diff& t) {
        if (!append_patched(expander_, out_, t.texts->base, t.texts->patch)) return "a diff";
        return std::nullopt;
    }

    // Refused before anything is built when the inner token's size is known,
    // else once it is written. The inner token is written once, then the
    // copies made so far are copied after themselves until there are `count`:
    // a few large copies instead of `count` small ones. A repeat of no copies
    // stands for no text: its token is neither built nor looked up.
    std::optional<std::string_view> append_variant(const Token::Repeat& t) {
        if (t.count == 0) return std::nullopt;
        const TextFootprint before = written();
        const auto known = known_footprint(*t.token);
        if (known && !fits_with_final_line_feed(TextFootprint(before) += known->times(t.count))) {
            return "a repeat";
        }
        const std::size_t begin = out_.size();
        if (auto failure = append(*t.token)) return failure;
        const std::size_t piece = out_.size() - begin;
        // An empty text stays empty however often it is repeated.
        if (piece == 0) return std::nullopt;
        // The whole text's width is that of the text with the piece in it.
        const TextFootprint& with_piece = written();
        const TextFootprint once{piece, with_piece.chars - before.chars, with_piece.char_width, with_piece.ascii};
        TextFootprint total = before;
        total += once.times(t.count);
        const std::uint64_t more = total.bytes - with_piece.bytes;
        if (!fits_with_final_line_feed(total) || !expander_.budget().charge(more)) return "a repeat";
        // Room for every copy first, so the piece stays where it is while it
        // is copied.
        reserve_growth(out_, more, kMaxRestoredBytes);
        const std::size_t end = begin + static_cast<std::size_t>(total.bytes - before.bytes);
        // At most a stride a copy, so that a stop asked is seen soon: each
        // copies the whole pieces written last, which the copy goes on.
        while (out_.size() < end) {
            const std::size_t whole_pieces = (out_.size() - begin) / piece * piece;
            const std::size_t copy = std::min({whole_pieces, end - out_.size(), kRestoreStopStrideBytes});
            out_.append(out_.data() + out_.size() - whole_pieces, copy);
            note_restored_bytes(copy);
        }
        written_ = total;
        measured_ = out_.size();
        return std::nullopt;
    }

    static constexpr std::string_view kReferenceFailure = "a dictionary reference";

    PlaceholderExpander& expander_;
    std::string& out_;
    TextFootprint written_;
    // How much of the text written_ measures.
    std::size_t measured_ = 0;
};

// The piece a token of a plain stream stands for, where no dictionary value
// holds a '$': a Text or a Marker as it is, or the value of a dictionary
// reference; none for any other token.
std::optional<std::string_view> plain_piece(const Token& token, const std::string* value) {
    if (value) return std::string_view(*value);
    if (const auto* text = std::get_if<Token::Text>(&token.value)) return std::string_view(text->text);
    if (const auto* marker = std::get_if<Token::Marker>(&token.value)) return std::string_view(marker->value);
    return std::nullopt;
}

// Whether a placeholder may run on past the end of a piece that holds a
// '$': after its last '$' come only ASCII letters and digits and bytes past
// ASCII. Then the next piece may go on with it, so no piece after it is
// restored alone.
bool leaves_placeholder_open(std::string_view piece) {
    const std::string_view after = piece.substr(find_last_byte(piece, '$') + 1);
    return std::ranges::none_of(after, [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x80 && !is_ascii_letter(c) && !is_ascii_digit(c);
    });
}

// A text of at most this size, and one line feed more, fits the bound
// whatever its characters.
constexpr std::uint64_t kFarWithinBound = kMaxRestoredBytes / 4;

// What the walk learns of a plain stream, or of a range of its tokens,
// before writing it: the size of its text, which tokens' pieces hold a '$',
// and the size of the text up to and with each of those.
struct PlainStream {
    std::uint64_t size = 0;
    std::vector<std::size_t> with_dollar;
    std::vector<std::uint64_t> through_dollar;
    // Of a whole stream: the size of each range's text.
    std::vector<std::uint64_t> range_sizes;
};

// The value each dictionary reference of a plain stream names as one whole
// placeholder, null for every other token: looked up as the stream is read,
// in the same pass, as nothing else of the walk's plan is needed there.
using ReferenceValues = std::vector<const std::string*>;

// The tokens from `begin` to `end` of a stream, their references' values
// noted in `values`; none where one is of another kind, where a placeholder
// may run from one piece into the next, or where the text would not be far
// within the bound.
std::optional<PlainStream> plain_range(const TokenRuns& tokens, const PlaceholderIndex& index, ReferenceValues& values,
                                       std::size_t begin, std::size_t end) {
    PlainStream range;
    auto token = tokens.at(begin);
    for (std::size_t i = begin; i < end; ++i, ++token) {
        if (const auto* ref = std::get_if<Token::DictRef>(&token->value)) {
            values[i] = index.whole_placeholder_value(ref->token);
        }
        const auto piece = plain_piece(*token, values[i]);
        if (!piece) return std::nullopt;
        range.size += piece->size();
        if (range.size + 1 > kFarWithinBound) return std::nullopt;
        // A dictionary value holds no '$'.
        if (values[i] || piece->find('$') == std::string_view::npos) continue;
        if (i + 1 < tokens.size() && leaves_placeholder_open(*piece)) return std::nullopt;
        range.with_dollar.push_back(i);
        range.through_dollar.push_back(range.size);
    }
    return range;
}

// A stream's ranges are read on their own, on all cores where it is long:
// whether a piece holds a '$' or leaves a placeholder open is its own, and
// so is each reference's value.
std::optional<PlainStream> plain_stream(const TokenRuns& tokens, const PlaceholderIndex& index,
                                        ReferenceValues& values) {
    values.assign(tokens.size(), nullptr);
    std::vector<std::optional<PlainStream>> ranges(range_count(tokens.size()));
    for_each_token_range(tokens.size(), [&](std::size_t r, std::size_t begin, std::size_t end) {
        ranges[r] = plain_range(tokens, index, values, begin, end);
    });
    PlainStream stream;
    for (const std::optional<PlainStream>& range : ranges) {
        if (!range) return std::nullopt;
        stream.with_dollar.insert(stream.with_dollar.end(), range->with_dollar.begin(), range->with_dollar.end());
        for (const std::uint64_t through : range->through_dollar)
            stream.through_dollar.push_back(stream.size + through);
        stream.size += range->size;
        stream.range_sizes.push_back(range->size);
        if (stream.size + 1 > kFarWithinBound) return std::nullopt;
    }
    return stream;
}

// What the walk of a plain stream that restores its pieces works from.
struct RestoringWalk {
    PlaceholderExpander& expander;
    const TokenRuns& tokens;
    const ReferenceValues& values;
    const PlainStream& stream;
    const PieceRestore& restore;
};

// Asks the step about a piece that holds a '$': what it makes of it, none
// where it leaves it as it is; false when it would pass the restore bound.
bool restore_piece(const RestoringWalk& walk, std::string_view piece, std::optional<std::string>& restored) {
    try {
        restored = walk.restore(piece);
    } catch (const RestoreLimitExceeded&) {
        return false;
    }
    return true;
}

// Charges what the walk charges for its text, and the step for a result of
// `size` bytes where it changed a piece; false, charging nothing, when the
// budget has not that much left.
bool charge_walk_and_step(const RestoringWalk& walk, std::uint64_t size, bool changed) {
    RestoreBudget& budget = walk.expander.budget();
    if (walk.stream.size + (changed ? size : 0) > budget.left()) return false;
    budget.charge(walk.stream.size);
    if (changed) budget.charge(size);
    return true;
}

// Writes the text token by token, each piece that holds a '$' restored as it
// comes and written straight to its place: held until the whole text was
// known, the restored pieces took fresh memory, page by page, beside the
// text. What the text would be is known only once it is written, so a text
// the walk or the step would refuse is built and dropped.
std::optional<std::string> write_restoring_in_order(const RestoringWalk& walk) {
    const PlainStream& stream = walk.stream;
    std::string text;
    reserve_restore_room(text, stream.size);
    bool changed = false;
    // The size of the pieces so far as the tokens give them.
    std::uint64_t written_through = 0;
    std::size_t next = 0;  // the next piece with a '$'
    auto token = walk.tokens.begin();
    for (std::size_t i = 0; i < walk.tokens.size(); ++i, ++token) {
        const std::string_view piece = *plain_piece(*token, walk.values[i]);
        written_through += piece.size();
        if (next < stream.with_dollar.size() && stream.with_dollar[next] == i) {
            ++next;
            std::optional<std::string> restored;
            if (!restore_piece(walk, piece, restored)) return std::nullopt;
            if (restored) {
                changed = true;
                if (text.size() + restored->size() + 1 > kFarWithinBound) return std::nullopt;
                // Room for the rest as the tokens give it, so that only
                // pieces grown by the step can make the text move.
                reserve_restore_room(text, text.size() + restored->size() + (stream.size - written_through));
                text += *restored;
                continue;
            }
        }
        text += piece;
    }
    if (text.size() + 1 > kFarWithinBound || !charge_walk_and_step(walk, text.size(), changed)) return std::nullopt;
    return text;
}

// Restores every piece that holds a '$' first, to know where each range's
// text begins, then copies the ranges to their places on all cores, into
// room whose pages were made resident on all cores. Nothing is built or
// charged until the whole text is known to be one the walk and the step
// would give.
std::optional<std::string> restore_then_write_on_all_cores(const RestoringWalk& walk) {
    const TokenRuns& tokens = walk.tokens;
    const std::vector<std::size_t>& with_dollar = walk.stream.with_dollar;
    const std::vector<std::uint64_t>& through_dollar = walk.stream.through_dollar;
    // Each piece that holds a '$' is restored in order, and the size of the
    // text up to and with it noted.
    std::vector<std::optional<std::string>> restored_pieces(with_dollar.size());
    std::vector<std::uint64_t> restored_through(with_dollar.size());
    bool changed = false;
    for (std::size_t k = 0; k < with_dollar.size(); ++k) {
        const std::size_t i = with_dollar[k];
        const std::string_view piece = *plain_piece(*tokens.at(i), walk.values[i]);
        if (!restore_piece(walk, piece, restored_pieces[k])) return std::nullopt;
        changed = changed || restored_pieces[k].has_value();
        // The text up to and with the piece as written, then as restored.
        const std::uint64_t written =
            k == 0 ? through_dollar[0] : restored_through[k - 1] + (through_dollar[k] - through_dollar[k - 1]);
        restored_through[k] = written - piece.size() + (restored_pieces[k] ? restored_pieces[k]->size() : piece.size());
        if (restored_through[k] + 1 > kFarWithinBound) return std::nullopt;
    }
    // Where each range's text begins and how large the whole text is: the
    // size up to the last restored piece before, then the pieces as written.
    const std::vector<std::uint64_t>& range_sizes = walk.stream.range_sizes;
    std::vector<std::uint64_t> range_begins;
    range_begins.reserve(range_sizes.size());
    std::uint64_t written_before = 0;
    std::size_t next = 0;  // the first piece with a '$' at or after the range
    const auto size_at = [&](std::size_t token, std::uint64_t written) {
        while (next < with_dollar.size() && with_dollar[next] < token) ++next;
        return next == 0 ? written : restored_through[next - 1] + (written - through_dollar[next - 1]);
    };
    for (std::size_t r = 0; r < range_sizes.size(); ++r) {
        range_begins.push_back(size_at(r * kPlanRangeTokens, written_before));
        written_before += range_sizes[r];
    }
    const std::uint64_t size = size_at(tokens.size(), walk.stream.size);
    if (size + 1 > kFarWithinBound || !charge_walk_and_step(walk, size, changed)) return std::nullopt;
    std::string text;
    reserve_restore_room(text, size);
    make_room_resident_on_all_cores(text.data(), size);
    text.resize(size);
    for_each_piece_on_all_cores(range_begins.size(), [&](std::size_t r) {
        const std::size_t begin = r * kPlanRangeTokens;
        const std::size_t end = std::min(tokens.size(), begin + kPlanRangeTokens);
        std::size_t piece_with_dollar = static_cast<std::size_t>(
            std::lower_bound(with_dollar.begin(), with_dollar.end(), begin) - with_dollar.begin());
        char* at = text.data() + range_begins[r];
        auto token = tokens.at(begin);
        for (std::size_t i = begin; i < end; ++i, ++token) {
            std::string_view piece = *plain_piece(*token, walk.values[i]);
            if (piece_with_dollar < with_dollar.size() && with_dollar[piece_with_dollar] == i) {
                if (restored_pieces[piece_with_dollar]) piece = *restored_pieces[piece_with_dollar];
                ++piece_with_dollar;
            }
            std::memcpy(at, piece.data(), piece.size());
            at += piece.size();
        }
    });
    return text;
}

// Appends the patched base, `base_size` bytes before the patch and `size`
// bytes patched: the base a string or read in pieces.
template <class Base>
bool append_sized_patch(PlaceholderExpander& expander, std::string& out, const Base& base, std::size_t base_size,
                        std::size_t size, std::string_view patch) {
    // Reading the base is work too, however little of it the patch keeps.
    if (size > room_in(out) || !expander.budget().charge(base_size) || !expander.budget().charge(size)) return false;
    reserve_growth(out, size, kMaxRestoredBytes);
    append_fuzzy_patch(out, base, patch);
    return true;
}

// From this size on, a base is read a piece at a time instead of built.
constexpr std::uint64_t kBaseReadInPiecesFrom = std::uint64_t{1} << 24;

}  // namespace

bool append_patched(PlaceholderExpander& expander, std::string& out, std::string_view base, std::string_view patch) {
    const auto expansion = expander.expansion(base, kMaxRestoredBytes);
    return expansion && append_patched(expander, out, *expansion, patch);
}

bool append_patched(PlaceholderExpander& expander, std::string& out, const PlaceholderExpander::Expansion& base,
                    std::string_view patch) {
    if (base.size >= kBaseReadInPiecesFrom) {
        // The patch may keep a few bytes of a base of hundreds of megabytes:
        // what is not kept is never held.
        const BasePieces pieces = [&](const PlaceholderExpander::PieceVisit& visit) {
            expander.visit_expansion(base, visit);
        };
        // Sized exactly: an estimate would take room for the whole base.
        return append_sized_patch(expander, out, pieces, static_cast<std::size_t>(base.size),
                                  fuzzy_patch_size(pieces, patch), patch);
    }
    std::string storage;
    const auto expanded = expander.expanded_view(base, storage);
    return expanded && append_patch_of(expander, out, *expanded, patch);
}

bool append_patch_of(PlaceholderExpander& expander, std::string& out, std::string_view whole_base,
                     std::string_view patch) {
    // Single blanks take the place of runs of white space, so the result is
    // never longer than the base and the patch together; the exact size is
    // counted only where that estimate would not fit.
    const std::size_t estimate = whole_base.size() + patch.size();
    const std::size_t size = estimate <= room_in(out) ? estimate : fuzzy_patch_size(whole_base, patch);
    return append_sized_patch(expander, out, whole_base, whole_base.size(), size, patch);
}

std::optional<std::string> rehydrate_restoring_pieces(PlaceholderExpander& expander, const TokenRuns& tokens,
                                                      const PieceRestore& restore) {
    if (placeholder_values_hold_dollar(expander.dictionary())) return std::nullopt;
    const PlaceholderIndex index(expander.dictionary());
    ReferenceValues values;
    const auto stream = plain_stream(tokens, index, values);
    if (!stream) return std::nullopt;
    const RestoringWalk walk{expander, tokens, values, *stream, restore};
    // One worker would copy the ranges one after another anyway.
    if (tokens.size() < kPlanOnAllCoresFrom || !pool_has_many_workers()) return write_restoring_in_order(walk);
    return restore_then_write_on_all_cores(walk);
}

Result<std::string, RehydrationError> rehydrate_tokens(PlaceholderExpander& expander, const TokenRuns& tokens) {
    std::string out;
    // Room for what the tokens tell of their size up front, so the text
    // rarely moves while it grows; a stream past the bound fails anyway.
    const WalkPlan plan = plan_walk(expander, tokens);
    if (!fits_with_final_line_feed(plan.known)) {
        return fail(RehydrationError::refused_restore("the restored text", expander.budget()));
    }
    if (plan.expected <= kMaxRestoredBytes) reserve_restore_room(out, plan.expected);
    TokenWriter writer(expander, out);
    auto token = tokens.begin();
    for (std::size_t i = 0; i < tokens.size(); ++i, ++token) {
        const std::string* value = plan.values[i];
        const auto failure =
            value ? writer.append_reference(std::get<Token::DictRef>(token->value), *value) : writer.append(*token);
        if (failure) return fail(RehydrationError::refused_restore(*failure, expander.budget()));
    }
    return out;
}

}  // namespace zantibrel
