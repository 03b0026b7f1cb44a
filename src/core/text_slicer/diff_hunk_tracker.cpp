#include "core/text_slicer/diff_hunk_tracker.hpp"

#include <cstddef>
#include <optional>

namespace zantibrel {

namespace {

constexpr std::size_t kMaxCountDigits = 18;  // fits in 64 bits

// The decimal number at the front of `rest`, consumed from it.
std::optional<std::uint64_t> take_number(std::string_view& rest) {
    std::size_t digits = 0;
    std::uint64_t value = 0;
    while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') {
        value = value * 10 + static_cast<std::uint64_t>(rest[digits] - '0');
        ++digits;
    }
    if (digits == 0 || digits > kMaxCountDigits) return std::nullopt;
    rest.remove_prefix(digits);
    return value;
}

// "a,b" or "a" (one line) after the sign of one side of a hunk header: the
// side's line count.
std::optional<std::uint64_t> take_range_count(std::string_view& rest) {
    if (!take_number(rest)) return std::nullopt;
    if (!rest.starts_with(',')) return 1;
    rest.remove_prefix(1);
    return take_number(rest);
}

struct HunkCounts {
    std::uint64_t old_lines;
    std::uint64_t new_lines;
};

std::optional<HunkCounts> hunk_header_counts(std::string_view line) {
    if (!line.starts_with("@@ -")) return std::nullopt;
    std::string_view rest = line.substr(4);
    const auto old_lines = take_range_count(rest);
    if (!old_lines || !rest.starts_with(" +")) return std::nullopt;
    rest.remove_prefix(2);
    const auto new_lines = take_range_count(rest);
    if (!new_lines || !rest.starts_with(" @@")) return std::nullopt;
    return HunkCounts{*old_lines, *new_lines};
}

void count_down(std::uint64_t& left) {
    if (left > 0) --left;
}

}  // namespace

void DiffHunkTracker::follow(std::string_view line) {
    if (const auto counts = hunk_header_counts(line)) {
        old_left_ = counts->old_lines;
        new_left_ = counts->new_lines;
        return;
    }
    if (old_left_ == 0 && new_left_ == 0) return;
    const char sign = line.empty() ? '\0' : line.front();
    if (sign == ' ') {
        count_down(old_left_);
        count_down(new_left_);
    } else if (sign == '-') {
        count_down(old_left_);
    } else if (sign == '+') {
        count_down(new_left_);
    } else if (sign != '\\') {
        reset();  // not a hunk line: the hunk was cut short
    }
}

bool DiffHunkTracker::takes_blank(std::string_view line) const {
    return old_left_ > 0 && new_left_ > 0 && line.starts_with(' ');
}

}  // namespace zantibrel
