// The AI roads' routers: tables of tool and echoed command to the compactor or parser that knows it.
#include "plugins/vcs/plugin/ai_routers.hpp"

#include <initializer_list>
#include <span>
#include <string_view>

#include "plugins/vcs/tools/bzr/bzr_ai_compactors.hpp"
#include "plugins/vcs/tools/bzr/parser_commands.hpp"
#include "plugins/vcs/tools/cvs/block_compactor.hpp"
#include "plugins/vcs/tools/cvs/cvs_ai_compactors.hpp"
#include "plugins/vcs/tools/cvs/parser_commands.hpp"
#include "plugins/vcs/tools/darcs/darcs_ai_compactors.hpp"
#include "plugins/vcs/tools/darcs/parser.hpp"
#include "plugins/vcs/tools/fossil/fossil_ai_compactors.hpp"
#include "plugins/vcs/tools/fossil/parser.hpp"
#include "plugins/vcs/tools/git/git_ai_compactors.hpp"
#include "plugins/vcs/tools/git/parsers.hpp"
#include "plugins/vcs/tools/git/process_parser.hpp"
#include "plugins/vcs/tools/hg/hg_ai_compactors.hpp"
#include "plugins/vcs/tools/hg/parser_history.hpp"
#include "plugins/vcs/tools/hg/parser_naming.hpp"
#include "plugins/vcs/tools/hg/parser_other.hpp"
#include "plugins/vcs/tools/hg/parser_working_copy.hpp"
#include "plugins/vcs/tools/p4/p4_ai_compactors.hpp"
#include "plugins/vcs/tools/p4/diff_compactor.hpp"
#include "plugins/vcs/plugin/block_recognisers_command.hpp"
#include "plugins/vcs/plugin/size_and_revision_notes.hpp"
#include "plugins/vcs/shared/block_support/quoted_texts.hpp"
#include "plugins/vcs/tools/svn/svn_ai_compactors.hpp"
#include "plugins/vcs/tools/svn/parsers.hpp"

