// PlaceholderName: a placeholder split into its family and number, as the dictionary manager writes it.
#pragma once

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/utils/ascii_classes.hpp"

namespace zantibrel {

// A placeholder split into its family ("P", "PK", …) and number, written
// the way the dictionary manager writes ids: '$', the family's capitals and
// digits without a leading zero. "$P01" has the number of "$P1" but is an
// input word, never an entry.
struct PlaceholderName {
    std::string_view family;
    std::uint64_t number = 0;
};

// The renaming passes read every placeholder-like word of a result this
// way, so the digits are read inline: a number of up to 19 digits cannot
// overflow, and only a longer one is left to from_chars, which refuses one
// beyond 64 bits. The views are made from their bounds, known to lie within
// the word, rather than by substr, which the compiler left a call with its
// range check.
inline std::optional<PlaceholderName> parse_placeholder_name(std::string_view word) {
    if (word.size() < 3 || word[0] != '$') return std::nullopt;
    std::size_t letters = 1;
    while (letters < word.size() && is_ascii_upper(word[letters])) ++letters;
    if (letters == 1 || letters == word.size() || word[letters] == '0') return std::nullopt;
    const std::string_view digits(word.data() + letters, word.size() - letters);
    std::uint64_t number = 0;
    if (digits.size() > 19) {
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    } else {
        for (const char c : digits) {
            if (!is_ascii_digit(c)) return std::nullopt;
            number = 10 * number + static_cast<std::uint64_t>(c - '0');
        }
    }
    return PlaceholderName{std::string_view(word.data() + 1, letters - 1), number};
}

// Whether every family is one or two capitals long, as the manager's are:
// then a family's size and its first and last bytes tell it from the others.
template <std::size_t N>
constexpr bool are_short_families(const std::array<std::string_view, N>& families) {
    for (const std::string_view family : families) {
        if (family.empty() || family.size() > 2) return false;
    }
    return true;
}

// Where `family` stands among `families` (short families, see above), or N
// where it is none of them; asked for every placeholder-like word, so
// without a comparison of texts.
template <std::size_t N>
constexpr std::size_t short_family_slot(std::string_view family, const std::array<std::string_view, N>& families) {
    if (family.empty()) return N;
    for (std::size_t slot = 0; slot < N; ++slot) {
        const std::string_view known = families[slot];
        if (known.size() == family.size() && known.front() == family.front() && known.back() == family.back()) {
            return slot;
        }
    }
    return N;
}

}  // namespace zantibrel
