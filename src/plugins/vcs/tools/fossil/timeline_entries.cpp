// The two one-line forms of a fossil timeline entry, read into their fields.
#include "plugins/vcs/tools/fossil/timeline_entries.hpp"

#include <vector>

#include "base/utils/unicode_space.hpp"
#include "base/utils/utf8.hpp"

namespace zantibrel::vcs_fossil {
namespace {

// Both views stay empty when the rest holds no closed pair of brackets; the entry is still
// accepted then, without user or comment.
struct TimelineUser {
    std::string_view user;
    std::string_view comment;
};

// The user inside the first "[…]" of the rest and the comment after the
// character that follows its "]" (a whole character, so a wide one is not cut).
TimelineUser bracketed_user(std::string_view rest) {
    const std::size_t open = rest.find('[');
    if (open == std::string_view::npos) return {};
    const std::size_t close = rest.find(']', open + 1);
    if (close == std::string_view::npos) return {};
    TimelineUser found{rest.substr(open + 1, close - open - 1), {}};
    // In "[alice] fix" the "]" is at 6, the blank at 7 is skipped and the comment starts at 8. A
    // "]" that ends the rest leaves the comment empty.
    if (close + 1 < rest.size()) {
        const std::size_t comment_start = next_char_boundary(rest, close + 1);
        if (comment_start < rest.size()) found.comment = trim_unicode_space(rest.substr(comment_start));
    }
    return found;
}

std::optional<TimelineEntry> read_bracketed_entry(std::string_view line) {
    if (!line.starts_with('[')) return std::nullopt;
    const std::string_view body = line.substr(1);
    const std::size_t close = body.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view rest = trim_unicode_space(body.substr(close + 1));
    const std::size_t first_space = rest.find(' ');
    if (first_space == std::string_view::npos) return std::nullopt;
    const std::string_view after_first = rest.substr(first_space + 1);
    // With no further blank, find gives npos and the piece runs to the end of the rest.
    const std::string_view second_piece = after_first.substr(0, after_first.find(' '));
    const TimelineUser user = bracketed_user(rest);
    // The moment is one view over both pieces and the blank between them: "2024-01-02 10:30 [al]
    // fix" gives 10 + 1 + 5 = 16 bytes.
    return TimelineEntry{body.substr(0, close), rest.substr(0, first_space + 1 + second_piece.size()), user.user,
                         user.comment};
}

std::optional<TimelineEntry> read_dated_entry(std::string_view line) {
    static constexpr std::size_t kDateBytes = 10;
    const std::vector<std::string_view> words = split_unicode_space(line);
    // The size test comes before the index, so reading the fifth byte stays in bounds.
    if (words.size() < 4 || words[0].size() != kDateBytes || words[0][4] != '-') return std::nullopt;
    // The comment is cut from the line by offset, not joined from words, so its inner spacing
    // survives: in "2024-01-02 alice 2bd9 fix  it" it starts at 22.
    const auto comment_start = static_cast<std::size_t>(words[3].data() - line.data());
    return TimelineEntry{words[2], words[0], words[1], trim_unicode_space(line.substr(comment_start))};
}

}  // namespace

std::optional<TimelineEntry> read_timeline_entry(std::string_view line) {
    // The fields must view this line, because quote_within in the timeline parser locates the
    // comment by pointer distance from the text's start.
    if (std::optional<TimelineEntry> entry = read_bracketed_entry(line)) return entry;
    return read_dated_entry(line);
}

}  // namespace zantibrel::vcs_fossil
