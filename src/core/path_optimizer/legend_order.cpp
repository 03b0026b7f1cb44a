// The order of path placeholders by number, for replacing and for the legend.

#include "core/path_optimizer/legend_order.hpp"

#include <limits>

#include "base/utils/ascii_classes.hpp"

namespace zantibrel {

namespace {

// Reads the digits after "$P" into a 64-bit number and builds two opposite orders on it: falling,
// after length, for replacing, and rising for listing. A text that is no such number gets the
// largest value, so it comes last in the listing but first among texts of its length when
// replacing.
constexpr std::uint64_t kNoNumber = std::numeric_limits<std::uint64_t>::max();

}  // namespace

std::uint64_t placeholder_number(std::string_view placeholder) {
    if (!placeholder.starts_with("$P")) return kNoNumber;
    std::string_view digits = placeholder.substr(2);
    if (digits.starts_with('+')) digits.remove_prefix(1);
    if (digits.empty()) return kNoNumber;
    std::uint64_t number = 0;
    for (const char c : digits) {
        if (!is_ascii_digit(c)) return kNoNumber;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tested before multiplying, so the next line cannot wrap: 18446744073709551616 stops at
        // its last digit, as 1844674407370955161 exceeds the limit 1844674407370955160.
        if (number > (kNoNumber - digit) / 10) return kNoNumber;
        number = number * 10 + digit;
    }
    return number;
}

bool placeholder_replace_order(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return a.size() > b.size();
    return placeholder_number(a) > placeholder_number(b);
}

bool compare_legend_entry_ids(std::string_view a, std::string_view b) {
    return placeholder_number(a.substr(0, a.find('='))) < placeholder_number(b.substr(0, b.find('=')));
}

}  // namespace zantibrel
