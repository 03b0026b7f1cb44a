// The svn log command parser.
#include "plugins/vcs/tools/svn/parser_log.hpp"

#include <vector>

#include "base/utils/line_rules.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/vcs/shared/document/vcs_dates.hpp"
#include "plugins/vcs/shared/block_support/quoted_texts.hpp"
#include "plugins/vcs/tools/svn/parser_helpers.hpp"

namespace zantibrel::vcs_svn {

namespace {

// A zone or fraction counts only past the date and clock ("2024-01-15 10:30"
// is 16 bytes), so the date's own hyphens never cut it.
constexpr std::size_t kPastDateAndClock = 16;

// "r42 | alice | 2024-01-15 ... | 2 lines": revision, author, date.
struct LogHeader {
    std::string_view revision;
    std::string_view author;
    std::string_view date;
};

// Takes the first three pieces between bars and ignores the rest, such as the line count. "r42 |
// alice | 2024-01-15 10:30:45 | 2 lines" gives "42", "alice" and "2024-01-15 10:30:45". The line
// must not be empty, since its first character is skipped unchecked.
std::optional<LogHeader> parse_log_header(std::string_view line) {
    std::string_view pieces[3];
    std::size_t count = 0;
    std::string_view rest = line.substr(1);
    while (count < 3) {
        const std::size_t bar = rest.find('|');
        pieces[count++] = trim_unicode_space(rest.substr(0, bar));
        // The piece is stored before this test, so a date with no bar after it still counts as the
        // third.
        if (bar == std::string_view::npos) break;
        rest.remove_prefix(bar + 1);
    }
    // An empty date is accepted; an empty revision or author is not.
    if (count < 3 || pieces[0].empty() || pieces[1].empty()) return std::nullopt;
    return LogHeader{pieces[0], pieces[1], pieces[2]};
}

bool is_all_dashes(std::string_view line) { return line.find_first_not_of('-') == std::string_view::npos; }

// Cuts at the last dot only when digits alone follow it: "10:30:45.123" gives "10:30:45", while a
// text ending in a dot stays whole.
std::string_view without_fraction(std::string_view text) {
    const std::size_t dot = text.rfind('.');
    if (dot == std::string_view::npos || dot + 1 == text.size()) return text;
    return is_ascii_digits(text.substr(dot + 1)) ? text.substr(0, dot) : text;
}

// Takes off the zone, then the fraction. In "2024-01-15 10:30:45.123 -0500" the zone starts at
// byte 23 and the dot stands at byte 19, both past the limit, which leaves "2024-01-15 10:30:45".
// A plus sign needs no limit, as the date itself has none.
std::string_view without_zone_and_fraction(std::string_view text) {
    const std::size_t plus = text.rfind(" +");
    const std::size_t minus = text.rfind(" -");
    if (plus != std::string_view::npos) {
        text = trim_unicode_space(text.substr(0, plus));
    } else if (minus != std::string_view::npos && minus >= kPastDateAndClock) {
        text = trim_unicode_space(text.substr(0, minus));
    }
    const std::size_t dot = text.rfind('.');
    return dot != std::string_view::npos && dot >= kPastDateAndClock ? text.substr(0, dot) : text;
}

// One pass over the lines, building each entry's line in place.
class LogWalk {
public:
    // Expects a trimmed line that is not empty. The order of the tests matters: separators end a
    // path list, and an open path list takes its lines before they can be read as headers or
    // message text.
    void read(std::string_view line) {
        if (line.size() >= 4 && line.starts_with("----")) {
            if (is_all_dashes(line)) {
                // The open entry keeps its pending message past the separator; the next header or
                // `finish` writes it.
                in_paths_ = false;
            } else {
                lines_.push_back(VcsDocLine::Text{std::string(line)});
            }
            return;
        }
        // A verbose entry's changed paths stand as written, after its line.
        if (line.size() == 14 && equals_ignoring_ascii_case(line, "changed paths:")) {
            in_paths_ = true;
            lines_.push_back(VcsDocLine::Text{std::string(line)});
            return;
        }
        if (in_paths_) {
            lines_.push_back(VcsDocLine::Text{std::string(line)});
            return;
        }
        if (line.starts_with('r')) {
            // Must run before `start_entry` moves `entry_line_`, or the old message would be added
            // to the new entry.
            flush_message();
            if (const auto header = parse_log_header(line)) {
                start_entry(*header);
                return;
            }
        }
        // `in_entry_` is never cleared, so the two branches below serve only lines before the
        // first header.
        if (in_entry_) {
            pending_.push_back(line);
        } else if (looks_like_vcs_path(line)) {
            lines_.push_back(VcsDocLine::StatusPath{"", std::string(line)});
        } else {
            lines_.push_back(VcsDocLine::Message{std::string(line)});
        }
    }

