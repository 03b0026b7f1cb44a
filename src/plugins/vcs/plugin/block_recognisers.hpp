#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "plugins/vcs/plugin/block_recognisers_text.hpp"
#include "plugins/vcs/plugin/types.hpp"

namespace zantibrel {

// Predicates over the whole text of a slice that tell which tool and which
// command printed it. Each looks for phrases in the lowered view (an echoed
// command, or words only that command prints) and, failing those, for the
// line forms of that command in the text itself. None changes the text.

// Whether some line, trimmed, begins with one of the keys (letter case
// counts); true as soon as `n` lines did.
bool has_key_lines(std::string_view text, std::initializer_list<std::string_view> keys, std::size_t n);

// A trimmed line whose first word is a status code of one or two of
// ? A C D M R T U X and whose second word looks like a path.
bool is_status_code_path_line(std::string_view trimmed_line);

// Whether the text has a non-blank line and every one of them, trimmed, is a
// status-code line or a path.
bool is_path_list_output(std::string_view text);

bool looks_like_git_status(const VcsText& text);
bool looks_like_git_status_long(const VcsText& text);
bool looks_like_git_diff(const VcsText& text);
bool looks_like_git_show(const VcsText& text);
bool looks_like_git_commit_list(const VcsText& text);

bool looks_like_svn_status(const VcsText& text);
bool looks_like_svn_diff(const VcsText& text);
bool looks_like_svn_log(const VcsText& text);
bool looks_like_svn_info(const VcsText& text);
bool looks_like_svn_list(const VcsText& text);
bool looks_like_svn_prop(const VcsText& text);
bool looks_like_svn_blame(const VcsText& text);

bool looks_like_hg_status(const VcsText& text);
bool looks_like_hg_diff(const VcsText& text);
bool looks_like_hg_log(const VcsText& text);

bool looks_like_p4_opened(const VcsText& text);
bool looks_like_p4_changes(const VcsText& text);
bool looks_like_p4_describe(const VcsText& text);
bool looks_like_p4_labels(const VcsText& text);
bool looks_like_p4_fstat(const VcsText& text);
bool looks_like_p4_where(const VcsText& text);
bool looks_like_p4_info(const VcsText& text);
bool looks_like_p4_dirs(const VcsText& text);

bool looks_like_cvs_status(const VcsText& text);
bool looks_like_cvs_diff(const VcsText& text);
bool looks_like_cvs_log(const VcsText& text);

bool looks_like_bzr_status(const VcsText& text);
bool looks_like_bzr_diff(const VcsText& text);
bool looks_like_bzr_log(const VcsText& text);

bool looks_like_fossil_status(const VcsText& text);
bool looks_like_fossil_diff(const VcsText& text);
bool looks_like_fossil_timeline(const VcsText& text);

// False whatever the text holds when its echoed command is a darcs log or
// changes command. The second form takes the echoed command its caller has
// read from the text already.
bool looks_like_darcs_whatsnew(const VcsText& text);
bool looks_like_darcs_whatsnew(const VcsText& text, const std::optional<VcsCommandLine>& echoed);
bool looks_like_darcs_diff(const VcsText& text);
bool looks_like_darcs_changes(const VcsText& text);

}  // namespace zantibrel
