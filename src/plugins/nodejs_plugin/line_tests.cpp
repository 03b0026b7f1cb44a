// Small line readers of the Node.js compactors: numbers, first words and the text after a marker.
#include "plugins/nodejs_plugin/line_tests.hpp"

#include <charconv>

#include "base/utils/ascii_classes.hpp"
#include "base/utils/regex.hpp"
#include "base/utils/unicode_space.hpp"

namespace zantibrel::nodejs {

std::optional<std::uint64_t> unsigned_number(std::string_view word) {
    // Only one sign is dropped, so "+15" reads as 15 while "++15" fails the digit test; a lone "+"
    // or an empty word gives none.
    if (word.starts_with('+')) word.remove_prefix(1);
    if (!is_ascii_digits(word)) return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // Digits alone can still overflow: 18446744073709551616 is one past the largest value and
    // gives none, not a wrapped count.
    if (error != std::errc{} || end != word.data() + word.size()) return std::nullopt;
    return value;
}

std::optional<std::string_view> first_word(std::string_view text) {
    const std::string_view rest = trim_start_unicode_space(text);
    if (rest.empty()) return std::nullopt;
    return text_before_space(rest);
}

std::optional<std::string_view> text_after_in(std::string_view line) {
    constexpr std::string_view kIn = " in ";
    const std::size_t at = line.find(kIn);
    if (at == std::string_view::npos) return std::nullopt;
    const std::string_view rest = line.substr(at + kIn.size());
    // With no second " in ", find returns npos and substr runs to the end: "added 5 packages in
    // 3s" gives "3s".
    return rest.substr(0, rest.find(kIn));
}

bool starts_with_numeric(std::string_view line) {
    const std::string_view trimmed = trim_start_unicode_space(line);
    if (trimmed.empty()) return false;
    if (is_ascii_digit(trimmed.front())) return true;
    // Below 0x80 only the digits 0 to 9 are numeric, so the regex runs just for non-ASCII openings
    // such as "½".
    if (static_cast<unsigned char>(trimmed.front()) < 0x80) return false;
    static const Regex numeric_start("^\\p{N}");
    return numeric_start.is_match(trimmed);
}

}  // namespace zantibrel::nodejs
