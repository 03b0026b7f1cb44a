// Dates of version-control output written short: git, hg and generic date-times.
#include "plugins/vcs/shared/document/vcs_dates.hpp"

#include <array>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <vector>

#include "base/utils/unicode_space.hpp"
#include "base/utils/utf8.hpp"
#include "plugins/plugin_support/text_helpers.hpp"
#include "plugins/vcs/shared/document/digit_shape.hpp"
#include "plugins/vcs/shared/document/label_strip.hpp"

namespace zantibrel {
namespace {

// Rewrites date texts by splitting them at white space and reading the words by position, after an
// optional weekday. The lenient route, normalize_vcs_datetime, asks only for five words and copies
// a month word it does not know. The strict route, compact_hg_date_value, returns nothing as soon
// as a word has the wrong shape. Both take the month number from a name's place in this table, so
// the names must stay in calendar order.
constexpr std::array<std::string_view, 12> kMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Counts characters by skipping UTF-8 continuation bytes, so padded_day pads by characters and a
// two-byte character counts as one.
std::size_t count_chars(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) count += is_utf8_continuation(static_cast<unsigned char>(c)) ? 0 : 1;
    return count;
}

std::string two_digit_month(std::string_view word) {
    const std::optional<int> number = hg_month_number(word);
    // An unknown word is passed on unchanged, so the lenient route never fails on a month.
    if (!number) return std::string(word);
    return std::string{static_cast<char>('0' + *number / 10), static_cast<char>('0' + *number % 10)};
}

std::string padded_day(std::string_view word) {
    while (word.ends_with(',')) word.remove_suffix(1);
    std::string day(word);
    // "7," has lost its comma by now and gets one "0", giving "07"; a word of commas alone is
    // empty here and becomes "00".
    if (count_chars(day) < 2) day.insert(0, 2 - count_chars(day), '0');
    return day;
}

}  // namespace

std::string normalize_vcs_datetime(std::string_view text) {
    const std::string_view trimmed = trim_unicode_space(text);
    const std::vector<std::string_view> words = split_unicode_space(trimmed);
    // Five words guarantee that the highest index read below, month + 3 = 4, exists.
    if (words.size() < 5) return std::string(trimmed);
    // A first word that is no month name is skipped as the weekday without being checked. "Mon Jan
    // 5 10:00:00 2024" gives month = 1, so the year is words[4] and the result "2024-01-05
    // 10:00:00".
    const std::size_t month = hg_month_number(words[0]) ? 0 : 1;
    std::string out(words[month + 3]);
    out += '-';
    out += two_digit_month(words[month]);
    out += '-';
    out += padded_day(words[month + 1]);
    out += ' ';
    out += words[month + 2];
    return out;
}

std::string normalize_git_datetime(std::string_view text) {
    return normalize_vcs_datetime(without_leading_labels(text, "Date:"));
}

bool looks_like_hg_weekday(std::string_view token) {
    static constexpr std::array<std::string_view, 7> kWeekdays{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    for (const std::string_view day : kWeekdays) {
        if (token == day) return true;
    }
    return false;
}

std::optional<int> hg_month_number(std::string_view token) {
    for (std::size_t i = 0; i < kMonthNames.size(); ++i) {
        if (token == kMonthNames[i]) return static_cast<int>(i) + 1;
    }
    return std::nullopt;
}

bool looks_like_hg_time_token(std::string_view token) { return matches_digit_shape(token, "DD:DD:DD"); }

bool looks_like_hg_year(std::string_view token) { return matches_digit_shape(token, "DDDD"); }

std::optional<std::string> compact_hg_date_value(std::string_view value) {
    const std::vector<std::string_view> words = split_unicode_space(value);
    // Five words are needed even without a weekday, so the index first + 3 below stays in range in
    // both cases.
    if (words.size() < 5) return std::nullopt;
    const std::size_t first = looks_like_hg_weekday(words[0]) ? 1 : 0;
    const std::optional<int> month = hg_month_number(words[first]);
    if (!month) return std::nullopt;
    const std::optional<std::uint64_t> day = parse_unsigned_decimal(words[first + 1]);
    // The bound keeps the day to ten digits at most, so the longest result, 4 + 1 + 2 + 1 + 10 + 1
    // + 8 = 27 characters, fits the buffer below with its closing null.
    if (!day || *day > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    const std::string_view time = words[first + 2];
    const std::string_view year = words[first + 3];
    if (!looks_like_hg_time_token(time) || !looks_like_hg_year(year)) return std::nullopt;
    std::array<char, 48> date{};
    // The year and time are views into the value with no null after them, so "%.*s" is given their
    // lengths.
    const int written =
        std::snprintf(date.data(), date.size(), "%.*s-%02d-%02llu %.*s", static_cast<int>(year.size()), year.data(),
                      *month, static_cast<unsigned long long>(*day), static_cast<int>(time.size()), time.data());
    return std::string(date.data(), static_cast<std::size_t>(written));
}

}  // namespace zantibrel
