// The compactors of single cvs subcommands: tag, commit, status, unedit and log.
#include "plugins/vcs/tools/cvs/command_compactors.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "base/utils/ascii_classes.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/plugin_support/text_helpers.hpp"
#include "plugins/vcs/shared/block_support/block_line_scan.hpp"
#include "plugins/vcs/shared/block_support/quoted_texts.hpp"
#include "plugins/vcs/tools/cvs/line_tests.hpp"
#include "plugins/vcs/shared/block_support/trimmed_lines.hpp"

namespace zantibrel::vcs_cvs {

namespace {

// Rewrites the output of single cvs subcommands line by line into a shorter text. Tag, status and
// unedit judge each line alone, so only the order of their tests matters. Commit and log carry
// state from line to line: commit holds an entry back until the line that completes it, and log
// tracks whether it is in fields or in a message.
bool is_revision_number(std::string_view line) {
    return line.size() >= 3 &&
           std::all_of(line.begin(), line.end(), [](char c) { return is_ascii_digit(c) || c == '.'; });
}

// The status compactor's abbreviations, applied in this order.
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kStatusAbbreviations = {{
    {"Working revision:", "WR:"},
    {"Repository revision:", "RR:"},
    {"Sticky Tag:", "Tag:"},
    {"Sticky Date:", "Date:"},
    {"Sticky Options:", "Opts:"},
    {"Locally Modified", "M"},
    {"Up-to-date", "OK"},
    {"Needs Patch", "NP"},
}};

// Squeezes first, then runs each abbreviation over the result of the one before, so one line can
// take several: "Status: Locally Modified" becomes "Status: M". A match counts anywhere in the
// line.
std::string abbreviate_status_field(std::string_view line) {
    std::string out = squeeze_cvs_line(line);
    for (const auto& [from, to] : kStatusAbbreviations) {
        if (contains(out, from)) out = replace_every(out, from, to);
    }
    return out;
}

}  // namespace

std::string compact_cvs_tag_output(std::string_view text) {
    return pass_after_echoed_line(text, [](std::string_view line, JoinedLines& out) {
        if (is_cvs_noise_line(line)) return out.leave_out(kCvsNoteLines, line);
        // Tested ahead of the general status letters so that a tagged file gets its "ST:" form
        // here.
        if (line.starts_with("T ")) {
            out.open_line().append("ST:T ").append(trim_unicode_space(line.substr(2)));
        } else if (auto status = format_cvs_status_line(line)) {
            out.add(*status);
        } else {
            out.add(line);
        }
    });
}

std::string compact_cvs_commit_output(std::string_view text) {
    static constexpr std::string_view kCheckingIn = "Checking in ";
    // Both outlive the line pass, since an entry spans several lines and may still be pending when
    // the pass ends. An empty path means that no entry is pending.
    std::string_view path;
    std::string_view revision;
    // The pending entry's line, "CM:path@revision", the line read after it
    // on it where there is one.
    const auto write_entry = [&](std::string& line) -> std::string& {
        line.append("CM:").append(path).append("@").append(revision.empty() ? "?" : revision);
        path = {};
        revision = {};
        return line;
    };
    std::string out = pass_after_echoed_line(text, [&](std::string_view line, JoinedLines& lines) {
        if (line.starts_with(kCheckingIn)) {
            // Two "Checking in" lines with no closing line between them: the earlier entry is
            // written before its path is overwritten.
            if (!path.empty()) write_entry(lines.open_line());
            path = trim_unicode_space(line.substr(kCheckingIn.size()));
            while (path.ends_with(';')) path.remove_suffix(1);
            return;
        }
        if (is_cvs_noise_line(line)) return lines.leave_out(kCvsNoteLines, line);
        // Only the first number is taken as the revision; a further one counts as ordinary text
        // and completes the entry.
        if (is_revision_number(line) && revision.empty()) {
            revision = line;
        } else if (!path.empty()) {
            write_entry(lines.open_line()).append(" ").append(line);
        } else {
            lines.add(line);
        }
    });
    // An entry the output ends on stands too.
    if (!path.empty()) write_entry(out.empty() ? out : out.append("\n"));
    return out;
}

std::string compact_cvs_status_output(std::string_view text) {
    return pass_after_echoed_line(text, [](std::string_view line, JoinedLines& out) {
        if (is_cvs_noise_line(line)) return out.leave_out(kCvsNoteLines, line);
        if (is_cvs_rule_line(line, '=')) return;
        if (auto status = format_cvs_status_line(line)) {
            out.add(*status);
        } else if (contains(line, ":")) {
            // Abbreviations reach only lines with a colon; "Locally Modified" on a line without
            // one stays as written.
            out.add(abbreviate_status_field(line));
        } else if (line.starts_with('v') || line.starts_with("HEAD") || line.starts_with("release")) {
            out.add(squeeze_cvs_line(line));
        } else {
            out.add(line);
        }
    });
}

std::string compact_cvs_unedit_output(std::string_view text) {
    static constexpr std::string_view kNoEdits = "You have no outstanding edits to ";
    // A later command line is read like any other line.
    return pass_after_first_command_line(text, "cvs ", [](std::string_view line, JoinedLines& out) {
        // Comes before the noise test, so this line is rewritten even if it would also count as
        // noise.
        if (line.starts_with(kNoEdits)) {
            out.open_line().append("No edits: ").append(trim_unicode_space(line.substr(kNoEdits.size())));
        } else if (is_cvs_noise_line(line)) {
            out.leave_out(kCvsNoteLines, line);
        } else {
            out.add(line);
        }
    });
}

// Where a cvs log's line stands: among the fields, right after a
// revision's "date:" line (where a "branches:" line may follow), or in the
// revision's message, which runs to the next rule.
enum class CvsLogPlace { Fields, AfterDate, Message };

// After "date: ..." a "branches: ..." line is still a field, and the next line, say "Fix bug",
// starts the message.
std::string compact_cvs_log_output(std::string_view text) {
    CvsLogPlace place = CvsLogPlace::Fields;
    return pass_after_echoed_line(text, [&](std::string_view line, JoinedLines& out) {
        // Resets the place even in a message, so the lines after a rule are read as fields again;
        // the rule itself is dropped further down.
        if (is_cvs_rule_line(line, '-') || is_cvs_rule_line(line, '=')) {
            place = CvsLogPlace::Fields;
        } else if (place == CvsLogPlace::Message ||
                   (place == CvsLogPlace::AfterDate && !line.starts_with("branches:"))) {
            place = CvsLogPlace::Message;
            // Returns ahead of the noise and status tests, so message text that looks like either
            // is kept as message text.
            return out.add(quoted_text(line));
        } else if (line.starts_with("date:")) {
            // No return here: the date line itself is still written as a field below.
            place = CvsLogPlace::AfterDate;
        }
        if (is_cvs_rule_line(line, '-') || is_cvs_rule_line(line, '=')) return;
        if (is_cvs_noise_line(line)) return out.leave_out(kCvsNoteLines, line);
        if (auto status = format_cvs_status_line(line)) {
            out.add(*status);
        } else {
            // The file's header ("head: 1.4", "total revisions: 5;
            // selected revisions: 5") and each revision's fields, squeezed.
            out.add(squeeze_cvs_line(line));
        }
    });
}

}  // namespace zantibrel::vcs_cvs
