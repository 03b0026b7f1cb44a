// Small text helpers: decimal numbers, ISO dates, replacing every occurrence, joining words.
#include "plugins/plugin_support/text_helpers.hpp"

#include <algorithm>
#include <charconv>

#include "base/utils/ascii_classes.hpp"

namespace zantibrel {

namespace {

// Digits after an optional sign ("-" only where `negative_allowed`), read
// whole as T; the "+" is dropped, since the reader takes none.
template <typename T>
std::optional<T> parse_signed_digits(std::string_view text, bool negative_allowed) {
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '+' || (negative_allowed && digits.front() == '-'))) {
        digits.remove_prefix(1);
    }
    if (!is_ascii_digits(digits)) {
        return std::nullopt;
    }
    if (text.front() == '+') text.remove_prefix(1);
    T value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Sized once: a compaction joins the fields of every line it writes.
template <class Words>
std::string joined_with_blanks(const Words& words) {
    std::size_t size = 0;
    for (const auto& word : words) size += word.size() + 1;
    std::string out;
    out.reserve(size);
    for (const auto& word : words) {
        if (!out.empty()) out += ' ';
        out += word;
    }
    return out;
}

}  // namespace

std::optional<std::int64_t> parse_decimal(std::string_view text) {
    return parse_signed_digits<std::int64_t>(text, true);
}

std::optional<std::uint64_t> parse_unsigned_decimal(std::string_view text) {
    return parse_signed_digits<std::uint64_t>(text, false);
}

bool is_iso_date(std::string_view text) {
    return text.size() == 10 && text[4] == '-' && text[7] == '-' && is_ascii_digits(text.substr(0, 4)) &&
           is_ascii_digits(text.substr(5, 2)) && is_ascii_digits(text.substr(8, 2));
}

std::string replace_every(std::string_view text, std::string_view from, std::string_view to) {
    if (from.empty()) return std::string(text);
    std::string out;
    std::size_t copied = 0;
    for (std::size_t at = text.find(from); at != std::string_view::npos; at = text.find(from, copied)) {
        out.append(text.substr(copied, at - copied));
        out.append(to);
        copied = at + from.size();
    }
    out.append(text.substr(copied));
    return out;
}

std::string join_words(const std::vector<std::string>& words) { return joined_with_blanks(words); }

std::string join_words(std::initializer_list<std::string_view> words) { return joined_with_blanks(words); }

}  // namespace zantibrel
