// Following unified-diff hunks line by line from their headers' counts.

#include "core/text_slicer/diff_hunk_tracker.hpp"

#include <charconv>
#include <optional>

namespace zantibrel {

namespace {

// "N" or "N,COUNT" at the start of the text; the count is 1 when absent.
std::optional<std::uint64_t> range_count(std::string_view& text) {
    // The start line number is parsed only to get past it; the caller's view is advanced over what
    // was read, ready for the next part of the header.
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data()) return std::nullopt;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    if (!text.starts_with(',')) return 1;
    text.remove_prefix(1);
    std::uint64_t count = 0;
    auto [count_end, count_error] = std::from_chars(text.data(), text.data() + text.size(), count);
    if (count_error != std::errc() || count_end == text.data()) return std::nullopt;
    text.remove_prefix(static_cast<std::size_t>(count_end - text.data()));
    return count;
}

}  // namespace

// Reads `@@ -10,3 +10,4 @@` as 3 old and 4 new lines. The counts are stored only after the whole
// header has matched, so a malformed one leaves an open hunk's counts untouched.
bool DiffHunkTracker::begin_hunk(std::string_view line) {
    if (!line.starts_with("@@ -")) return false;
    line.remove_prefix(4);
    const std::optional<std::uint64_t> old_count = range_count(line);
    if (!old_count || !line.starts_with(" +")) return false;
    line.remove_prefix(2);
    const std::optional<std::uint64_t> new_count = range_count(line);
    if (!new_count || !line.starts_with(" @@")) return false;
    old_left_ = *old_count;
    new_left_ = *new_count;
    return true;
}

DiffHunkLine DiffHunkTracker::read(std::string_view line) {
    // Taken and cleared before any return, so a note may follow on the very next line only.
    const bool note_may_follow = note_may_follow_;
    note_may_follow_ = false;
    // Tested before the counts: a header starts a new hunk even while the last one still has lines
    // due.
    if (begin_hunk(line)) return DiffHunkLine::Header;
    const char marker = line.empty() ? ' ' : line.front();
    if (marker == '\\') {
        // A note uses up neither count.
        return old_left_ > 0 || new_left_ > 0 || note_may_follow ? DiffHunkLine::Body : DiffHunkLine::Outside;
    }
    if (old_left_ == 0 && new_left_ == 0) return DiffHunkLine::Outside;
    const bool is_old = marker == ' ' || marker == '-';
    const bool is_new = marker == ' ' || marker == '+';
    // A line that fits no side, or a side with nothing left, breaks the hunk off; zeroing both
    // counts keeps later lines outside until another header. With 0 old and 2 new left, a `-` line
    // does this.
    if ((!is_old && !is_new) || (is_old && old_left_ == 0) || (is_new && new_left_ == 0)) {
        old_left_ = new_left_ = 0;
        return DiffHunkLine::Outside;
    }
    if (is_old) --old_left_;
    if (is_new) --new_left_;
    note_may_follow_ = old_left_ == 0 && new_left_ == 0;
    return DiffHunkLine::Body;
}

}  // namespace zantibrel
