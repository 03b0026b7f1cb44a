// The p4 change history compactors: changes, filelog and shelve.
#include "plugins/vcs/tools/p4/change_compactors.hpp"

#include <array>
#include <optional>
#include <vector>

#include "base/utils/unicode_space.hpp"
#include "plugins/vcs/shared/block_support/block_line_scan.hpp"
#include "plugins/vcs/shared/block_support/echo_line_rule.hpp"
#include "plugins/vcs/shared/block_support/quoted_texts.hpp"
#include "plugins/vcs/shared/block_support/trimmed_lines.hpp"
#include "plugins/vcs/shared/document/digit_shape.hpp"
#include "plugins/vcs/tools/p4/line_classifiers.hpp"
#include "plugins/vcs/tools/p4/parser_line_functions.hpp"

namespace zantibrel::vcs_p4 {

namespace {

// Where a field's words stand: after a leading "{word} " or after the first
// " {word} ", with the text before it kept as the prefix of the rest.
struct FieldSpot {
    std::string_view prefix;
    std::string_view part;
};

// `word` carries a blank at both ends. The leading form is tried first because callers trim the
// text, which removes the blank in front of an opening field: "on 2024/01/15" holds "on " but not
// " on ".
std::optional<FieldSpot> find_field(std::string_view text, std::string_view word) {
    const std::string_view leading = word.substr(1);  // "on " of " on "
    if (text.starts_with(leading)) return FieldSpot{{}, text.substr(leading.size())};
    const std::size_t at = text.find(word);
    if (at == std::string_view::npos) return std::nullopt;
    return FieldSpot{text.substr(0, at), text.substr(at + word.size())};
}

std::string joined_rest(std::string_view prefix, std::string_view remaining) {
    std::string rest(prefix);
    rest.append(remaining);
    return std::string(trim_unicode_space(rest));
}

// The text after a date without the time of day that follows it.
std::string_view without_time_of_day(std::string_view text) {
    // The longer shape goes first: tried the other way round, "10:30:00 *pending*" would match
    // "DD:DD" and leave ":00 *pending*" behind.
    for (const std::string_view shape : {std::string_view("DD:DD:DD"), std::string_view("DD:DD")}) {
        if (matches_digit_shape(text.substr(0, shape.size()), shape)) {
            return trim_start_unicode_space(text.substr(shape.size()));
        }
    }
    return text;
}

// The number of "Change 123 ..." and the text after the one white-space
// character that ends it.
struct ChangeNumber {
    std::string_view number;
    std::string_view remainder;
};

// Both parts are views into `after_change`. A bare "123" gives the number and an empty remainder.
// The separator's length is looked up because a Unicode space can take several bytes.
ChangeNumber split_change_number(std::string_view after_change) {
    const std::size_t space = find_unicode_space(after_change);
    if (space == std::string_view::npos) return {trim_unicode_space(after_change), {}};
    return {trim_unicode_space(after_change.substr(0, space)),
            after_change.substr(space + unicode_space_length(after_change, space))};
}

// The text between a starred pair "*pending*" at the start of `text`, and
// what follows the second star.
struct Starred {
    std::string_view inside;
    std::string_view after;
};

// A star without a partner marks no status, so the text is then left for the description.
std::optional<Starred> leading_starred(std::string_view text) {
    if (!text.starts_with('*')) return std::nullopt;
    const std::size_t close = text.find('*', 1);
    if (close == std::string_view::npos) return std::nullopt;
    return Starred{trim_unicode_space(text.substr(1, close - 1)), trim_unicode_space(text.substr(close + 1))};
}

// The status and description after the user: "*pending* 'Fix bug'", also
// "'Fix bug' *pending*". The description runs to its last quote, so
// apostrophes inside it stay.
struct StatusAndDescription {
    std::string_view status;
    std::string_view description;
};

// Takes a status in front, then a quoted description, then looks for a status behind it. "'Don't
// crash' *pending*" has its last quote at 12, so the description is "Don't crash" and the leftover
// "*pending*" gives the status "pending". The results are views into `rest` and must not outlive
// it.
StatusAndDescription read_status_and_description(std::string_view rest) {
    std::string_view status;
    std::string_view tail = rest;
    if (const auto starred = leading_starred(rest)) {
        status = starred->inside;
        tail = starred->after;
    }
    std::string_view description;
    std::string_view leftover = tail;
    if (tail.starts_with('\'')) {
        // For a lone quote the last quote is also the opening one, at 0; `close - 1` would then
        // wrap around.
        if (const std::size_t close = tail.rfind('\''); close > 0) {
            description = trim_unicode_space(tail.substr(1, close - 1));
            leftover = trim_unicode_space(tail.substr(close + 1));
        }
    }
    // A status in front of the description wins; the text behind it is searched only when there
    // was none.
    if (status.empty()) {
        if (const auto starred = leading_starred(leftover)) status = starred->inside;
    }
    // Reached when no quoted description was read, as in "*pending* Fix bug", where the leftover
    // "Fix bug" is the description.
    if (description.empty()) description = unquoted_description(leftover);
    return {status, description};
}

// `parts` holds views into `header.rest`, so `header` has to live until the record is written.
// "123 on 2024/01/15 by alice@ws 'Fix bug'" has no starred word and therefore becomes "CH:123
// CR:20240115 OW:@alice ST:submitted", followed by its description.
void write_change_line(std::string_view after_change, std::string& record) {
    const ChangeHeader header = read_change_header(after_change);
    const std::string_view rest = trim_unicode_space(header.rest);
    const StatusAndDescription parts = rest.empty() ? StatusAndDescription{} : read_status_and_description(rest);
    append_change_identity(header, record);
    record.append(" ST:").append(parts.status.empty() ? std::string_view("submitted") : parts.status);
    record.append(" CM:").append(quoted_text(parts.description));
    // Quotes taken off the end of a description may leave blanks there.
    record.resize(trim_end_unicode_space(record).size());
}

std::string_view filelog_action_code(std::string_view action) {
    struct ActionCode {
        std::string_view action;
        std::string_view code;
    };
    static constexpr std::array<ActionCode, 5> kCodes{{
        {"add", "A"},
        {"edit", "M"},
        {"delete", "D"},
        {"branch", "B"},
        {"integrate", "I"},
    }};
    for (const ActionCode& known : kCodes) {
        if (equals_ignoring_ascii_case(action, known.action)) return known.code;
    }
    // An action outside the table passes through as written, so the result may be a view into the
    // caller's line.
    return action;
}

// "... #3 change 42 edit 2024/01/15 by ann@ws (text)": revision, change,
// action, date and user at their fixed word positions.
std::optional<std::string> compact_filelog_revision(std::string_view line) {
    if (!line.starts_with("... ")) return std::nullopt;
    const std::string_view revision_text = trim_unicode_space(line.substr(4));
    if (!revision_text.starts_with('#') || revision_text.size() < 2) return std::nullopt;
    const std::string_view revision = text_before_space(revision_text.substr(1));
    // The revision and its "#" fill the whole text, so no change follows; past this check the
    // `substr` below starts inside the text.
    if (revision.size() + 1 == revision_text.size()) return std::nullopt;
    const std::string_view change = trim_unicode_space(revision_text.substr(1 + revision.size()));
    if (!change.starts_with("change ")) return std::nullopt;
    const std::vector<std::string_view> words = split_unicode_space(change.substr(7));
    // After "change " the words are number, action, date, "by" and user. Checking for "by" at
    // index 3 confirms that the others stand where they are read; a line of another layout gives
    // none and the caller keeps it unchanged.
    if (words.size() < 5 || words[3] != "by") return std::nullopt;
    std::string compact = "#";
    compact.append(revision).append("|CH:").append(words[0]).append("|").append(filelog_action_code(words[1]));
    compact.append("|");
    for (const char c : words[2]) compact.push_back(c == '/' ? '-' : c);
    // The user keeps the client here ("@ann@ws"), unlike the user of a change header. Words after
    // it are dropped.
    compact.append("|@").append(words[4]);
    return compact;
}

}  // namespace

// Without the field the value is empty and the whole trimmed text comes back as the rest, so the
// next field can still be read from it.
ChangeField extract_change_field_on(std::string_view text) {
    const std::string_view trimmed = trim_unicode_space(text);
    const auto spot = find_field(trimmed, " on ");
    if (!spot) return {{}, std::string(trimmed)};
    const std::string_view part = trim_unicode_space(spot->part);
    const std::string_view token = text_before_space(part);
    ChangeField field;
    for (const char c : token) {
        if (c != '/') field.value.push_back(c);
    }
    field.rest = joined_rest(spot->prefix, without_time_of_day(trim_start_unicode_space(part.substr(token.size()))));
    return field;
}

ChangeField extract_change_field_by(std::string_view text) {
    const std::string_view trimmed = trim_unicode_space(text);
    const auto spot = find_field(trimmed, " by ");
    if (!spot) return {{}, std::string(trimmed)};
    const std::string_view part = spot->part;
    // The user's name ends at a blank, quote, star or "@", or at the end of the text. That
    // character stays in the rest unless it is the "@" of a client, because a star or quote there
    // opens the status or description.
    const std::size_t user_end = std::min(part.find_first_of(" '*@"), part.size());
    std::size_t rest_start = user_end;
    if (user_end < part.size() && part[user_end] == '@') {
        // A star ends the client's name as well as a blank: once a date between them is cut out,
        // the two can touch, as in "alice@ws*pending*".
        rest_start = std::min(part.find_first_of(" *", user_end + 1), part.size());
    }
    return {std::string(part.substr(0, user_end)), joined_rest(spot->prefix, part.substr(rest_start))};
}

// The user is read from what the date left over, so either order works: "123 by alice@ws on
// 2024/01/15 10:30:00" first loses its date and time, leaving "by alice@ws". `number` is a view
// into `after_change`, which must outlive the header; the other fields own their text.
ChangeHeader read_change_header(std::string_view after_change) {
    const ChangeNumber number = split_change_number(after_change);
    ChangeField date = extract_change_field_on(number.remainder);
    ChangeField user = extract_change_field_by(date.rest);
    return {number.number, std::move(date.value), std::move(user.value), std::move(user.rest)};
}

// The labels are written even for missing fields: a header of only "42" gives "CH:42 CR: OW:@".
void append_change_identity(const ChangeHeader& header, std::string& line) {
    line.append("CH:").append(header.number);
    line.append(" CR:").append(header.date);
    line.append(" OW:@").append(header.user);
}

// Every quote at either end goes, not just one pair. Blanks just inside the quotes remain, since
// trimming comes first; the writers of a record trim its end for that reason.
std::string_view unquoted_description(std::string_view text) {
    text = trim_unicode_space(text);
    while (text.starts_with('\'')) text.remove_prefix(1);
    while (text.ends_with('\'')) text.remove_suffix(1);
    return text;
}

// The line must be trimmed already, because "Change " with nothing after it would count as a
// header. Callers rely on a match to cut off the seven characters of "Change ".
bool is_change_header_line(std::string_view line) {
    static constexpr std::string_view kChange = "Change ";
    if (!line.starts_with(kChange)) return false;
    const std::string_view rest = line.substr(kChange.size());
    const std::size_t digits = rest.find_first_not_of("0123456789");
    if (digits == 0) return false;
    if (digits == std::string_view::npos) return true;
    const std::string_view after = rest.substr(digits);
    return after.starts_with(" on ") || after.starts_with(" by ");
}

// Lines before the first header go out one by one. From a header on, each line is joined to the
// open record, which is written only when the next header or the end of the text arrives.
std::string compact_p4_changes(std::string_view text) {
    JoinedLines out(text.size());
    ChangeRecord record;
    for_each_p4_output_line(text, out, [&](std::string_view line) {
        if (is_change_header_line(line)) {
            write_change_line(line.substr(7), record.reopen(out));
        } else if (record.is_open()) {
            // A description starts right after an empty "CM:"; each of its
            // lines is the user's.
            std::string& joined = record.line();
            if (!joined.empty() && !joined.ends_with(':')) joined.push_back(' ');
            joined.append(quoted_text(line));
        } else {
            out.add(line);
        }
    });
    // No later header closes the last change, so without this flush it would be lost.
    record.flush(out);
    return apply_echo_line_rule(text, std::move(out).take_or(text));
}

// Each line is judged alone, with no state carried over, so the revisions stay in order below the
// unchanged line that names their file.
std::string compact_p4_filelog(std::string_view text) {
    JoinedLines out(text.size());
    for_each_p4_output_line(text, out, [&](std::string_view line) {
        if (auto revision = compact_filelog_revision(line)) {
            out.add(*revision);
        } else {
            out.add(line);
        }
    });
    return apply_echo_line_rule(text, std::move(out).take_or(text));
}

// Does not apply the echo rule; a caller that wants the command back on top, such as
// compact_p4_shelve, applies it to the result.
std::string keep_p4_output_lines(std::string_view text) {
    JoinedLines out(text.size());
    for_each_p4_output_line(text, out, [&](std::string_view line) { out.add(line); });
    return std::move(out).take();
}

std::string compact_p4_shelve(std::string_view text) { return apply_echo_line_rule(text, keep_p4_output_lines(text)); }

}  // namespace zantibrel::vcs_p4
