// Quoted texts (a commit's message): marked by the readers on the log road, kept aside while its passes run.
#include "plugins/vcs/shared/block_support/quoted_texts.hpp"

#include <bitset>
#include <cstddef>

#include "base/utils/utf8.hpp"
#include "plugins/plugin_support/keep_shorter_text.hpp"

namespace zantibrel {
namespace {

constexpr char32_t kFirstPrivateUse = 0xE000;
constexpr char32_t kLastPrivateUse = 0xF8FF;
constexpr std::size_t kPrivateUseCount = kLastPrivateUse - kFirstPrivateUse + 1;

thread_local const QuoteMarks* active_marks = nullptr;

// The private-use characters whose three-byte form stands anywhere in the
// text, at a character boundary or not.
std::bitset<kPrivateUseCount> private_use_taken(std::string_view text) {
    std::bitset<kPrivateUseCount> taken;
    for (std::size_t at = 0; at + 2 < text.size(); ++at) {
        const auto lead = static_cast<unsigned char>(text[at]);
        if (lead != 0xEE && lead != 0xEF) continue;
        const auto second = static_cast<unsigned char>(text[at + 1]);
        const auto third = static_cast<unsigned char>(text[at + 2]);
        if (!is_utf8_continuation(second) || !is_utf8_continuation(third)) continue;
        const char32_t code_point = (static_cast<char32_t>(lead & 0x0F) << 12) |
                                    (static_cast<char32_t>(second & 0x3F) << 6) | static_cast<char32_t>(third & 0x3F);
        if (code_point <= kLastPrivateUse) taken.set(code_point - kFirstPrivateUse);
    }
    return taken;
}

std::string utf8_of(char32_t code_point) {
    std::string text;
    append_utf8(text, code_point);
    return text;
}

// A quoted text's place among those kept aside, written in letters so that
// no pass reads it as a number.
std::string place_in_letters(std::size_t index) {
    std::string letters;
    do {
        letters.insert(letters.begin(), static_cast<char>('a' + index % 26));
        index /= 26;
    } while (index != 0);
    return letters;
}

std::optional<std::size_t> place_of_letters(std::string_view letters) {
    if (letters.empty()) return std::nullopt;
    std::size_t index = 0;
    for (const char c : letters) {
        if (c < 'a' || c > 'z') return std::nullopt;
        index = index * 26 + static_cast<std::size_t>(c - 'a');
    }
    return index;
}

// The text with every marked text given what `marked(inner)` returns in its
// place, marks included (none: it stays as it is); the rest is copied as it
// is.
template <class Marked>
std::string replace_marked(std::string_view text, const QuoteMarks& marks, Marked&& marked) {
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find(marks.open, at);
        if (open == std::string_view::npos) break;
        const std::size_t inner_begin = open + marks.open.size();
        const std::size_t close = text.find(marks.close, inner_begin);
        if (close == std::string_view::npos) break;
        const std::size_t end = close + marks.close.size();
        out.append(text.substr(at, open - at));
        if (const std::optional<std::string> put = marked(text.substr(inner_begin, close - inner_begin))) {
            out.append(*put);
        } else {
            out.append(text.substr(open, end - open));
        }
        at = end;
    }
    out.append(text.substr(at));
    return out;
}

// The size of the mark that stands at `at`, 0 where none does.
std::size_t quote_mark_size_at(std::string_view text, std::size_t at, const QuoteMarks& marks) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead != 0xEE && lead != 0xEF) return 0;
    const std::string_view rest = text.substr(at);
    if (rest.starts_with(marks.open)) return marks.open.size();
    if (rest.starts_with(marks.close)) return marks.close.size();
    return 0;
}

}  // namespace

std::optional<QuoteMarks> quote_marks_absent_from(std::string_view text) {
    if (!is_valid_utf8(text)) return std::nullopt;
    const std::bitset<kPrivateUseCount> taken = private_use_taken(text);
    std::vector<char32_t> free;
    for (std::size_t offset = 0; offset < kPrivateUseCount && free.size() < 2; ++offset) {
        if (!taken.test(offset)) free.push_back(kFirstPrivateUse + static_cast<char32_t>(offset));
    }
    if (free.size() < 2) return std::nullopt;
    return QuoteMarks{utf8_of(free[0]), utf8_of(free[1])};
}

const QuoteMarks* active_quote_marks() { return active_marks; }

ScopedQuoteMarks::ScopedQuoteMarks(std::string_view text)
    : marks_(quote_marks_absent_from(text)), previous_(active_marks) {
    active_marks = marks_ ? &*marks_ : nullptr;
}

ScopedQuoteMarks::~ScopedQuoteMarks() { active_marks = previous_; }

std::string quoted_text(std::string_view text) {
    if (active_marks == nullptr || text.empty()) return std::string(text);
    std::string quoted;
    quoted.reserve(active_marks->open.size() + text.size() + active_marks->close.size());
    quoted.append(active_marks->open).append(text).append(active_marks->close);
    return quoted;
}

std::string without_quote_marks(std::string text) {
    if (active_marks == nullptr) return text;
    // In place: the text may be as long as the whole slice.
    std::size_t kept = 0;
    for (std::size_t at = 0; at < text.size();) {
        if (const std::size_t mark = quote_mark_size_at(text, at, *active_marks); mark != 0) {
            at += mark;
        } else {
            text[kept++] = text[at++];
        }
    }
    text.resize(kept);
    return text;
}

std::size_t size_without_quote_marks(std::string_view text) {
    if (active_marks == nullptr) return text.size();
    std::size_t size = text.size();
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t mark = quote_mark_size_at(text, at, *active_marks);
        size -= mark;
        at += mark != 0 ? mark : 1;
    }
    return size;
}

std::size_t length_without_quote_marks(std::string_view text) {
    return size_without_quote_marks(text.substr(0, length_without_trailing_line_breaks(text)));
}

// The guard's rule, measured on the compacted text as a road returns it,
// without copying it: the marks never stand among its trailing line breaks.
std::string keep_shorter_quoted_text(std::string_view source, std::string compacted) {
    const std::size_t body = length_without_trailing_line_breaks(compacted);
    const std::size_t body_unmarked = size_without_quote_marks(std::string_view(compacted).substr(0, body));
    const bool fits = body_unmarked <= length_without_trailing_line_breaks(source) &&
                      body_unmarked + (compacted.size() - body) <= source.size();
    if (fits) return compacted;
    return quoted_text(source);
}

std::string QuotedTextsAside::hide(std::string_view text) {
    return replace_marked(text, marks_, [&](std::string_view inner) -> std::optional<std::string> {
        texts_.emplace_back(inner);
        return marks_.open + place_in_letters(texts_.size() - 1) + marks_.close;
    });
}

std::string QuotedTextsAside::show(std::string_view text) const {
    return replace_marked(text, marks_, [&](std::string_view inner) -> std::optional<std::string> {
        const std::optional<std::size_t> place = place_of_letters(inner);
        if (!place || *place >= texts_.size()) return std::nullopt;
        return marks_.open + texts_[*place] + marks_.close;
    });
}

}  // namespace zantibrel
