// The p4 change history compactors: changes, filelog and shelve.
#pragma once

#include <string>
#include <string_view>

#include "plugins/vcs/shared/block_support/trimmed_lines.hpp"

namespace zantibrel::vcs_p4 {

// The compactors of p4's change history: change listings and descriptions,
// file histories and shelving. Each reads the output line by line (trimmed;
// blank lines, echoed commands and noise skipped) and keeps the echoed
// command once at the top.

// `p4 changes` and `p4 describe`: a change header "Change 123 on 2024/01/15
// 10:30:00 by alice@ws *pending* 'Fix bug'" as "CH:123 CR:20240115
// OW:@alice ST:pending CM:Fix bug", the lines after it (a description, its
// files) joined to it.
std::string compact_p4_changes(std::string_view text);

// `p4 filelog`: "... #3 change 42 edit on 2024/01/15 by ann@ws (text)"
// style revision lines as "#3|CH:42|M|2024-01-15|@ann@ws".
std::string compact_p4_filelog(std::string_view text);

// `p4 shelve`: its lines under the echoed command.
std::string compact_p4_shelve(std::string_view text);

// The lines of the text but the echoed command, section titles counted
// where they stood, joined.
std::string keep_p4_output_lines(std::string_view text);

struct ChangeField {
    std::string value;
    std::string rest;  // the text without the field
};

// The date after " on " (or a leading "on ") as digits, "2024/01/15" giving
// "20240115"; the time after it is dropped with it.
ChangeField extract_change_field_on(std::string_view text);

// The user after " by " (or a leading "by "), without the client after its
// "@".
ChangeField extract_change_field_by(std::string_view text);

// The fields of a change header after "Change ": number, date and user, and
// what follows them (the status and description).
struct ChangeHeader {
    std::string_view number;
    std::string date;
    std::string user;
    std::string rest;
};

ChangeHeader read_change_header(std::string_view after_change);

// Appends "CH:{number} CR:{date} OW:@{user}".
void append_change_identity(const ChangeHeader& header, std::string& line);

// A description written after the change's fields: trimmed, without the
// single quotes at either end.
std::string_view unquoted_description(std::string_view text);

// The line of the change being read, to which the lines after its header are
// joined in place until the next header: rebuilding it per joined line would
// make a long description cost its length squared.
class ChangeRecord {
public:
    // Writes the open line out and opens an empty one for the next header.
    std::string& reopen(JoinedLines& out) {
        flush(out);
        open_ = true;
        return line_;
    }

    bool is_open() const { return open_; }
    std::string& line() { return line_; }

    void flush(JoinedLines& out) {
        if (open_) out.add(line_);
        line_.clear();
        open_ = false;
    }

private:
    std::string line_;
    bool open_ = false;
};

// Whether a trimmed line opens a change: "Change " and its number, then
// nothing or the " on DATE" or " by USER" that follows it. A result that
// names a change ("Change 42 submitted.", "Change 5 files shelved.") is none.
bool is_change_header_line(std::string_view line);

}  // namespace zantibrel::vcs_p4
