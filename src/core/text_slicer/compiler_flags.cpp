// Finding compiler flags in a text by a byte table over the letters after a dash.

#include "core/text_slicer/compiler_flags.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/text_slicer/fixed_patterns.hpp"
#include "base/utils/ascii_classes.hpp"
#include "base/utils/class_free_text.hpp"

namespace zantibrel {

namespace {

constexpr std::size_t kNone = std::string_view::npos;

// The letters after a dash: of a flag with a value ("-DNAME"), or that
// begin some other flag; a byte table, as every dash of a text is looked at.
constexpr std::array<bool, 256> letters_of(std::string_view letters) {
    std::array<bool, 256> table{};
    for (const char c : letters) table[static_cast<unsigned char>(c)] = true;
    return table;
}
constexpr std::array<bool, 256> kValueFlagLetters = letters_of("DIULfWom");
constexpr std::array<bool, 256> kFlagLetters = letters_of("DIULfWomsOp");

bool is_flag_letter(char c) { return kValueFlagLetters[static_cast<unsigned char>(c)]; }

bool is_flag_value_byte(char c) { return is_ascii_word_char(c) || c == '.' || c == '-' || c == '+' || c == '='; }

bool is_optimization_level_byte(char c) { return is_ascii_digit(c) || c == 'z'; }

// Where a run of `is_member` bytes that begins at `pos` ends, or npos when
// it would be empty.
std::size_t nonempty_run_end(std::string_view text, std::size_t pos, bool (*is_member)(char)) {
    std::size_t end = pos;
    while (end < text.size() && is_member(text[end])) ++end;
    return end == pos ? kNone : end;
}

// The pattern's alternatives in its own order, for a '-' at `pos`. Every
// alternative names its letter right after the dash, so most dashes are
// ruled out by that byte alone.
std::size_t ascii_flag_end_at(std::string_view text, std::size_t pos) {
    const std::string_view rest = text.substr(pos);
    if (rest.size() < 2 || !kFlagLetters[static_cast<unsigned char>(rest[1])]) return kNone;
    if (is_flag_letter(rest[1])) {
        if (const std::size_t end = nonempty_run_end(text, pos + 2, is_flag_value_byte); end != kNone) return end;
    }
    if (rest.starts_with("-std=")) {
        if (const std::size_t end = nonempty_run_end(text, pos + 5, is_ascii_word_char); end != kNone) return end;
    }
    if (rest.starts_with("-O")) {
        if (const std::size_t end = nonempty_run_end(text, pos + 2, is_optimization_level_byte); end != kNone) {
            return end;
        }
    }
    static constexpr std::array<std::string_view, 5> kWholeFlags = {"-Wall", "-Wextra", "-fPIC", "-fomit-frame-pointer",
                                                                    "-pipe"};
    for (const std::string_view flag : kWholeFlags) {
        if (rest.starts_with(flag)) return pos + flag.size();
    }
    return kNone;
}

bool begins_flag_letter(std::string_view text, std::size_t pos) {
    return pos < text.size() && kFlagLetters[static_cast<unsigned char>(text[pos])];
}

// Hands `visit` the place of every dash that a flag letter follows, in text
// order: sixteen bytes a step where it can, as a text of commands and dates
// holds dashes every few bytes, and a search per dash costs more than the
// dash's own test.
template <class Visit>
void for_each_flag_dash(std::string_view text, Visit&& visit) {
    std::size_t pos = 0;
#if defined(__SSE2__)
    const __m128i dash = _mm_set1_epi8('-');
    for (; pos + 16 <= text.size(); pos += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + pos));
        for (auto dashes = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, dash))); dashes != 0;
             dashes &= dashes - 1) {
            const std::size_t at = pos + static_cast<std::size_t>(std::countr_zero(dashes));
            if (begins_flag_letter(text, at + 1)) visit(at);
        }
    }
#endif
    for (pos = text.find('-', pos); pos != kNone; pos = text.find('-', pos + 1)) {
        if (begins_flag_letter(text, pos + 1)) visit(pos);
    }
}

// Room for the flags of a usual compile command, taken at its first flag.
constexpr std::size_t kUsualFlags = 16;

std::vector<std::string_view> find_ascii_flags(std::string_view text) {
    std::vector<std::string_view> flags;
    std::size_t resume = 0;  // matches do not overlap: a flag's own dashes begin none
    for_each_flag_dash(text, [&](std::size_t pos) {
        if (pos < resume) return;
        const std::size_t end = ascii_flag_end_at(text, pos);
        if (end == kNone) return;
        if (flags.empty()) flags.reserve(kUsualFlags);
        flags.push_back(text.substr(pos, end - pos));
        resume = end;
    });
    return flags;
}

bool holds_flag_dash(std::string_view text) {
    bool found = false;
    for_each_flag_dash(text, [&](std::size_t) { found = true; });
    return found;
}

// One line's flags: by hand where the line is class-free, else by the
// pattern, whose Unicode classes are compiled only for a line that may hold
// a flag (every flag opens with a dash and a flag letter).
std::vector<std::string_view> find_line_flags(std::string_view line) {
    if (is_class_free_text(line)) return find_ascii_flags(line);
    // A yes-or-no search first: most texts with a dash hold no flag, and
    // collecting matches costs more than finding none.
    if (!holds_flag_dash(line) || !compiler_flag_regex().is_match(line)) return {};
    return compiler_flag_regex().find_all_whole(line);
}

}  // namespace

const Regex& compiler_flag_regex() {
    static const Regex regex = compile_fixed_regex("(-[DIULfWom][" + std::string(re::kWordChars) +
                                                       "\\.\\-\\+=]+|-std=" + std::string(re::kWord) +
                                                       "+|-O[0-9z]+|-Wall|-Wextra|-fPIC|-fomit-frame-pointer|-pipe)",
                                                   "E_TEXT_SLICER_REGEX_MACRO_COMPILE");
    return regex;
}

std::vector<std::string_view> find_compiler_flags(std::string_view text) {
    // A class-free character (a typographic quote, a dash, an arrow) is no
    // value byte, as a byte past ASCII is not for the hand reader.
    if (is_class_free_text(text)) return find_ascii_flags(text);
    // No flag holds a line feed: a line of other text leaves the slice's
    // class-free lines to the hand reader.
    std::vector<std::string_view> flags;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::vector<std::string_view> line_flags = find_line_flags(text.substr(start, end - start));
        flags.insert(flags.end(), line_flags.begin(), line_flags.end());
        start = end + 1;
    }
    return flags;
}

}  // namespace zantibrel
