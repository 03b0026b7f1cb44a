// Perforce block tests and the AI-road compactors they route to.
#include "plugins/vcs/tools/p4/p4_ai_compactors.hpp"

#include <algorithm>
#include <span>

#include "base/utils/text_search.hpp"
#include "plugins/vcs/shared/block_support/block_line_scan.hpp"
#include "plugins/vcs/tools/p4/change_compactors.hpp"
#include "plugins/vcs/tools/p4/parser_compactors.hpp"
#include "plugins/vcs/tools/p4/query_compactors.hpp"
#include "plugins/vcs/tools/p4/status_compactors.hpp"

namespace zantibrel {

namespace {

// Whether some trimmed line ends with `phrase`: the per-file lines of the
// file-action commands read "//depot/a.c#3 - opened for edit".
bool any_line_ends_with(std::string_view text, std::string_view phrase) {
    // The phrase must close the line, so text after it defeats the match: "//depot/a.c#3 - opened
    // for edit" counts, the same line with a trailing remark does not. Case matters too.
    return any_trimmed_line(text, [&](std::string_view line) { return line.ends_with(phrase); });
}

// Two slashes are the whole test, so a client path such as "//ws/a.c" passes as well as a depot
// path.
bool is_depot_line(std::string_view trimmed) { return trimmed.starts_with("//"); }

// "//depot/a.c#3 - edit default change (text)", also in the "... " form of
// tagged output.
bool is_opened_line(std::string_view trimmed) {
    // Drops the four bytes of "... " so that both forms meet the same path check below.
    const std::string_view rest = trimmed.starts_with("... ") ? trimmed.substr(4) : trimmed;
    // The blanks around each action keep this apart from the file-action commands: "//depot/a.c#3
    // - edit default change (text)" holds " edit ", while "//depot/a.c#3 - opened for edit" ends
    // right after the word and fails here.
    return is_depot_line(rest) && contains(rest, "#") && contains_any(rest, {" edit ", " add ", " delete "});
}

bool is_resolve_line(std::string_view trimmed) {
    // The phrase may stand anywhere in the line, but the first word must be a path, so prose that
    // quotes " - resolved using " is not counted.
    return contains_any(trimmed, {" - resolved using ", " - skipped "}) && is_depot_line(text_before_space(trimmed));
}

// The separator line between the hunks of a context diff.
bool is_asterisk_rule(std::string_view trimmed) {
    // The length check comes first because all_of is true for an empty range: without it a blank
    // line would pass. Hunk headers such as "*** 1,5 ****" fail on their digits and blanks.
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
    // The echo is tried first, and the lines are scanned only when it does not match. The other
    // two-part tests below keep this order.
    return is_p4_command(input, "add") || any_line_ends_with(input.text, " - added for add");
}

bool is_p4_copy_block(std::string_view text) { return is_p4_copy_block(read_vcs_block_input(text)); }

bool is_p4_copy_block(const VcsBlockInput& input) {
    return is_p4_command(input, "copy") || any_trimmed_line(input.text, [](std::string_view line) {
               // An arrow alone is not enough: the line must also open with a path.
               // `claims_integrate` relies on this scan too, so a change here also moves integrate
               // output.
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
               // Unlike the edit, add, delete and revert phrases, this one is matched in any case
               // and inside the line, since the source path follows it.
               return contains_ignoring_ascii_case(line, " - moved from ");
           });
}

bool is_p4_sync_block(std::string_view text) { return is_p4_sync_block(read_vcs_block_input(text)); }

bool is_p4_sync_block(const VcsBlockInput& input) {
    return is_p4_command(input, "sync") || contains_ignoring_ascii_case(input.text, "sync completed") ||
           any_trimmed_line(input.text, [](std::string_view line) {
               // The line has to end in the bare word. "//depot/a.c#3 - updated" counts, while " -
               // added for add" and " - deleted for delete" end differently and stay with the add
               // and delete tests.
               return ends_with_any(line, {" - updated", " - added", " - deleted"});
           });
}

bool is_p4_shelve_block(std::string_view text) { return is_p4_shelve_block(read_vcs_block_input(text)); }

bool is_p4_shelve_block(const VcsBlockInput& input) {
    // The phrase is searched in the whole text rather than line by line, in any case.
    return is_p4_command(input, "shelve") || contains_ignoring_ascii_case(input.text, "shelve change");
}

bool is_p4_opened_block(std::string_view text) { return is_p4_opened_block(read_vcs_block_input(text)); }

bool is_p4_opened_block(const VcsBlockInput& input) {
    return is_p4_command(input, "opened") || any_trimmed_line(input.text, is_opened_line);
}

bool is_p4_files_block(std::string_view text) { return is_p4_files_block(read_vcs_block_input(text)); }

bool is_p4_files_block(const VcsBlockInput& input) {
    return is_p4_command(input, "files") || any_trimmed_line(input.text, [](std::string_view line) {
               // This form is broad: "//depot/a.c#3 - opened for edit" and "//depot/a.c#3 -
               // reverted" both satisfy it. A router that asks this test therefore has to place it
               // with care among the file-action rows.
               return is_depot_line(line) && contains(line, "#") && contains(line, " - ");
           });
}

bool is_p4_fstat_block(std::string_view text) { return is_p4_fstat_block(read_vcs_block_input(text)); }

bool is_p4_fstat_block(const VcsBlockInput& input) {
    return is_p4_command(input, "fstat") ||
           any_trimmed_line(input.text, [](std::string_view line) { return line.starts_with("... depotFile"); });
}

bool is_p4_info_block(std::string_view text) { return is_p4_info_block(read_vcs_block_input(text)); }

bool is_p4_info_block(const VcsBlockInput& input) {
    return is_p4_command(input, "info") || any_start_trimmed_line(input.text, [](std::string_view line) {
               // One of these keys is enough here, and the line may be indented.
               return starts_with_any(line, {"User name:", "Client name:", "Server address:"});
           });
}

bool is_p4_changes_block(std::string_view text) { return is_p4_changes_block(read_vcs_block_input(text)); }

bool is_p4_changes_block(const VcsBlockInput& input) {
    return is_p4_command(input, "changes") || any_trimmed_line(input.text, [](std::string_view line) {
               // All three parts are needed: "Change 42 on 2024/01/15 by ann@ws" counts, the
               // confirmation "Change 42 submitted." does not.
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
    return is_p4_command(input, "filelog") || any_trimmed_line(input.text, [](std::string_view line) {
               // A revision line such as "... #3 change 42 edit" matches. `is_opened_line` rejects
               // the same line, because it wants "//" right after the dots.
               return line.starts_with("... #") && contains(line, " change ");
           });
}

bool is_p4_resolve_block(std::string_view text) { return is_p4_resolve_block(read_vcs_block_input(text)); }

bool is_p4_resolve_block(const VcsBlockInput& input) {
    return is_p4_command(input, "resolve") || any_trimmed_line(input.text, is_resolve_line);
}

// The second member is left empty because this test looks at the text alone, which spares reading
// the echoed command.
bool is_p4_context_diff_block(std::string_view text) { return is_p4_context_diff_block(VcsBlockInput{text, {}}); }

bool is_p4_context_diff_block(const VcsBlockInput& input) {
    // The flag is looked for across the whole text, so an echoed "p4 diff -dc" decides without a
    // separator line.
    return contains_ignoring_ascii_case(input.text, " -dc") || any_trimmed_line(input.text, is_asterisk_rule);
}

}  // namespace zantibrel

namespace zantibrel::vcs_p4 {

namespace {

// One row of a router: the compactor for the slices its test claims.
struct RouterRow {
    // Plain function pointers let lambdas without captures and named functions share a row, and
    // let the tables be constexpr.
    bool (*claims)(const VcsBlockInput& input);
    std::string (*compact)(std::string_view text);
};

// The compactor of the first row that claims the slice, else `otherwise`.
std::string route(const VcsBlockInput& input, std::span<const RouterRow> rows,
                  std::string (*otherwise)(std::string_view text)) {
    for (const RouterRow& row : rows) {
        // Later rows are not asked once one claims the slice, so row order settles every overlap
        // between tests.
        if (row.claims(input)) return row.compact(input.text);
    }
    return otherwise(input.text);
}

bool claims_integrate(const VcsBlockInput& input) {
    // Integrate has no line scan of its own: without its echo, output is claimed here through the
    // arrow lines of the copy test.
    return is_p4_copy_block(input) || is_p4_command(input, "integrate");
}

bool claims_file_actions(const VcsBlockInput& input) {
    // One matching line is enough, and the three tests may be reordered freely since they lead to
    // the same compactor.
    return is_p4_edit_block(input) || is_p4_add_block(input) || is_p4_delete_block(input);
}

// Order matters because the scans run whatever command was echoed. "//depot/a.c#3 - reverted" is
// claimed by the files row before the revert row is asked, even under an echoed "p4 revert";
// "//depot/a.c - reverted", having no "#", gets past it to the revert row. The where, dirs, users,
// workspaces and depot rows go by the echo alone, so such output without one falls to later rows
// or the fallback.
constexpr RouterRow kOtherRows[] = {
    {[](const VcsBlockInput& in) { return is_p4_fstat_block(in); }, compact_p4_fstat},
    {[](const VcsBlockInput& in) { return is_p4_command(in, "where"); }, compact_p4_where},
    {[](const VcsBlockInput& in) { return is_p4_info_block(in); }, compact_p4_info},
    {[](const VcsBlockInput& in) { return is_p4_command(in, "dirs"); }, compact_p4_dirs},
    {[](const VcsBlockInput& in) { return is_p4_command(in, "users"); }, compact_p4_users},
    {[](const VcsBlockInput& in) { return is_p4_command(in, "workspaces"); }, compact_p4_workspaces},
    {[](const VcsBlockInput& in) { return is_p4_command(in, "depot"); }, compact_p4_depot},
    {[](const VcsBlockInput& in) { return is_p4_context_diff_block(in); }, compact_p4_context_diff},
    {[](const VcsBlockInput& in) { return is_p4_files_block(in); }, compact_p4_files},
    {[](const VcsBlockInput& in) { return is_p4_move_block(in); }, compact_p4_move_cmd},
    {claims_integrate, compact_p4_integrate},
    {[](const VcsBlockInput& in) { return is_p4_sync_block(in); }, compact_p4_sync},
    {[](const VcsBlockInput& in) { return is_p4_resolve_block(in); }, compact_p4_resolve},
    {[](const VcsBlockInput& in) { return is_p4_revert_block(in); }, compact_p4_revert},
    {claims_file_actions, compact_p4_file_actions},
};

// With no files row here, "//depot/a.c#3 - opened for edit" passes the opened, sync, move and
// integrate rows unclaimed and reaches the file actions. A files row placed above them would take
// it.
constexpr RouterRow kStatusRows[] = {
    {[](const VcsBlockInput& in) { return is_p4_opened_block(in); }, compact_p4_opened},
    {[](const VcsBlockInput& in) { return is_p4_sync_block(in); }, compact_p4_sync},
    {[](const VcsBlockInput& in) { return is_p4_move_block(in); }, compact_p4_move_cmd},
    {claims_integrate, compact_p4_integrate},
    {claims_file_actions, compact_p4_file_actions},
};

// No row asks `is_p4_changes_block`, since the fallback is already the changes compactor: "Change
// 42 on 2024/01/15 by ann@ws" matches none of these and arrives there.
constexpr RouterRow kLogRows[] = {
    {[](const VcsBlockInput& in) { return is_p4_labels_block(in); }, compact_p4_labels},
    {[](const VcsBlockInput& in) { return is_p4_shelve_block(in); }, compact_p4_shelve},
    {[](const VcsBlockInput& in) { return is_p4_filelog_block(in); }, compact_p4_filelog},
};

}  // namespace

std::string compact_p4_other_for_ai(std::string_view text) {
    return compact_p4_other_for_ai(read_vcs_block_input(text));
}

std::string compact_p4_other_for_ai(const VcsBlockInput& input) {
    // The fallback is the one the status router uses, so output neither table claims is compacted
    // alike on both roads.
    return route(input, kOtherRows, compact_p4_status_lines);
}

std::string compact_p4_status_for_ai(std::string_view text) {
    return compact_p4_status_for_ai(read_vcs_block_input(text));
}

std::string compact_p4_status_for_ai(const VcsBlockInput& input) {
    return route(input, kStatusRows, compact_p4_status_lines);
}

std::string compact_p4_log_family_for_ai(std::string_view text) {
    return compact_p4_log_family_for_ai(read_vcs_block_input(text));
}

std::string compact_p4_log_family_for_ai(const VcsBlockInput& input) {
    return route(input, kLogRows, compact_p4_changes);
}

}  // namespace zantibrel::vcs_p4
