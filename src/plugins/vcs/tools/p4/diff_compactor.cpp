// The p4 diff-family compactor: diff, describe and shelved changes.
#include "plugins/vcs/tools/p4/diff_compactor.hpp"

#include <optional>
#include <utility>

#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/vcs/shared/block_support/block_line_scan.hpp"
#include "plugins/vcs/shared/block_support/echo_line_rule.hpp"
#include "plugins/vcs/shared/block_support/quoted_texts.hpp"
#include "plugins/vcs/shared/block_support/trimmed_lines.hpp"
#include "plugins/vcs/tools/p4/change_compactors.hpp"
#include "plugins/vcs/tools/p4/line_classifiers.hpp"
#include "plugins/vcs/tools/p4/parser_line_functions.hpp"

namespace zantibrel::vcs_p4 {

namespace {

// "==== ====" passes too, its one blank serving both tests; compact_p4_diff_header then gives none
// for it.
bool is_diff_file_header(std::string_view line) { return line.starts_with("==== ") && line.ends_with(" ===="); }

// The blank is part of the test, so the bare "---" that parts old from new lines in a normal diff
// is not matched.
bool is_unified_file_name_line(std::string_view line) { return line.starts_with("--- ") || line.starts_with("+++ "); }

bool is_file_line(std::string_view line) { return line.starts_with("//") || line.starts_with("... //"); }

// "... //depot/a.c#3 edit" gives "//depot/a.c".
std::string_view file_line_path(std::string_view line) {
    while (line.starts_with("...")) line.remove_prefix(3);
    line = trim_unicode_space(line);
    // The "#" is looked for before a blank so that a path with blanks stays whole: "//depot/my
    // file.c#3 edit" gives "//depot/my file.c".
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) return line.substr(0, hash);
    return line.substr(0, line.find(' '));
}

// "Change 123 by alice@ws on 2024/01/15 10:30:00" as "CH:123 CR:20240115
// OW:@alice CM:"; a diff shows no status.
void write_described_change(std::string_view after_change, std::string& line) {
    const ChangeHeader header = read_change_header(after_change);
    append_change_identity(header, line);
    line.append(" CM:").append(quoted_text(unquoted_description(header.rest)));
    line.resize(trim_end_unicode_space(line).size());
}

}  // namespace

// The order of the tests matters: titles and change headers end a diff body, and inside a body the
// file-line test is not reached, so a code comment starting with "//" is not taken for a listed
// file. While `in_diff` is set no record is open.
std::string compact_p4_diff_for_ai(std::string_view text) {
    JoinedLines out(text.size());
    ChangeRecord record;
    bool in_diff = false;
    bool first = true;
    for_each_trimmed_line(text, [&](std::string_view line) {
        // The flag is cleared by the first line whatever it is, so a later line that looks like an
        // echo is kept.
        if (std::exchange(first, false) && is_echoed_p4_line(line)) return;
        if (is_p4_section_title(line)) {
            // The open change goes out first, so that the title is counted after it.
            record.flush(out);
            out.leave_out(kP4SectionTitleLines, line);
            in_diff = false;
        } else if (is_change_header_line(line)) {
            write_described_change(line.substr(7), record.reopen(out));
            in_diff = false;
        } else if (in_diff) {
            // The header's short form names the file its "---"/"+++" lines name.
            if (is_unified_file_name_line(line)) return;
            // The next file's header can follow a body directly, with no title between them.
            const auto header = is_diff_file_header(line) ? compact_p4_diff_header(line) : std::nullopt;
            out.add(header ? std::string_view(*header) : line);
        } else if (is_diff_file_header(line)) {
            record.flush(out);
            const auto header = compact_p4_diff_header(line);
            out.add(header ? std::string_view(*header) : line);
            // Only a header that got its short form starts a body; after any other, the "---" and
            // "+++" lines are kept.
            in_diff = header.has_value();
        } else if (is_file_line(line)) {
            record.flush(out);
            out.open_line().append(p4_action_letter(line)).append(":").append(file_line_path(line));
        } else if (record.is_open()) {
            // Description lines follow one blank, the first one too.
            record.line().append(" ").append(quoted_text(line));
        } else {
            out.add(line);
        }
    });
    // Writes a change that no title, file or diff followed.
    record.flush(out);
    return apply_echo_line_rule(text, std::move(out).take_or(text));
}

std::string compact_p4_diff_for_ai(const VcsBlockInput& input) { return compact_p4_diff_for_ai(input.text); }

}  // namespace zantibrel::vcs_p4
