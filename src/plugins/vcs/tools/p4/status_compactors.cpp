// The compactors of p4's per-file status reports: opened, sync, integrate, move, copy, file actions.
#include "plugins/vcs/tools/p4/status_compactors.hpp"

#include <array>
#include <utility>

#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/vcs/shared/block_support/echo_line_rule.hpp"
#include "plugins/vcs/shared/block_support/problem_lines.hpp"
#include "plugins/vcs/shared/block_support/trimmed_lines.hpp"
#include "plugins/vcs/tools/p4/line_classifiers.hpp"
#include "plugins/vcs/tools/p4/parser_line_functions.hpp"

namespace zantibrel::vcs_p4 {

namespace {

// Calls `rewrite` with every line `for_each_p4_output_line` visits, and
// writes what it gives; the input when no line was written.
template <class Rewrite>
std::string rewrite_kept_lines(std::string_view text, Rewrite rewrite) {
    JoinedLines out(text.size());
    for_each_p4_output_line(text, out, [&](std::string_view line) { rewrite(line, out); });
    return std::move(out).take_or(text);
}

void push_action_line(JoinedLines& out, std::string_view letter, std::string_view path) {
    out.open_line().append(letter).append(":").append(path);
}

struct SplitLine {
    std::string_view before;
    std::string_view after;
};

// Splits at the first separator and drops it. Later ones stay in `after`, which push_copy_line
// uses to notice a second arrow.
std::optional<SplitLine> split_at_first(std::string_view line, std::string_view separator) {
    const std::size_t at = line.find(separator);
    if (at == std::string_view::npos) return std::nullopt;
    return SplitLine{line.substr(0, at), line.substr(at + separator.size())};
}

// The opened line without its "... " or "…" tag.
std::string_view without_opened_marker(std::string_view line) {
    if (line.starts_with("... ")) return trim_start_unicode_space(line.substr(4));
    // The character "…" takes three bytes in UTF-8, as many as "...", so one offset serves both.
    if (line.starts_with("...") || line.starts_with("\u2026")) return trim_start_unicode_space(line.substr(3));
    return line;
}

// The separators are tried in a fixed order, and the first one found decides how the line is read.
// An entry that is no depot path is written without its marker but otherwise unchanged.
void push_opened_line(std::string_view line, JoinedLines& out) {
    const std::string_view entry = without_opened_marker(line);
    if (!is_depot_path(entry)) {
        out.add(entry);
    } else if (const auto split = split_at_first(entry, " default change")) {
        out.add(compact_p4_opened_entry(trim_unicode_space(split->before)));
    } else if (const auto on = split_at_first(entry, " on ")) {
        // The letter is read from the whole entry, since the action may stand on either side of
        // the separator, while the path comes only from the part before it.
        push_action_line(out, p4_action_letter(entry), trim_unicode_space(cut_at_revision(on->before)));
    } else if (const auto dash = split_at_first(entry, " - ")) {
        push_action_line(out, p4_action_letter(entry), trim_unicode_space(dash->before));
    } else {
        out.add(compact_p4_opened_entry(entry));
    }
}

// The letter of a sync line's action: "updated" and its kind as the whole
// first word; "updating" and its kind also as a word's start, for depot lines.
std::optional<std::string_view> sync_letter(std::string_view action, bool depot_line) {
    struct SyncWord {
        std::string_view done;
        std::string_view going;
        std::string_view letter;
    };
    static constexpr std::array<SyncWord, 3> kWords{{
        {"updated", "updating", "M"},
        {"added", "adding", "A"},
        {"deleted", "deleting", "D"},
    }};
    for (const SyncWord& word : kWords) {
        if (starts_with_ignoring_ascii_case(action, word.done) &&
            (action.size() == word.done.size() || action[word.done.size()] == ' ')) {
            return word.letter;
        }
    }
    // Other lines stop here, so "notes - adding more" stays as written, while "//depot/a.c -
    // adding /ws/a.c" goes on and gets "A".
    if (!depot_line) return std::nullopt;
    for (const SyncWord& word : kWords) {
        if (starts_with_ignoring_ascii_case(action, word.going) || starts_with_ignoring_ascii_case(action, word.done)) {
            return word.letter;
        }
    }
    return std::nullopt;
}

void push_sync_line(std::string_view line, JoinedLines& out) {
    const auto split = split_at_first(line, " - ");
    // A letter can exist only when the split does, so once the test below has passed, `split` may
    // be dereferenced.
    const auto letter = split ? sync_letter(trim_unicode_space(split->after), is_depot_path(line)) : std::nullopt;
    if (!letter) {
        out.add(line);
        return;
    }
    push_action_line(out, *letter, trim_unicode_space(cut_at_revision(trim_unicode_space(split->before))));
}

// The whole action must match, case aside. With more text after it there is no letter, and the
// caller keeps the line as it is.
std::optional<std::string_view> file_action_letter(std::string_view action) {
    if (equals_ignoring_ascii_case(action, "opened for edit")) return "M";
    if (equals_ignoring_ascii_case(action, "added for add")) return "A";
    if (equals_ignoring_ascii_case(action, "deleted for delete")) return "D";
    return std::nullopt;
}

void push_copy_line(std::string_view line, JoinedLines& out) {
    const auto split = is_depot_path(line) ? split_at_first(line, " -> ") : std::nullopt;
    if (!split || contains(split->after, " -> ")) {
        out.add(line);
        return;
    }
    out.open_line()
        .append("C:")
        .append(trim_unicode_space(cut_at_revision(split->before)))
        .append(" -> ")
        .append(trim_unicode_space(cut_at_revision(split->after)));
}

void push_move_line(std::string_view line, JoinedLines& out) {
    const auto split = split_at_first(line, " - ");
    if (!split) {
        out.add(line);
        return;
    }
    std::string_view source = trim_unicode_space(split->after);
    if (source.starts_with("moved from ")) source = trim_unicode_space(source.substr(11));
    out.open_line()
        .append("R:")
        .append(trim_unicode_space(cut_at_revision(split->before)))
        .append(" <- ")
        .append(source);
}

}  // namespace

// The echo rule gets the original text as well as the rewritten lines, because the line walk does
// not hand echoed commands to the rewrite.
std::string compact_p4_opened(std::string_view text) {
    return apply_echo_line_rule(text, rewrite_kept_lines(text, push_opened_line));
}

// Looks for the action at the very end of the entry, with case counting. The caller has to cut off
// whatever follows the action first.
std::string compact_p4_opened_entry(std::string_view entry) {
    struct ActionWord {
        std::string_view ending;  // the blank and the word
        std::string_view letter;
    };
    // Each ending starts with a blank, so a path such as "//depot/credit" is not taken for an
    // edit. The blank also keeps " rename" from matching "move/rename", so at most one row fits an
    // entry.
    static constexpr std::array<ActionWord, 7> kActions{{
        {" move/rename", "R"},
        {" move", "R"},
        {" rename", "R"},
        {" edit", "M"},
        {" add", "A"},
        {" delete", "D"},
        {" integrate", "I"},
    }};
    for (const ActionWord& action : kActions) {
        if (entry.ends_with(action.ending)) {
            const std::string_view path = entry.substr(0, entry.size() - action.ending.size());
            return std::string(action.letter).append(":").append(trim_unicode_space(cut_at_revision(path)));
        }
    }
    // With no known action the path is written alone, without a letter.
    return std::string(trim_unicode_space(cut_at_revision(entry)));
}

std::string compact_p4_sync(std::string_view text) {
    JoinedLines out(text.size());
    for_each_p4_output_line(text, out, [&](std::string_view line) { push_sync_line(line, out); });
    // Unlike rewrite_kept_lines, this does not fall back to the input when no line was written.
    return apply_echo_line_rule(text, std::move(out).take());
}

std::string compact_p4_file_action_lines(std::string_view text) {
    return rewrite_kept_lines(text, [](std::string_view line, JoinedLines& out) {
        const auto split = split_at_first(line, " - ");
        const auto letter = split ? file_action_letter(trim_unicode_space(split->after)) : std::nullopt;
        if (letter) {
            push_action_line(out, *letter, trim_unicode_space(split->before));
        } else {
            out.add(line);
        }
    });
}

std::string compact_p4_file_actions(std::string_view text) {
    return apply_echo_line_rule(text, compact_p4_file_action_lines(text));
}

// Works without the echo rule; compact_p4_integrate runs the same rewrite and then applies it.
std::string compact_p4_copy_cmd(std::string_view text) { return rewrite_kept_lines(text, push_copy_line); }

std::string compact_p4_integrate(std::string_view text) {
    return apply_echo_line_rule(text, compact_p4_copy_cmd(text));
}

std::string compact_p4_move_cmd(std::string_view text) {
    return apply_echo_line_rule(text, rewrite_kept_lines(text, push_move_line));
}

std::string compact_p4_status_lines(std::string_view text) {
    JoinedLines out(text.size());
    bool echo_kept = false;
    // Walks all trimmed lines rather than using for_each_p4_output_line, because the echoed
    // command is handled in the loop itself.
    for_each_trimmed_line(text, [&](std::string_view line) {
        // Only the first echoed command takes this branch. A later one goes through the remaining
        // tests like any other line.
        if (!echo_kept && is_echoed_p4_line(line)) {
            echo_kept = true;
            out.add(line);
        } else if (is_p4_section_title(line)) {
            // Titles are handed to leave_out under their own label instead of just being skipped,
            // so the output can account for them.
            out.leave_out(kP4SectionTitleLines, line);
        } else if (auto header = compact_p4_diff_header(line)) {
            out.add(*header);
        } else if (line.starts_with("--- ") || line.starts_with("+++ ")) {
            return;
        } else {
            // Only a marker followed by a blank is removed; a line that is just "..." stays.
            out.add(line.starts_with("... ") ? line.substr(4) : line);
        }
    });
    return std::move(out).take();
}

}  // namespace zantibrel::vcs_p4
