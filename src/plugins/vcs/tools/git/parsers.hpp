// One shared instance of each git command parser.
#pragma once

#include "plugins/vcs/tools/git/parser_blame.hpp"
#include "plugins/vcs/tools/git/parser_checkout_reset_branch.hpp"
#include "plugins/vcs/tools/git/parser_diff.hpp"
#include "plugins/vcs/tools/git/parser_fetch_remote_submodule_clean.hpp"
#include "plugins/vcs/tools/git/parser_history_edits.hpp"
#include "plugins/vcs/tools/git/parser_log.hpp"
#include "plugins/vcs/tools/git/parser_rm_tag_pull_push.hpp"
#include "plugins/vcs/tools/git/parser_show.hpp"
#include "plugins/vcs/tools/git/parser_status_stash.hpp"

namespace zantibrel::vcs_git {

// One instance of each git command parser: they hold no state, so every
// caller and thread shares these.
inline const GitLogParser kGitLogParser{};
// Each parse builds its own walk, so the pending commit and collected lines live on the call's
// stack and const sharing holds.
inline const GitShowParser kGitShowParser{};
inline const GitDiffParser kGitDiffParser{};
inline const GitBlameParser kGitBlameParser{};
// The set of seen paths is local to one parse: "rm 'a'" then "deleted: a" gives one "D a" within a
// text, while a later text naming a starts afresh.
inline const GitRmParser kGitRmParser{};
// Tag, pull and push all forward to parse_git_report_lines, so a change there reaches all three.
inline const GitTagParser kGitTagParser{};
inline const GitPullParser kGitPullParser{};
inline const GitPushParser kGitPushParser{};
// The stash parser also calls this instance on lines it does not claim, so a change to status
// entries shows in stash output too.
inline const GitStatusParser kGitStatusParser{};
inline const GitStashParser kGitStashParser{};
// Being inline makes this one object program-wide; plain const would give each including source
// file its own copy.
inline const GitCheckoutParser kGitCheckoutParser{};
inline const GitSwitchParser kGitSwitchParser{};
inline const GitRestoreParser kGitRestoreParser{};
inline const GitResetParser kGitResetParser{};
inline const GitBranchParser kGitBranchParser{};
inline const GitMergeParser kGitMergeParser{};
inline const GitRebaseParser kGitRebaseParser{};
inline const GitRevertParser kGitRevertParser{};
inline const GitCherryPickParser kGitCherryPickParser{};
inline const GitBisectParser kGitBisectParser{};
inline const GitFetchParser kGitFetchParser{};
inline const GitRemoteParser kGitRemoteParser{};
inline const GitSubmoduleParser kGitSubmoduleParser{};
inline const GitCleanParser kGitCleanParser{};

}  // namespace zantibrel::vcs_git
