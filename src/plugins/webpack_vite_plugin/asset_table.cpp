// A bundler's asset table read row by row: each file's sizes in the units the tool wrote, summed per column.
#include "plugins/webpack_vite_plugin/asset_table.hpp"

#include <algorithm>
#include <charconv>

#include <fmt/format.h>

#include "base/utils/ascii_classes.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"

namespace zantibrel::webpack_vite {

namespace {

// Which units a unit turns into exactly: bytes into any; kB, MB and GB into
// each other by 1000; KiB, MiB and GiB by 1024; KB, and MB or GB in a table
// that writes KB, by 1024 (the way older size printers write).
enum class Family { Bytes, Decimal, Binary, Jedec };

struct UnitMeaning {
    double bytes;
    Family family;
};

constexpr double kKilo = 1000.0;
// The warning sign, with or without its emoji variation selector.
constexpr std::string_view kWarningSign = "\u26A0";
constexpr double kKibi = 1024.0;
// The digits a thousands separator groups.
constexpr std::size_t kThousandsGroup = 3;

std::optional<UnitMeaning> unit_meaning(std::string_view unit, bool jedec) {
    const Family large = jedec ? Family::Jedec : Family::Decimal;
    const double step = jedec ? kKibi : kKilo;
    if (unit == "B" || unit == "bytes") return UnitMeaning{1.0, Family::Bytes};
    if (unit == "kB") return UnitMeaning{kKilo, Family::Decimal};
    if (unit == "KB") return UnitMeaning{kKibi, Family::Jedec};
    if (unit == "MB") return UnitMeaning{step * step, large};
    if (unit == "GB") return UnitMeaning{step * step * step, large};
    if (unit == "KiB") return UnitMeaning{kKibi, Family::Binary};
    if (unit == "MiB") return UnitMeaning{kKibi * kKibi, Family::Binary};
    if (unit == "GiB") return UnitMeaning{kKibi * kKibi * kKibi, Family::Binary};
    return std::nullopt;
}

bool turns_into(Family from, Family into) { return from == into || from == Family::Bytes || into == Family::Bytes; }

// The number a word opens with ("98.21" of "98.21kB", "1,204.77" of
// "1,204.77": vite groups thousands with commas), its digits after the
// point, and where the rest begins.
struct LeadingNumber {
    double value = 0.0;
    std::size_t decimals = 0;
    std::size_t end = 0;
};

std::size_t digits_from(std::string_view word, std::size_t at) {
    std::size_t end = at;
    while (end < word.size() && is_ascii_digit(word[end])) ++end;
    return end - at;
}

// A comma at `at` that groups the three digits after it and no more.
bool groups_thousands(std::string_view word, std::size_t at) {
    return at < word.size() && word[at] == ',' && digits_from(word, at + 1) == kThousandsGroup;
}

std::optional<LeadingNumber> leading_number(std::string_view word) {
    std::size_t end = digits_from(word, 0);
    if (end == 0) return std::nullopt;
    std::string digits(word.substr(0, end));
    while (groups_thousands(word, end)) {
        digits += word.substr(end + 1, kThousandsGroup);
        end += kThousandsGroup + 1;
    }
    std::size_t decimals = 0;
    if (end < word.size() && word[end] == '.' && digits_from(word, end + 1) > 0) {
        decimals = digits_from(word, end + 1);
        digits += word.substr(end, decimals + 1);
        end += decimals + 1;
    }
    double value = 0.0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return LeadingNumber{value, decimals, end};
}

bool is_time_word(std::string_view word) {
    const auto number = leading_number(word);
    if (!number) return false;
    const std::string_view unit = word.substr(number->end);
    return unit == "ms" || unit == "s";
}

// A file's name or path: a slash, or a point with a letter after it, and no
// bracket, punctuation or scheme around it.
bool is_file_word(std::string_view word) {
    if (word.empty() || contains(word, "://") ||
        std::string_view("([<{").find(word.front()) != std::string_view::npos ||
        ends_with_any(word, {".", ":", ",", ";", ")", "]"})) {
        return false;
    }
    if (contains(word, "/")) return true;
    for (std::size_t at = word.find('.'); at != std::string_view::npos; at = word.find('.', at + 1)) {
        if (at + 1 < word.size() && is_ascii_letter(word[at + 1])) return true;
    }
    return false;
}

// Where the sizes of a row begin to be read: after its file, or at its first
// size when its file follows that size.
std::optional<std::size_t> row_start(const std::vector<std::string_view>& words) {
    if (is_file_word(words[0])) return 1;
    const auto first = read_size(words[0], words.size() > 1 ? words[1] : std::string_view{});
    if (first && first->words < words.size() && is_file_word(words[first->words])) return 0;
    return std::nullopt;
}

// The titles of a header: its parts between runs of two or more blanks.
std::vector<std::string_view> header_titles(std::string_view header) {
    std::vector<std::string_view> titles;
    const std::string_view text = trim_unicode_space(header);
    std::size_t begin = 0;
    for (std::size_t gap = text.find("  "); gap != std::string_view::npos; gap = text.find("  ", begin)) {
        if (gap > begin) titles.push_back(text.substr(begin, gap - begin));
        begin = text.find_first_not_of(' ', gap);
    }
    if (begin < text.size()) titles.push_back(text.substr(begin));
    return titles;
}

struct Term {
    std::string_view unit;
    double value = 0.0;
    std::size_t decimals = 0;
};

// The unit most sizes are written in, the first of them on a tie.
std::string_view most_written_unit(const std::vector<WrittenSize>& sizes) {
    struct Count {
        std::string_view unit;
        std::size_t sizes = 0;
    };
    std::vector<Count> counts;
    for (const WrittenSize& size : sizes) {
        const auto known =
            std::find_if(counts.begin(), counts.end(), [&](const Count& c) { return c.unit == size.unit; });
        ++(known == counts.end() ? counts.emplace_back(Count{size.unit}) : *known).sizes;
    }
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](const Count& a, const Count& b) { return a.sizes < b.sizes; });
    return most == counts.end() ? std::string_view{} : most->unit;
}

