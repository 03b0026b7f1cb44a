#include "core/rehydration_pipeline/rehydrate_tokens.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

#include "core/dictionary_engine/placeholder_index.hpp"
#include "core/rehydration_pipeline/fuzzy_patch.hpp"
#include "core/rehydration_pipeline/restore_bound.hpp"
#include "core/rehydration_pipeline/restore_buffer.hpp"
#include "core/rehydration_pipeline/text_pieces.hpp"
#include "base/utils/ascii_classes.hpp"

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

WalkPlan plan_walk(PlaceholderExpander& expander, const std::vector<Token>& tokens) {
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
        for (std::size_t i = begin; i < end; ++i) {
            std::uint64_t size = 0;
            if (const auto* ref = std::get_if<Token::DictRef>(&tokens[i].value)) {
                plan.values[i] = index.whole_placeholder_value(ref->token);
                size = plan.values[i] ? plan.values[i]->size() : ref->token.size();
            } else if (const auto known = known_footprint(tokens[i], size_only)) {
                size = known->bytes;
            }
            expected = add_clamped(expected, size);
        }
        return expected;
    };
    if (tokens.size() < kPlanOnAllCoresFrom) {
        plan.expected = plan_range(0, tokens.size());
    } else {
        const std::size_t ranges = (tokens.size() + kPlanRangeTokens - 1) / kPlanRangeTokens;
        std::vector<std::uint64_t> range_sizes(ranges);
        for_each_piece_on_all_cores(ranges, [&](std::size_t r) {
            range_sizes[r] = plan_range(r * kPlanRangeTokens, std::min(tokens.size(), (r + 1) * kPlanRangeTokens));
        });
        for (const std::uint64_t size : range_sizes) plan.expected = add_clamped(plan.expected, size);
    }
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
        if (auto failure = std::visit([&](const auto& t) { return append_variant(t); }, token.value)) return failure;
        return check_bound();
    }

    // Appends a dictionary reference whose whole-placeholder value is known.
    std::optional<std::string_view> append_reference(const Token::DictRef& ref, const std::string& value) {
        if (!expander_.append_whole_placeholder(out_, ref.token, value, kMaxRestoredBytes)) return kReferenceFailure;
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
    // a few large copies instead of `count` small ones.
    std::optional<std::string_view> append_variant(const Token::Repeat& t) {
        const TextFootprint before = written();
        const auto known = known_footprint(*t.token);
        if (known && t.count > 0 && !fits_with_final_line_feed(TextFootprint(before) += known->times(t.count))) {
            return "a repeat";
        }
        const std::size_t begin = out_.size();
        if (auto failure = append(*t.token)) return failure;
        const std::size_t piece = out_.size() - begin;
        if (t.count == 0) {
            out_.resize(begin);
            written_ = before;
            measured_ = begin;
            return std::nullopt;
        }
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
        while (out_.size() < end) out_.append(out_.data() + begin, std::min(out_.size() - begin, end - out_.size()));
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

// Whether a placeholder may run on past the end of a text read so far: a
// '$' was read and nothing after it but ASCII letters and digits and bytes
// past ASCII. Tracked piece by piece; a piece without '$' is read only while
// one is open.
class OpenPlaceholder {
public:
    void read(std::string_view piece, bool holds_dollar) {
        if (!holds_dollar && !open_) return;
        const std::size_t dollar = holds_dollar ? piece.rfind('$') : std::string_view::npos;
        const std::string_view after = dollar == std::string_view::npos ? piece : piece.substr(dollar + 1);
        const bool closed = std::ranges::any_of(after, [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return byte < 0x80 && !is_ascii_letter(c) && !is_ascii_digit(c);
        });
        if (closed) {
            open_ = false;
        } else if (dollar != std::string_view::npos) {
            open_ = true;
        }
    }
    bool open() const { return open_; }

private:
    bool open_ = false;
};

// A text of at most this size, and one line feed more, fits the bound
// whatever its characters.
constexpr std::uint64_t kFarWithinBound = kMaxRestoredBytes / 4;

// What the walk learns of a plain stream before writing it: the size of
// its text and which tokens' pieces hold a '$'.
struct PlainStream {
    std::uint64_t size = 0;
    std::vector<std::size_t> with_dollar;
};

// None for a stream of another kind, where a placeholder may run across a
// cut, or where the text would not be far within the bound.
std::optional<PlainStream> plain_stream(const std::vector<Token>& tokens, const WalkPlan& plan) {
    PlainStream stream;
    OpenPlaceholder placeholder;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (placeholder.open()) return std::nullopt;
        const auto piece = plain_piece(tokens[i], plan.values[i]);
        if (!piece) return std::nullopt;
        // A dictionary value holds no '$'.
        const bool holds_dollar = !plan.values[i] && piece->find('$') != std::string_view::npos;
        if (holds_dollar) stream.with_dollar.push_back(i);
        placeholder.read(*piece, holds_dollar);
        stream.size += piece->size();
        if (stream.size + 1 > kFarWithinBound) return std::nullopt;
    }
    return stream;
}

}  // namespace

bool append_patched(PlaceholderExpander& expander, std::string& out, std::string_view base, std::string_view patch) {
    std::string storage;
    const auto expanded = expander.expanded_view(base, storage, kMaxRestoredBytes);
    return expanded && append_patch_of(expander, out, *expanded, patch);
}

