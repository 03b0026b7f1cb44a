// Following a combined diff's hunks line by line from their headers' counts.
#include "plugins/vcs/shared/document/combined_hunk_tracker.hpp"

#include <algorithm>
#include <charconv>
#include <optional>

namespace zantibrel {

namespace {

// "N" or "N,COUNT" at the start of the text, taken off it; the count is 1
// when absent.
std::optional<std::uint64_t> take_range_count(std::string_view& text) {
    // The start line number is parsed only to step over it. Digits must stand first, since
    // from_chars takes no leading blank or plus sign, and a number too large for 64 bits is an
    // error, so the range is refused.
    std::uint64_t start = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), start);
    if (error != std::errc() || end == text.data()) return std::nullopt;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    // For "5,3 +1" the count is 3 and " +1" stays in the text; for "5 +1" the count is 1 and the
    // same rest stays.
    if (!text.starts_with(',')) return 1;
    text.remove_prefix(1);
    std::uint64_t count = 0;
    const auto [count_end, count_error] = std::from_chars(text.data(), text.data() + text.size(), count);
    if (count_error != std::errc() || count_end == text.data()) return std::nullopt;
    text.remove_prefix(static_cast<std::size_t>(count_end - text.data()));
    return count;
}

// The count of the range after `opening` (" -" or " +") at the start of the text.
std::optional<std::uint64_t> take_range(std::string_view& text, std::string_view opening) {
    if (!text.starts_with(opening)) return std::nullopt;
    text.remove_prefix(opening.size());
    return take_range_count(text);
}

}  // namespace

// A hunk stays open while the merge or at least one parent still has lines to come.
bool CombinedHunkTracker::open() const {
    return merge_left_ > 0 ||
           std::any_of(parents_left_.begin(), parents_left_.end(), [](auto left) { return left > 0; });
}

bool CombinedHunkTracker::begin_hunk(std::string_view line) {
    // A line of nothing but "@" gives npos, so the minimum keeps the substr below within the line.
    const std::size_t ats = std::min(line.find_first_not_of('@'), line.size());
    // Two "@" open a unified hunk, which has one parent.
    if (ats < 3) return false;
    std::string_view rest = line.substr(ats);
    std::vector<std::uint64_t> parents;
    // One range per parent, one fewer than the "@": "@@@ -1,2 -1,3 +1,4 @@@" has three, so two
    // rounds store 2 and 3, and the merge count is 4.
    for (std::size_t parent = 0; parent + 1 < ats; ++parent) {
        const std::optional<std::uint64_t> count = take_range(rest, " -");
        if (!count) return false;
        parents.push_back(*count);
    }
    const std::optional<std::uint64_t> merge = take_range(rest, " +");
    if (!merge || !rest.starts_with(' ') || !rest.substr(1).starts_with(line.substr(0, ats))) return false;
    // Stored only once the whole header has parsed, so a line that fails halfway leaves the counts
    // of a running hunk untouched.
    parents_left_ = std::move(parents);
    merge_left_ = *merge;
    return true;
}

bool CombinedHunkTracker::read_body_line(std::string_view line) {
    const std::size_t columns = parents_left_.size();
    // An unchanged blank line whose blanks were trimmed is empty.
    const std::string_view markers = line.empty() ? std::string_view() : line.substr(0, std::min(columns, line.size()));
    const bool all_blank = markers.empty();
    // A non-empty line needs a full set of marker columns; with two parents, a line of one
    // character is refused.
    if (!all_blank && (markers.size() < columns || markers.find_first_not_of(" +-") != std::string_view::npos)) {
        return false;
    }
    // With two parents, "++" counts for the merge alone, and "+ " for the merge and the second
    // parent.
    const bool for_merge = all_blank || markers.find('-') == std::string_view::npos;
    if (for_merge && merge_left_ == 0) return false;
    // All counts are checked before one is lowered: a refused line changes nothing, and an
    // unsigned count at zero cannot wrap round and keep the hunk open.
    for (std::size_t parent = 0; parent < columns; ++parent) {
        if ((all_blank || markers[parent] != '+') && parents_left_[parent] == 0) return false;
    }
    if (for_merge) --merge_left_;
    for (std::size_t parent = 0; parent < columns; ++parent) {
        if (all_blank || markers[parent] != '+') --parents_left_[parent];
    }
    return true;
}

bool CombinedHunkTracker::step(std::string_view line) {
    // The flag is taken and cleared at once, so it holds for just the line after the hunk's last
    // one; a second note in a row is refused.
    const bool note_may_follow = note_may_follow_;
    note_may_follow_ = false;
    if (begin_hunk(line)) return true;
    // A note uses up no count. It is tested before the open check because a note on the last line
    // arrives when the counts are already at zero.
    if (line.starts_with('\\')) return open() || note_may_follow;
    if (!open()) return false;
    // A line that doesn't fit ends the hunk early; with the counts cleared, later lines are
    // refused until the next header.
    if (!read_body_line(line)) {
        parents_left_.clear();
        merge_left_ = 0;
        return false;
    }
    note_may_follow_ = !open();
    return true;
}

}  // namespace zantibrel
