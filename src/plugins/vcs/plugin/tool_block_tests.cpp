// The block tests of each known tool over one slice: its recognisers and its subcommands.
#include "plugins/vcs/plugin/tool_block_tests.hpp"

#include <algorithm>

#include "plugins/vcs/shared/block_support/echoed_block_words.hpp"
#include "plugins/vcs/tools/hg/hg_ai_compactors.hpp"
#include "plugins/vcs/tools/p4/p4_ai_compactors.hpp"
#include "plugins/vcs/plugin/block_recognisers.hpp"
#include "plugins/vcs/plugin/block_recognisers_command.hpp"
#include "plugins/vcs/plugin/record_openings.hpp"
#include "plugins/vcs/tools/svn/svn_ai_compactors.hpp"

namespace zantibrel {

// A tool that vcs_kind_name gives no name matches no subcommand, so the tests are then left with
// what the text itself shows.
bool ToolBlockTests::echoed(std::string_view subcommand) const {
    const auto name = vcs_kind_name(tool_);
    return name && is_vcs_command(echoed_, *name, subcommand);
}

// Stops at the first subcommand that matches; an empty list gives false.
bool ToolBlockTests::echoed_in(std::initializer_list<std::string_view> subcommands) const {
    return std::any_of(subcommands.begin(), subcommands.end(), [&](std::string_view s) { return echoed(s); });
}

bool ToolBlockTests::status() const {
    const VcsBlockInput& in = block_input_;
    switch (tool_) {
        case VcsKind::Git:
            // The command alone decides here: an echoed "git clean" is a status block whatever its
            // text looks like.
            if (echoed("clean")) return true;
            // Must come before the recognisers, since output of these two that looks like a status
            // would otherwise be taken as one; log() claims both subcommands instead.
            if (echoed_in({"rebase", "bisect"})) return false;
            return looks_like_git_status(text_) || looks_like_git_status_long(text_);
        case VcsKind::Svn:
            return is_svn_status_block(in);
        case VcsKind::Hg:
            return is_hg_status_block(in);
        case VcsKind::P4:
            // An echoed sync settles it without reading the block. The opened-files test runs only
            // when the echoed command is not one of the three diff commands.
            return echoed("sync") || (!echoed_in({"diff", "describe", "diff2"}) && is_p4_opened_block(in));
        case VcsKind::Cvs:
        case VcsKind::Bzr:
        case VcsKind::Fossil:
        case VcsKind::Darcs:
            // The name is dereferenced unchecked, so a kind added to this group must have one in
            // vcs_kind_name.
            return is_echoed_block(in, *vcs_kind_name(tool_), EchoedBlock::Status);
        case VcsKind::Unknown:
            return false;
    }
    return false;
}

bool ToolBlockTests::diff() const {
    switch (tool_) {
        case VcsKind::Git:
            // Text that passes as both a diff and a show is left to show() and log(), so for git
            // diff() and show() are never both true.
            return looks_like_git_diff(text_) && !show();
        case VcsKind::Svn:
            return looks_like_svn_diff(text_);
        case VcsKind::Hg:
            return looks_like_hg_diff(text_);
        case VcsKind::P4:
            return looks_like_p4_describe(text_);
        case VcsKind::Cvs:
            return looks_like_cvs_diff(text_);
        case VcsKind::Bzr:
            return looks_like_bzr_diff(text_);
        case VcsKind::Fossil:
            return looks_like_fossil_diff(text_);
        case VcsKind::Darcs:
            return looks_like_darcs_diff(text_);
        case VcsKind::Unknown:
            return false;
    }
    return false;
}

// The first call stores its answer in show_, and later calls, also those from diff() and log(),
// reuse it. The text must therefore not change during the object's life. For a tool other than
// git, false is stored without scanning the text.
bool ToolBlockTests::show() const {
    if (!show_) show_ = tool_ == VcsKind::Git && looks_like_git_show(text_);
    return *show_;
}

// The answers are not exclusive: an echoed "git merge" whose text looks like a status makes both
// status() and log() true, so the order in which a caller asks matters.
bool ToolBlockTests::log() const {
    const VcsBlockInput& in = block_input_;
    // Output printed without its command, or a later paragraph of it, that
    // opens with one of the tool's own records is a block of that tool's
    // history or annotation: it is copied as it is.
    if (tool_ != VcsKind::Unknown && vcs_kind_of_opening_record(text_.text()) == tool_) return true;
    switch (tool_) {
        case VcsKind::Git:
            // The echoed subcommand is tried first and the text is scanned only if none matches. A
            // git show block counts as log too.
            return echoed_in({"pull", "push", "fetch", "submodule", "bisect", "tag", "cherry-pick", "revert", "reset",
                              "merge", "stash", "log", "rebase"}) ||
                   looks_like_git_commit_list(text_) || show();
        case VcsKind::Svn:
            return is_svn_log_block(in);
        case VcsKind::Hg:
            return echoed_in({"clone", "pull", "push", "commit", "branches"}) || is_hg_log_block(in) ||
                   is_hg_heads_block(in) || is_hg_outgoing_block(in) || is_hg_incoming_block(in) ||
                   is_hg_parents_block(in);
        case VcsKind::P4:
            return is_p4_changes_block(in) || is_p4_labels_block(in);
        case VcsKind::Cvs:
        case VcsKind::Bzr:
        case VcsKind::Fossil:
        case VcsKind::Darcs:
            return is_echoed_block(in, *vcs_kind_name(tool_), EchoedBlock::Log);
        case VcsKind::Unknown:
            return false;
    }
    return false;
}

bool ToolBlockTests::other() const {
    const VcsBlockInput& in = block_input_;
    switch (tool_) {
        case VcsKind::Git:
            return echoed_in({"worktree", "grep", "blame"});
        case VcsKind::Svn:
            return is_svn_blame_block(in) || is_svn_list_block(in) || is_svn_prop_block(in) || is_svn_info_block(in);
        case VcsKind::P4:
            return is_p4_fstat_block(in) || echoed("where") || is_p4_info_block(in) || echoed("dirs");
        // A kind without a case of its own ends here, so a newly added one answers false until it
        // gets a case.
        default:
            return false;
    }
}

// Depends on the text alone, not on the tool or the echoed command.
bool ToolBlockTests::not_path_list() const { return !is_path_list_output(text_.text()); }

}  // namespace zantibrel
