/*
 * Decides which p4 commands a block of output may come from. Each text overload hands a slice to
 * its counterpart, which, in all block tests but the context diff one, first checks the echoed
 * command and scans the text only if that fails. The scans look for the shape of a single line or
 * for a phrase anywhere, so output without its command line can be recognised too. The tests
 * overlap: "//depot/a.c#3 - opened for edit" passes both the edit and the files test, so the order
 * in which a caller tries them matters.
 */
#include "plugins/vcs_p4_plugin/methods.hpp"

#include <algorithm>

#include "core/utils/text_search.hpp"
#include "plugins/vcs_block_support/block_line_scan.hpp"

namespace zantibrel {

namespace {

// Whether some trimmed line ends with `phrase`: the per-file lines of the
// file-action commands read "//depot/a.c#3 - opened for edit".
bool any_line_ends_with(std::string_view text, std::string_view phrase) {
    // The line is trimmed before the comparison, so blanks after the phrase do no harm, but a
    // phrase that itself ended with a blank could never match.
    return any_trimmed_line(text, [&](std::string_view line) { return line.ends_with(phrase); });
}

bool is_depot_line(std::string_view trimmed) { return trimmed.starts_with("//"); }

// "//depot/a.c#3 - edit default change (text)", also in the "... " form of
// tagged output.
bool is_opened_line(std::string_view trimmed) {
    // Drops the four bytes of "... " so that both forms are tested from their "//" on.
    const std::string_view rest = trimmed.starts_with("... ") ? trimmed.substr(4) : trimmed;
    // The blanks make the action a word inside the line: "- edit default change" matches, while a
    // trimmed line ending in "opened for edit" does not and is left to the edit test.
    return is_depot_line(rest) && contains(rest, "#") && contains_any(rest, {" edit ", " add ", " delete "});
}

bool is_resolve_line(std::string_view trimmed) {
    // The line must open with the depot path; a message that only names one further on does not
    // count.
    return contains_any(trimmed, {" - resolved using ", " - skipped "}) && is_depot_line(first_word(trimmed));
}

// The separator line between the hunks of a context diff.
bool is_asterisk_rule(std::string_view trimmed) {
    // The length test also rejects the empty line, for which all_of alone would be true: "****"
    // fails, "*****" passes.
    return trimmed.size() >= 5 && std::all_of(trimmed.begin(), trimmed.end(), [](char c) { return c == '*'; });
}

}  // namespace

bool is_p4_command(std::string_view text, std::string_view subcommand) {
    return is_p4_command(read_vcs_block_input(text), subcommand);
}

bool is_p4_command(const VcsBlockInput& input, std::string_view subcommand) {
    return is_echoed_command(input, "p4", subcommand);
}

bool is_p4_add_block(std::string_view text) { return is_p4_add_block(read_vcs_block_input(text)); }

bool is_p4_add_block(const VcsBlockInput& input) {
    return is_p4_command(input, "add") || any_line_ends_with(input.text, " - added for add");
}

bool is_p4_copy_block(std::string_view text) { return is_p4_copy_block(read_vcs_block_input(text)); }

bool is_p4_copy_block(const VcsBlockInput& input) {
    // The blanks belong to the arrow, as in "//depot/a.c -> //depot/b.c".
    return is_p4_command(input, "copy") || any_trimmed_line(input.text, [](std::string_view line) {
               return is_depot_line(line) && contains(line, " -> ");
           });
}

bool is_p4_edit_block(std::string_view text) { return is_p4_edit_block(read_vcs_block_input(text)); }

bool is_p4_edit_block(const VcsBlockInput& input) {
    return is_p4_command(input, "edit") || any_line_ends_with(input.text, " - opened for edit");
}

bool is_p4_delete_block(std::string_view text) { return is_p4_delete_block(read_vcs_block_input(text)); }

bool is_p4_delete_block(const VcsBlockInput& input) {
    return is_p4_command(input, "delete") || any_line_ends_with(input.text, " - deleted for delete");
}

bool is_p4_revert_block(std::string_view text) { return is_p4_revert_block(read_vcs_block_input(text)); }

bool is_p4_revert_block(const VcsBlockInput& input) {
    return is_p4_command(input, "revert") || any_line_ends_with(input.text, " - reverted");
}

bool is_p4_move_block(std::string_view text) { return is_p4_move_block(read_vcs_block_input(text)); }

bool is_p4_move_block(const VcsBlockInput& input) {
    return is_p4_command(input, "move") || any_trimmed_line(input.text, [](std::string_view line) {
               // Searched within the line, not at its end, because the source path follows the
               // phrase: "//depot/b.c#1 - moved from //depot/a.c#2".
               return contains_ignoring_ascii_case(line, " - moved from ");
           });
}

bool is_p4_sync_block(std::string_view text) { return is_p4_sync_block(read_vcs_block_input(text)); }

bool is_p4_sync_block(const VcsBlockInput& input) {
    return is_p4_command(input, "sync") || contains_ignoring_ascii_case(input.text, "sync completed") ||
           any_trimmed_line(input.text, [](std::string_view line) {
               // These must close the line, so "//depot/a.c#1 - added for add" does not match here
               // and is left to the add test.
               return ends_with_any(line, {" - updated", " - added", " - deleted"});
           });
}

bool is_p4_shelve_block(std::string_view text) { return is_p4_shelve_block(read_vcs_block_input(text)); }

bool is_p4_shelve_block(const VcsBlockInput& input) {
    return is_p4_command(input, "shelve") || contains_ignoring_ascii_case(input.text, "shelve change");
}

bool is_p4_opened_block(std::string_view text) { return is_p4_opened_block(read_vcs_block_input(text)); }

bool is_p4_opened_block(const VcsBlockInput& input) {
    return is_p4_command(input, "opened") || any_trimmed_line(input.text, is_opened_line);
}

bool is_p4_files_block(std::string_view text) { return is_p4_files_block(read_vcs_block_input(text)); }

bool is_p4_files_block(const VcsBlockInput& input) {
    // Wider than the opened test: "//depot/a.c#3 - edit default change (text)" passes both, so a
    // caller who wants the narrower answer must ask that one first.
    return is_p4_command(input, "files") || any_trimmed_line(input.text, [](std::string_view line) {
               return is_depot_line(line) && contains(line, "#") && contains(line, " - ");
           });
}

bool is_p4_fstat_block(std::string_view text) { return is_p4_fstat_block(read_vcs_block_input(text)); }

bool is_p4_fstat_block(const VcsBlockInput& input) {
    // The prefix has no blank at its end, since trimming would remove it from a line with no value
    // and the match would fail.
    return is_p4_command(input, "fstat") ||
           any_trimmed_line(input.text, [](std::string_view line) { return line.starts_with("... depotFile"); });
}

bool is_p4_info_block(std::string_view text) { return is_p4_info_block(read_vcs_block_input(text)); }

bool is_p4_info_block(const VcsBlockInput& input) {
    // Trimming the start is enough, as a prefix test does not look at the line's end.
    return is_p4_command(input, "info") || any_start_trimmed_line(input.text, [](std::string_view line) {
               return starts_with_any(line, {"User name:", "Client name:", "Server address:"});
           });
}

bool is_p4_changes_block(std::string_view text) { return is_p4_changes_block(read_vcs_block_input(text)); }

bool is_p4_changes_block(const VcsBlockInput& input) {
    // All three parts must stand on the same line, as in "Change 12 on DATE by user@client"; parts
    // spread over several lines do not count.
    return is_p4_command(input, "changes") || any_trimmed_line(input.text, [](std::string_view line) {
               return line.starts_with("Change ") && contains(line, " on ") && contains(line, " by ");
           });
}

bool is_p4_labels_block(std::string_view text) { return is_p4_labels_block(read_vcs_block_input(text)); }

bool is_p4_labels_block(const VcsBlockInput& input) {
    return is_p4_command(input, "labels") || any_trimmed_line(input.text, [](std::string_view line) {
               return line.starts_with("Label ") && contains(line, "by");
           });
}

bool is_p4_filelog_block(std::string_view text) { return is_p4_filelog_block(read_vcs_block_input(text)); }

bool is_p4_filelog_block(const VcsBlockInput& input) {
    // The "#" tells revision lines from the fields of fstat output, which open with "... " too:
    // "... #3 change 12 edit" passes, "... depotFile" does not.
    return is_p4_command(input, "filelog") || any_trimmed_line(input.text, [](std::string_view line) {
               return line.starts_with("... #") && contains(line, " change ");
           });
}

bool is_p4_resolve_block(std::string_view text) { return is_p4_resolve_block(read_vcs_block_input(text)); }

bool is_p4_resolve_block(const VcsBlockInput& input) {
    return is_p4_command(input, "resolve") || any_trimmed_line(input.text, is_resolve_line);
}

// This test does not use the echoed command, so the slice is built with that part empty instead of
// being read from the text.
bool is_p4_context_diff_block(std::string_view text) { return is_p4_context_diff_block(VcsBlockInput{text, {}}); }

bool is_p4_context_diff_block(const VcsBlockInput& input) {
    // The blank before "-dc" asks for an option of its own, as in "p4 diff -dc a.c"; failing that,
    // one asterisk rule line is enough.
    return contains_ignoring_ascii_case(input.text, " -dc") || any_trimmed_line(input.text, is_asterisk_rule);
}

}  // namespace zantibrel