namespace zantibrel {
namespace {

using RouteAction = std::string (*)(const VcsBlockInput& input);
using ProcessParser = std::string (*)(const VcsCommandParser& parser, std::string_view text);

// A command parser run through its tool's process_parser.
template <const auto& Parser, ProcessParser Process>
std::string parsed(const VcsBlockInput& input) {
    // The parser gets the text alone, so what the block knows of its echoed line does not reach
    // it. Parser and Process are template arguments because a row holds a bare function pointer,
    // which has no room to carry them at run time.
    return Process(Parser, input.text);
}

// An entry that reads the text alone.
template <std::string (*Compact)(std::string_view)>
std::string on_text(const VcsBlockInput& input) {
    // The wrapper exists to fit a compactor that takes a string_view into the RouteAction
    // signature; the block's echoed line is dropped here.
    return Compact(input.text);
}

// Copies the slice, so the caller gets a string that owns its text, as it does from the
// compactors.
std::string unchanged(const VcsBlockInput& input) { return std::string(input.text); }

// One row of a router: the echoed command it takes (tool and subcommand
// byte for byte, and for git optionally the first argument), or, with no
// tool, the kind's default. Rows are tried in order; a kind's default ends
// its rows.
struct RouteRow {
    // Tested before anything else in the row. It can differ from the program's name: the "repo"
    // and "gerrit" checkout rows are both of kind Git.
    VcsKind kind;
    // Empty marks the row as its kind's default; the subcommand and first argument of such a row
    // are then never looked at.
    std::string_view tool;
    std::string_view subcommand;
    // Empty accepts whatever arguments the command has. A row that fills it must stand above the
    // row of the same command that leaves it empty, or it is never reached.
    std::string_view first_arg;
    // Must not be null: route calls it without a test.
    RouteAction action;
};

// Tests the command alone; the caller has already matched the row's kind. A default row holds for
// every command, which is why a kind's rows below its default could never run.
bool takes(const RouteRow& row, const std::optional<VcsCommandLine>& echoed) {
    // Comes first so that a default row also holds when no command was echoed, as with the routers
    // that pass std::nullopt.
    if (row.tool.empty()) return true;
    if (!is_vcs_command(echoed, row.tool, row.subcommand)) return false;
    // The argument test is not given the tool's name, so it relies on the tool test above. For
    // "git rebase main" the "-i" and "--interactive" rows fail here, and the plain rebase row then
    // holds through its empty first_arg.
    return row.first_arg.empty() || is_vcs_command_with_arg(echoed, row.subcommand, row.first_arg);
}

// Tries the tables in order. A command matches at most one row of a tool,
// so a table of commands two routers share may come before either's own.
std::string route(std::initializer_list<std::span<const RouteRow>> tables, VcsKind kind,
                  const std::optional<VcsCommandLine>& echoed, const VcsBlockInput& input) {
    // An earlier table wins as a whole: a default row for some kind in the first table would hide
    // that kind's rows in the next one. The shared table of state-changing commands therefore has
    // no defaults.
    for (const std::span<const RouteRow> rows : tables) {
        for (const RouteRow& row : rows) {
            // The first row that holds decides, and its result is final: even an empty string is
            // returned as it is, with no later row tried.
            if (row.kind == kind && takes(row, echoed)) return row.action(input);
        }
    }
    // Reached when no row holds, such as a p4 annotate listing or an unknown tool on the diff,
    // other or status router. The slice then passes through as written.
    return unchanged(input);
}

// Short names for the kinds, so that each table row fits on one line.
constexpr VcsKind kGit = VcsKind::Git;
constexpr VcsKind kSvn = VcsKind::Svn;
constexpr VcsKind kHg = VcsKind::Hg;
constexpr VcsKind kP4 = VcsKind::P4;
constexpr VcsKind kCvs = VcsKind::Cvs;
constexpr VcsKind kBzr = VcsKind::Bzr;
constexpr VcsKind kFossil = VcsKind::Fossil;
constexpr VcsKind kDarcs = VcsKind::Darcs;
// Has a row in the log table alone, where the generic compactor takes it; the other routers give
// an unknown tool's slice back unchanged.
constexpr VcsKind kUnknown = VcsKind::Unknown;

// Each of these templates ties a parser to its own tool's process_parser, so a row names just the
// parser. The parser is bound by reference as a template argument, so it must be an object with
// static storage duration.
template <const auto& Parser>
constexpr RouteAction git = parsed<Parser, vcs_git::process_parser>;
template <const auto& Parser>
constexpr RouteAction hg = parsed<Parser, vcs_hg::process_parser>;
template <const auto& Parser>
constexpr RouteAction svn = parsed<Parser, vcs_svn::process_parser>;
template <const auto& Parser>
constexpr RouteAction cvs = parsed<Parser, vcs_cvs::process_parser>;
template <const auto& Parser>
constexpr RouteAction bzr = parsed<Parser, vcs_bzr::process_parser>;
template <const auto& Parser>
constexpr RouteAction fossil = parsed<Parser, vcs_fossil::process_parser>;
template <const auto& Parser>
constexpr RouteAction darcs = parsed<Parser, vcs_darcs::process_parser>;

// The state-changing commands whose parser both the log and the status
// router run.
const RouteRow kStateChangeRows[] = {
    {kSvn, "svn", "switch", "", svn<vcs_svn::kSvnSwitchParser>},
    {kSvn, "svn", "relocate", "", svn<vcs_svn::kSvnRelocateParser>},
    {kHg, "hg", "clone", "", hg<vcs_hg::kHgCloneParser>},
    {kHg, "hg", "merge", "", hg<vcs_hg::kHgMergeParser>},
    {kHg, "hg", "rollback", "", hg<vcs_hg::kHgRollbackParser>},
    {kHg, "hg", "backout", "", hg<vcs_hg::kHgBackoutParser>},
    {kHg, "hg", "shelve", "", hg<vcs_hg::kHgShelveParser>},
    {kHg, "hg", "phase", "", hg<vcs_hg::kHgPhaseParser>},
    {kHg, "hg", "bookmarks", "", hg<vcs_hg::kHgBookmarksParser>},
    {kHg, "hg", "tag", "", hg<vcs_hg::kHgTagParser>},
};

// Tried after the shared state-change rows. Order matters within git's rows: both spellings of an
// interactive rebase stand above the plain rebase row, since arguments are matched as written. The
// stash row asks for "list", so "git stash pop" falls through to the git log compactor.
const RouteRow kLogRows[] = {
    {kGit, "git", "revert", "", git<vcs_git::kGitRevertParser>},
    {kGit, "git", "reset", "", git<vcs_git::kGitResetParser>},
    {kGit, "git", "stash", "list", git<vcs_git::kGitStashParser>},
    {kGit, "git", "bisect", "", git<vcs_git::kGitBisectParser>},
    {kGit, "git", "merge", "", git<vcs_git::kGitMergeParser>},
    {kGit, "git", "pull", "", git<vcs_git::kGitPullParser>},
    {kGit, "git", "push", "", git<vcs_git::kGitPushParser>},
    {kGit, "git", "submodule", "", git<vcs_git::kGitSubmoduleParser>},
    {kGit, "git", "cherry-pick", "", git<vcs_git::kGitCherryPickParser>},
    {kGit, "git", "rebase", "-i", vcs_git::compact_git_rebase_todo_list_for_ai},
    {kGit, "git", "rebase", "--interactive", vcs_git::compact_git_rebase_todo_list_for_ai},
    {kGit, "git", "rebase", "", git<vcs_git::kGitRebaseParser>},
    {kGit, "", "", "", vcs_git::compact_git_log_for_ai},
    {kSvn, "svn", "commit", "", vcs_svn::compact_svn_commit_for_ai},
    {kSvn, "svn", "merge", "", svn<vcs_svn::kSvnMergeParser>},
    {kSvn, "", "", "", vcs_svn::compact_svn_log_for_ai},
    {kHg, "hg", "pull", "", hg<vcs_hg::kHgPullParser>},
    {kHg, "hg", "push", "", hg<vcs_hg::kHgPushParser>},
    {kHg, "hg", "commit", "", hg<vcs_hg::kHgCommitParser>},
    {kHg, "hg", "branches", "", hg<vcs_hg::kHgBranchesParser>},
    {kHg, "", "", "", vcs_hg::compact_hg_log_family_for_ai},
    {kP4, "", "", "", vcs_p4::compact_p4_log_family_for_ai},
    {kCvs, "cvs", "commit", "", cvs<vcs_cvs::kCvsCommitParser>},
    {kCvs, "cvs", "tag", "", cvs<vcs_cvs::kCvsTagParser>},
    {kCvs, "", "", "", vcs_cvs::compact_cvs_log_family_for_ai},
    {kBzr, "bzr", "pull", "", bzr<vcs_bzr::kBzrPullParser>},
    {kBzr, "bzr", "push", "", bzr<vcs_bzr::kBzrPushParser>},
    {kBzr, "bzr", "merge", "", bzr<vcs_bzr::kBzrMergeParser>},
    {kBzr, "bzr", "branch", "", bzr<vcs_bzr::kBzrBranchParser>},
    {kBzr, "", "", "", vcs_bzr::compact_bzr_log_family_for_ai},
    {kFossil, "fossil", "timeline", "", fossil<vcs_fossil::kFossilTimelineParser>},
    {kFossil, "fossil", "undo", "", fossil<vcs_fossil::kFossilUndoParser>},
    {kFossil, "fossil", "stash", "", fossil<vcs_fossil::kFossilStashParser>},
    {kFossil, "fossil", "merge", "", fossil<vcs_fossil::kFossilMergeParser>},
    {kFossil, "fossil", "sync", "", fossil<vcs_fossil::kFossilSyncParser>},
    {kFossil, "", "", "", vcs_fossil::compact_fossil_log_family_for_ai},
    {kDarcs, "darcs", "record", "", darcs<vcs_darcs::kDarcsRecordParser>},
    {kDarcs, "darcs", "amend", "", darcs<vcs_darcs::kDarcsAmendParser>},
    {kDarcs, "darcs", "obliterate", "", darcs<vcs_darcs::kDarcsObliterateParser>},
    {kDarcs, "darcs", "whatsnew", "", darcs<vcs_darcs::kDarcsWhatsnewParser>},
    {kDarcs, "", "", "", vcs_darcs::compact_darcs_log_family_for_ai},
    {kUnknown, "", "", "", on_text<compact_generic_vcs_output>},
};

// Defaults only, because the diff router passes no echoed command. A row that names a command here
// would also need the router to take and hand on the command line.
const RouteRow kDiffRows[] = {
    {kGit, "", "", "", vcs_git::compact_git_diff_for_ai},
    {kSvn, "", "", "", vcs_svn::compact_svn_diff_for_ai},
    {kHg, "", "", "", vcs_hg::compact_hg_diff_for_ai},
    {kP4, "", "", "", vcs_p4::compact_p4_diff_for_ai},
    {kCvs, "", "", "", vcs_cvs::compact_cvs_diff_for_ai},
    {kBzr, "", "", "", vcs_bzr::compact_bzr_diff_for_ai},
    {kFossil, "", "", "", vcs_fossil::compact_fossil_diff_for_ai},
    {kDarcs, "", "", "", vcs_darcs::compact_darcs_diff_for_ai},
};

// This table is used without the shared state-change rows, so "hg tag" on this road goes to hg's
// default compactor and not to the tag parser. The git default is also what other_road calls
// directly for "git grep" and "git worktree".
const RouteRow kOtherRows[] = {
    {kGit, "git", "blame", "", vcs_git::compact_git_blame_for_ai},
    {kGit, "", "", "", vcs_git::compact_git_other_for_ai},
    {kSvn, "svn", "blame", "", vcs_svn::compact_svn_blame_for_ai},
    {kSvn, "svn", "list", "", vcs_svn::compact_svn_list_for_ai},
    {kSvn, "svn", "propget", "", vcs_svn::compact_svn_prop_for_ai},
    {kSvn, "svn", "proplist", "", vcs_svn::compact_svn_prop_for_ai},
    {kSvn, "svn", "info", "", vcs_svn::compact_svn_info_for_ai},
    {kSvn, "", "", "", vcs_svn::compact_svn_other_for_ai},
    {kHg, "hg", "copy", "", hg<vcs_hg::kHgCopyParser>},
    {kHg, "hg", "move", "", hg<vcs_hg::kHgMoveParser>},
    {kHg, "hg", "purge", "", hg<vcs_hg::kHgPurgeParser>},
    {kHg, "hg", "archive", "", hg<vcs_hg::kHgArchiveParser>},
    {kHg, "hg", "verify", "", hg<vcs_hg::kHgVerifyParser>},
    {kHg, "hg", "identify", "", hg<vcs_hg::kHgIdentifyParser>},
    {kHg, "hg", "paths", "", hg<vcs_hg::kHgPathsParser>},
    {kHg, "hg", "config", "", hg<vcs_hg::kHgConfigParser>},
    {kHg, "hg", "summarize", "", hg<vcs_hg::kHgSummarizeParser>},
    {kHg, "hg", "transplant", "", hg<vcs_hg::kHgTransplantParser>},
    {kHg, "", "", "", vcs_hg::compact_hg_other_for_ai},
    {kP4, "", "", "", vcs_p4::compact_p4_other_for_ai},
    {kCvs, "", "", "", vcs_cvs::compact_cvs_other_for_ai},
    {kBzr, "", "", "", vcs_bzr::compact_bzr_other_for_ai},
    {kFossil, "", "", "", vcs_fossil::compact_fossil_other_for_ai},
    {kDarcs, "", "", "", vcs_darcs::compact_darcs_other_for_ai},
};

// The tools whose listing has a compactor of its own, which squeezes the
// columns and keeps each source text as written; any other listing stays
// as written.
const RouteRow kAnnotateRows[] = {
    {kGit, "", "", "", vcs_git::compact_git_blame_for_ai},
    {kSvn, "", "", "", vcs_svn::compact_svn_blame_for_ai},
    {kCvs, "", "", "", on_text<vcs_cvs::compact_cvs_annotate_output>},
};

// Tried after the shared state-change rows, so "svn switch" is taken there and never falls to
// svn's default here. That default is itself a command parser, where the other tools' defaults are
// compactors. "repo checkout" and "gerrit checkout" share git's checkout compactor, but
// status_road still puts placeholders for their paths, as it spares those of "git checkout" alone.
const RouteRow kStatusRows[] = {
    {kGit, "git", "checkout", "", vcs_git::compact_git_checkout_for_ai},
    {kGit, "repo", "checkout", "", vcs_git::compact_git_checkout_for_ai},
    {kGit, "gerrit", "checkout", "", vcs_git::compact_git_checkout_for_ai},
    {kGit, "git", "restore", "", git<vcs_git::kGitRestoreParser>},
    {kGit, "git", "switch", "", git<vcs_git::kGitSwitchParser>},
    {kGit, "git", "clean", "", git<vcs_git::kGitCleanParser>},
    {kGit, "", "", "", vcs_git::compact_git_status_for_ai},
    {kSvn, "svn", "update", "", svn<vcs_svn::kSvnUpdateParser>},
    {kSvn, "svn", "lock", "", svn<vcs_svn::kSvnLockParser>},
    {kSvn, "svn", "unlock", "", svn<vcs_svn::kSvnUnlockParser>},
    {kSvn, "svn", "revert", "", svn<vcs_svn::kSvnRevertParser>},
    {kSvn, "svn", "cleanup", "", svn<vcs_svn::kSvnCleanupParser>},
    {kSvn, "svn", "resolve", "", svn<vcs_svn::kSvnResolveParser>},
    {kSvn, "svn", "export", "", svn<vcs_svn::kSvnExportParser>},
    {kSvn, "", "", "", svn<vcs_svn::kSvnStatusParser>},
    {kHg, "hg", "update", "", hg<vcs_hg::kHgUpdateParser>},
    {kHg, "", "", "", vcs_hg::compact_hg_status_for_ai},
    {kP4, "", "", "", vcs_p4::compact_p4_status_for_ai},
    {kCvs, "cvs", "update", "", cvs<vcs_cvs::kCvsUpdateParser>},
    {kCvs, "cvs", "edit", "", cvs<vcs_cvs::kCvsEditParser>},
    {kCvs, "", "", "", vcs_cvs::compact_cvs_status_for_ai},
    {kBzr, "bzr", "resolve", "", bzr<vcs_bzr::kBzrResolveParser>},
    {kBzr, "", "", "", vcs_bzr::compact_bzr_status_for_ai},
    {kFossil, "fossil", "changes", "", fossil<vcs_fossil::kFossilChangesParser>},
    {kFossil, "", "", "", vcs_fossil::compact_fossil_status_for_ai},
    {kDarcs, "darcs", "whatsnew", "", darcs<vcs_darcs::kDarcsWhatsnewParser>},
    {kDarcs, "", "", "", vcs_darcs::compact_darcs_status_for_ai},
};

}  // namespace

// Runs inside log_road's ScopedQuoteMarks. Messages marked by the compactors keep their marks in
// the result, because log_road needs them to hold the messages aside during its own passes; finish
// takes them out.
std::string route_vcs_log_command(VcsKind kind, const std::optional<VcsCommandLine>& echoed,
                                  const VcsBlockInput& input) {
    // The two tables share no command of a tool, so their order changes no result today. "hg
    // merge" is found in the first; "svn merge" is not there and is found in the second.
    std::string result = route({kStateChangeRows, kLogRows}, kind, echoed, input);
    // Only hg's log-family output gets the size pass here as well, whichever
    // of its parsers wrote it; the messages they quote stay as written.
    if (kind == VcsKind::Hg) return outside_quoted_texts(std::move(result), compact_generic_vcs_output);
    // The other tools' text leaves without the size pass at this point; log_road runs it over the
    // framing of every tool's result afterwards.
    return result;
}

std::string route_vcs_diff_command(VcsKind kind, const VcsBlockInput& input) {
    // With no command to test, the tool's kind alone picks the row. An unknown kind has none and
    // gets its slice back as a copy.
    return route({kDiffRows}, kind, std::nullopt, input);
}

std::string route_vcs_other_command(VcsKind kind, const std::optional<VcsCommandLine>& echoed,
                                    const VcsBlockInput& input) {
    // A command without a row of its own, or a slice without an echoed command, goes to the tool's
    // default compactor.
    return route({kOtherRows}, kind, echoed, input);
}

std::string route_vcs_annotate_listing(VcsKind kind, const VcsBlockInput& input) {
    // The command is left out on purpose of the lookup: a listing may be told by its line shapes
    // under some other echoed command, and must still reach its tool's listing compactor. Hg, p4,
    // bzr, fossil and darcs have no row, so their listings come back whole.
    return route({kAnnotateRows}, kind, std::nullopt, input);
}

std::string route_vcs_status_command(VcsKind kind, const std::optional<VcsCommandLine>& echoed,
                                     const VcsBlockInput& input) {
    // "hg merge" gets the same parser here as on the log road. "svn merge" has a row in the log
    // table alone, so on this road it ends at svn's default, the status parser.
    return route({kStateChangeRows, kStatusRows}, kind, echoed, input);
}

}  // namespace zantibrel