Term& term_of(std::vector<Term>& terms, std::string_view unit) {
    for (Term& term : terms) {
        if (term.unit == unit) return term;
    }
    return terms.emplace_back(Term{unit});
}

}  // namespace

std::optional<SizeWords> read_size(std::string_view word, std::string_view next) {
    const auto number = leading_number(word);
    if (!number) return std::nullopt;
    const std::string_view glued = word.substr(number->end);
    const bool alone = glued.empty();
    const std::string_view unit = alone ? next : glued;
    if (!unit_meaning(unit, false)) return std::nullopt;
    return SizeWords{WrittenSize{number->value, number->decimals, unit}, alone ? 2u : 1u};
}

std::optional<AssetRow> read_asset_row(std::string_view line) {
    // Every unit is written with a "B" or as "bytes": a line with neither is
    // no row, and is not split.
    // A row the tool marks with a warning sign (Parcel's large bundle) names
    // trouble: it stands as written, outside any fold.
    if (!contains_any(line, {"B", "bytes"}) || contains(line, kWarningSign)) return std::nullopt;
    const std::vector<std::string_view> words = split_unicode_space(line);
    if (words.empty()) return std::nullopt;
    const auto start = row_start(words);
    if (!start) return std::nullopt;
    AssetRow row;
    for (std::size_t at = *start; at < words.size();) {
        const std::string_view next = at + 1 < words.size() ? words[at + 1] : std::string_view{};
        if (const auto size = read_size(words[at], next)) {
            const bool labelled = at > 0 && words[at - 1].size() > 1 && words[at - 1].ends_with(':');
            row.sizes.push_back({labelled ? words[at - 1].substr(0, words[at - 1].size() - 1) : "", size->size});
            at += size->words;
            continue;
        }
        row.timed = row.timed || is_time_word(words[at]);
        ++at;
    }
    if (row.sizes.empty()) return std::nullopt;
    return row;
}

bool is_asset_header(std::string_view line) {
    if (!contains(line, "Size")) return false;
    bool names_size = false;
    const std::vector<std::string_view> words = split_unicode_space(line);
    for (std::size_t at = 0; at < words.size(); ++at) {
        if (read_size(words[at], at + 1 < words.size() ? words[at + 1] : std::string_view{})) return false;
        names_size = names_size || words[at] == "Size";
    }
    return names_size;
}

std::string sum_in_written_units(const std::vector<WrittenSize>& sizes) {
    const bool jedec =
        std::any_of(sizes.begin(), sizes.end(), [](const WrittenSize& size) { return size.unit == "KB"; });
    std::vector<Term> terms;
    const std::string_view main = most_written_unit(sizes);
    if (main.empty()) return "0";
    const UnitMeaning into = *unit_meaning(main, jedec);
    term_of(terms, main);
    for (const WrittenSize& size : sizes) {
        const UnitMeaning from = *unit_meaning(size.unit, jedec);
        const bool turned = turns_into(from.family, into.family);
        Term& term = turned ? terms.front() : term_of(terms, size.unit);
        term.value += turned ? size.value * from.bytes / into.bytes : size.value;
        term.decimals = std::max(term.decimals, size.decimals);
    }
    std::string out;
    for (const Term& term : terms) {
        if (!out.empty()) out += " + ";
        out += fmt::format("{:.{}f} {}", term.value, term.decimals, term.unit);
    }
    return out;
}

AssetTotals::AssetTotals(std::string_view header) : titles_(header_titles(header)) {}

void AssetTotals::add(const AssetRow& row) {
    ++rows_;
    timed_ = timed_ || row.timed;
    for (std::size_t column = 0; column < row.sizes.size(); ++column) {
        if (column == columns_.size()) {
            // A column the rows do not label takes its header's title, the
            // file's title standing before the first size's.
            std::string label(row.sizes[column].label);
            if (label.empty() && column + 1 < titles_.size()) label = titles_[column + 1];
            if (label.empty()) label = fmt::format("column {}", column + 1);
            columns_.push_back({std::move(label), {}});
        }
        columns_[column].sizes.push_back(row.sizes[column].size);
    }
}

std::string AssetTotals::summary() const {
    std::string out = fmt::format("[FRONTEND_ASSETS: {} items", rows_);
    for (std::size_t column = 0; column < columns_.size(); ++column) {
        const std::string sum = sum_in_written_units(columns_[column].sizes);
        out += column == 0 ? fmt::format(", {} total", sum) : fmt::format(", {} {}", columns_[column].label, sum);
    }
    if (timed_) out += ", per-file times left out";
    return out + "]";
}

}  // namespace zantibrel::webpack_vite
