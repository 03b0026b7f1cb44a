// Info fields of version-control output: timestamps and sizes compacted, parts joined into one line.
#include "plugins/vcs/shared/document/info_fields.hpp"

#include <algorithm>
#include <array>

#include "base/utils/ascii.hpp"
#include "base/utils/ascii_classes.hpp"
#include "base/utils/line_rules.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/plugin_support/text_helpers.hpp"
#include "plugins/vcs/shared/document/digit_shape.hpp"
#include "plugins/vcs/shared/document/size_units.hpp"

namespace zantibrel {
namespace {

// Its length, 19 bytes, is also the length of the text that compact_info_timestamp keeps.
constexpr std::string_view kTimestampShape = "DDDD-DD-DD DD:DD:DD";

// Expects a key already in lower case. Apart from the bare word, an ending needs its separator:
// "commit date" matches, while "update" does not, though it ends in "date".
bool is_date_key(std::string_view lower_key) {
    static constexpr std::array<std::string_view, 6> kDateEndings{" date",      "_date",      "-date",
                                                                  " timestamp", "_timestamp", "-timestamp"};
    return lower_key == "date" || std::any_of(kDateEndings.begin(), kDateEndings.end(),
                                              [&](std::string_view ending) { return lower_key.ends_with(ending); });
}

// "size" counts anywhere in the key, "bytes" only at its end.
bool is_size_key(std::string_view lower_key) { return contains(lower_key, "size") || lower_key.ends_with("bytes"); }

// The count before a trailing " bytes", " byte" or "b", trimmed.
std::string_view without_byte_unit(std::string_view lower_value) {
    // "12 bytes" and "12b" both give "12"; "12 kb" gives "12 k", which format_size_field then
    // refuses for its letter.
    for (const std::string_view unit : {std::string_view(" bytes"), std::string_view(" byte"), std::string_view("b")}) {
        if (lower_value.ends_with(unit)) {
            return trim_unicode_space(lower_value.substr(0, lower_value.size() - unit.size()));
        }
    }
    return lower_value;
}

}  // namespace

void push_joined_text_line(std::vector<VcsDocLine>& lines, std::vector<std::string> parts) {
    // Blank parts go first so that no separator stands beside a gap: "a", "" and "b" become "a |
    // b", and blank parts alone add no line.
    std::erase_if(parts, [](const std::string& part) { return is_blank(part); });
    if (parts.empty()) return;
    lines.emplace_back(VcsDocLine::Text{join_with(parts, " | ")});
}

std::string compact_info_timestamp(std::string_view value) {
    // What follows the seconds, such as a zone, is cut: "2024-03-05 10:20:30 +0100" becomes
    // "2024-03-05 10:20:30". A value of another shape is just trimmed.
    if (value.size() >= kTimestampShape.size() &&
        matches_digit_shape(value.substr(0, kTimestampShape.size()), kTimestampShape)) {
        return std::string(value.substr(0, kTimestampShape.size()));
    }
    return std::string(trim_unicode_space(value));
}

std::optional<std::string> format_size_field(std::string_view key, std::string_view value) {
    if (!is_size_key(ascii_lower(trim_unicode_space(key)))) return std::nullopt;
    // Must stay a named local, because `count` is a view into it.
    const std::string lower_value = ascii_lower(trim_unicode_space(value));
    const std::string_view count = without_byte_unit(lower_value);
    // The empty check is needed on its own: a value of just "b" leaves no count, and all_of is
    // true for an empty range.
    if (count.empty() || !std::all_of(count.begin(), count.end(), is_ascii_digit)) return std::nullopt;
    const std::optional<std::uint64_t> bytes = parse_unsigned_decimal(count);
    if (!bytes) return std::nullopt;
    // Below 1024 the digits come back without their unit, so "512 bytes" becomes "512"; 1024 is
    // the first value given to format_size_units.
    if (*bytes < 1024) return std::string(count);
    return format_size_units(*bytes);
}

// The date test comes first, so a key that fits both, such as "size date", is treated as a date. A
// value that is neither, or whose size doesn't parse, is returned unchanged, blanks included.
std::string compact_info_field_value(std::string_view key, std::string_view value) {
    if (is_date_key(ascii_lower(trim_unicode_space(key)))) return compact_info_timestamp(value);
    if (std::optional<std::string> size = format_size_field(key, value)) return std::move(*size);
    return std::string(value);
}

}  // namespace zantibrel
