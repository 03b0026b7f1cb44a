// Perforce block tests and the AI-road compactors they route to.
#pragma once

#include <string>
#include <string_view>

#include "plugins/vcs/shared/block_support/vcs_block_input.hpp"

namespace zantibrel {

// Perforce block tests. Each comes in two forms: from the text alone, which
// reads the echoed command itself, and from a slice whose echoed command the
// caller has read once for all of its tests. A test says yes for an echoed
// p4 command with its subcommand, else when its scan finds what that
// command prints.

// Whether the echoed command is p4 with `subcommand`, byte for byte.
bool is_p4_command(std::string_view text, std::string_view subcommand);
bool is_p4_command(const VcsBlockInput& input, std::string_view subcommand);

bool is_p4_add_block(std::string_view text);
bool is_p4_add_block(const VcsBlockInput& input);

bool is_p4_copy_block(std::string_view text);
bool is_p4_copy_block(const VcsBlockInput& input);

bool is_p4_edit_block(std::string_view text);
bool is_p4_edit_block(const VcsBlockInput& input);

bool is_p4_delete_block(std::string_view text);
bool is_p4_delete_block(const VcsBlockInput& input);

bool is_p4_revert_block(std::string_view text);
bool is_p4_revert_block(const VcsBlockInput& input);

bool is_p4_move_block(std::string_view text);
bool is_p4_move_block(const VcsBlockInput& input);

bool is_p4_sync_block(std::string_view text);
bool is_p4_sync_block(const VcsBlockInput& input);

bool is_p4_shelve_block(std::string_view text);
bool is_p4_shelve_block(const VcsBlockInput& input);

bool is_p4_opened_block(std::string_view text);
bool is_p4_opened_block(const VcsBlockInput& input);

bool is_p4_files_block(std::string_view text);
bool is_p4_files_block(const VcsBlockInput& input);

bool is_p4_fstat_block(std::string_view text);
bool is_p4_fstat_block(const VcsBlockInput& input);

bool is_p4_info_block(std::string_view text);
bool is_p4_info_block(const VcsBlockInput& input);

bool is_p4_changes_block(std::string_view text);
bool is_p4_changes_block(const VcsBlockInput& input);

bool is_p4_labels_block(std::string_view text);
bool is_p4_labels_block(const VcsBlockInput& input);

bool is_p4_filelog_block(std::string_view text);
bool is_p4_filelog_block(const VcsBlockInput& input);

bool is_p4_resolve_block(std::string_view text);
bool is_p4_resolve_block(const VcsBlockInput& input);

// A context diff has no echoed form of its own: the scan alone decides.
bool is_p4_context_diff_block(std::string_view text);
bool is_p4_context_diff_block(const VcsBlockInput& input);

}  // namespace zantibrel

namespace zantibrel::vcs_p4 {

// The entries of the version-control plugin's AI road for p4 output. Each
// asks the block tests in a fixed order and hands the text to the compactor
// of the first that says yes; the last compactor takes everything else. The
// forms that take a read slice share its echoed command among all the tests.
// (The diff family's entry is `compact_p4_diff_for_ai`.)

// Query commands: fstat, where, info, dirs, users, workspaces, depot, context
// diffs, files, and the file actions that reach the query family.
std::string compact_p4_other_for_ai(std::string_view text);
std::string compact_p4_other_for_ai(const VcsBlockInput& input);

// Status commands: opened, sync, move, copy and integrate, edit, add, delete.
std::string compact_p4_status_for_ai(std::string_view text);
std::string compact_p4_status_for_ai(const VcsBlockInput& input);

// Log commands: labels, shelve, filelog, and change listings and
// descriptions for everything else.
std::string compact_p4_log_family_for_ai(std::string_view text);
std::string compact_p4_log_family_for_ai(const VcsBlockInput& input);

}  // namespace zantibrel::vcs_p4