bool append_patch_of(PlaceholderExpander& expander, std::string& out, std::string_view whole_base,
                     std::string_view patch) {  // Reading the base is work too, however little of it the patch keeps.
    // Single blanks take the place of runs of white space, so the result is
    // never longer than the base and the patch together; the exact size is
    // counted only where that estimate would not fit.
    const std::size_t room = room_in(out);
    const std::size_t estimate = whole_base.size() + patch.size();
    const std::size_t size = estimate <= room ? estimate : fuzzy_patch_size(whole_base, patch);
    if (size > room || !expander.budget().charge(whole_base.size()) || !expander.budget().charge(size)) return false;
    reserve_growth(out, size, kMaxRestoredBytes);
    append_fuzzy_patch(out, whole_base, patch);
    return true;
}

std::optional<std::string> rehydrate_restoring_pieces(PlaceholderExpander& expander, const std::vector<Token>& tokens,
                                                      const PieceRestore& restore) {
    if (placeholder_values_hold_dollar(expander.dictionary())) return std::nullopt;
    const WalkPlan plan = plan_walk(expander, tokens);
    const auto stream = plain_stream(tokens, plan);
    if (!stream) return std::nullopt;
    // Each piece is restored in order and the place where each range of
    // tokens begins noted; nothing is built or charged until the whole text
    // is known to be one the walk and the step would give.
    std::vector<std::optional<std::string>> restored_pieces(stream->with_dollar.size());
    std::vector<std::uint64_t> range_begins;
    range_begins.reserve(tokens.size() / kPlanRangeTokens + 1);
    bool restored = false;
    std::uint64_t size = 0;
    for (std::size_t i = 0, next = 0; i < tokens.size(); ++i) {
        if (i % kPlanRangeTokens == 0) range_begins.push_back(size);
        if (next == stream->with_dollar.size() || stream->with_dollar[next] != i) {
            size += plain_piece(tokens[i], plan.values[i])->size();
            continue;
        }
        const std::string_view piece = *plain_piece(tokens[i], plan.values[i]);
        try {
            restored_pieces[next] = restore(piece);
        } catch (const RestoreLimitExceeded&) {
            return std::nullopt;
        }
        restored = restored || restored_pieces[next].has_value();
        size += restored_pieces[next] ? restored_pieces[next]->size() : piece.size();
        ++next;
        if (size + 1 > kFarWithinBound) return std::nullopt;
    }
    if (size + 1 > kFarWithinBound) return std::nullopt;
    // What the walk charges for its text, and the step for its result.
    const std::uint64_t charged = stream->size + (restored ? size : 0);
    if (charged > expander.budget().left()) return std::nullopt;
    expander.budget().charge(stream->size);
    if (restored) expander.budget().charge(size);
    // Calls `use(piece)` for the piece of each token of range `r`, restored
    // where its restore changed it.
    const auto for_each_piece_of_range = [&](std::size_t r, const auto& use) {
        const std::size_t begin = r * kPlanRangeTokens;
        const std::size_t end = std::min(tokens.size(), begin + kPlanRangeTokens);
        std::size_t next = static_cast<std::size_t>(
            std::lower_bound(stream->with_dollar.begin(), stream->with_dollar.end(), begin) -
            stream->with_dollar.begin());
        for (std::size_t i = begin; i < end; ++i) {
            std::string_view piece = *plain_piece(tokens[i], plan.values[i]);
            if (next < stream->with_dollar.size() && stream->with_dollar[next] == i) {
                if (restored_pieces[next]) piece = *restored_pieces[next];
                ++next;
            }
            use(piece);
        }
    };
    std::string text;
    reserve_restore_room(text, size);
    if (tokens.size() < kPlanOnAllCoresFrom) {
        for (std::size_t r = 0; r < range_begins.size(); ++r) {
            for_each_piece_of_range(r, [&](std::string_view piece) { text += piece; });
        }
        return text;
    }
    // The ranges of a long stream are copied to their places on all cores.
    text.resize(size);
    for_each_piece_on_all_cores(range_begins.size(), [&](std::size_t r) {
        char* at = text.data() + range_begins[r];
        for_each_piece_of_range(r, [&](std::string_view piece) {
            std::memcpy(at, piece.data(), piece.size());
            at += piece.size();
        });
    });
    return text;
}

Result<std::string, RehydrationError> rehydrate_tokens(PlaceholderExpander& expander,
                                                       const std::vector<Token>& tokens) {
    std::string out;
    // Room for what the tokens tell of their size up front, so the text
    // rarely moves while it grows; a stream past the bound fails anyway.
    const WalkPlan plan = plan_walk(expander, tokens);
    if (!fits_with_final_line_feed(plan.known)) {
        return fail(RehydrationError::refused_restore("the restored text", expander.budget()));
    }
    if (plan.expected <= kMaxRestoredBytes) reserve_restore_room(out, plan.expected);
    TokenWriter writer(expander, out);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const std::string* value = plan.values[i];
        const auto failure = value ? writer.append_reference(std::get<Token::DictRef>(tokens[i].value), *value)
                                   : writer.append(tokens[i]);
        if (failure) return fail(RehydrationError::refused_restore(*failure, expander.budget()));
    }
    return out;
}

}  // namespace zantibrel