    // Verbose output leaves a blank line between the changed paths and the
    // message: the message is the entry's, not part of the path list.
    void blank_line() { in_paths_ = false; }

    // The last entry has no header after it to write its message, so that happens here.
    std::optional<VcsDocument> finish() {
        flush_message();
        return to_doc_if_any(std::move(lines_));
    }

private:
    void start_entry(const LogHeader& header) {
        std::string text = "r";
        text.append(header.revision).append(" | ").append(header.author).append(" | ");
        text += compact_log_date_value(header.date);
        // Taken before the push, so it is the new line's own index. An index stays right when
        // `lines_` grows and moves its elements; a pointer would not.
        entry_line_ = lines_.size();
        lines_.push_back(VcsDocLine::Text{std::move(text)});
        in_entry_ = true;
    }

    // Adds the pending lines to the open entry's line in `lines_`, and empties them in any case so
    // that they are not written twice.
    void flush_message() {
        if (in_entry_ && !pending_.empty()) {
            if (auto* entry = std::get_if<VcsDocLine::Text>(&lines_[entry_line_].kind)) {
                entry->text += " | CM:";
                entry->text += quoted_message();
            }
        }
        pending_.clear();
    }

    // The message's lines joined with blanks, each marked as quoted.
    std::string quoted_message() const {
        std::string message;
        for (const std::string_view line : pending_) {
            if (!message.empty()) message += ' ';
            message += quoted_text(line);
        }
        return message;
    }

    std::vector<VcsDocLine> lines_;
    // Views, not copies: the text they point into must outlive the walk up to `finish`.
    std::vector<std::string_view> pending_;
    // Where the open entry's line stands among the lines.
    std::size_t entry_line_ = 0;
    bool in_entry_ = false;
    bool in_paths_ = false;
};

}  // namespace

std::optional<VcsDocument> SvnLogParser::parse(std::string_view text) const {
    LogWalk walk;
    for_each_line_piece(text, [&](const LinePiece& piece) {
        const std::string_view line = trim_unicode_space(piece.content);
        // Blank lines are passed on as well, since the walk needs them to see where a path list
        // ends.
        if (line.empty()) {
            walk.blank_line();
        } else {
            walk.read(line);
        }
    });
    return walk.finish();
}

// Cuts the bracketed long form first, then tries the hg form, whose result is returned as it is.
// Otherwise a closing "Z" decides how the rest is cut: "2024-01-15T10:30:45.123Z" becomes
// "2024-01-15T10:30:45" before its seconds go.
std::string compact_log_date_value(std::string_view date) {
    const std::string_view d = trim_unicode_space(date.substr(0, date.find(" (")));
    if (auto hg_date = compact_hg_date_value(d)) return std::move(*hg_date);
    if (d.ends_with('Z')) return strip_svn_seconds(without_fraction(d.substr(0, d.size() - 1)));
    return strip_svn_seconds(without_zone_and_fraction(d));
}

}  // namespace zantibrel::vcs_svn
