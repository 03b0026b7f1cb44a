/*
 * Checks which compactor or parser each of the four version-control routers picks for a tool and
 * its echoed command. A test text goes through `route`, which reads the command and the block
 * input from it and calls one router; the result is compared with what the expected action gives
 * when called directly on the same text. The tests therefore pin the choice, not the wording of
 * the compacted output, which may change without breaking them. The capability directory decides
 * which words count as a tool's name, so text and expected input must be read with the same one.
 */
#include "plugins/vcs/plugin/ai_routers.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "plugins/vcs/tools/git/git_ai_compactors.hpp"
#include "plugins/vcs/tools/git/parsers.hpp"
#include "plugins/vcs/tools/git/process_parser.hpp"
#include "plugins/vcs/tools/hg/hg_ai_compactors.hpp"
#include "plugins/vcs/tools/hg/parser_history.hpp"
#include "plugins/vcs/plugin/command_recognition.hpp"
#include "plugins/vcs/plugin/size_and_revision_notes.hpp"
#include "plugins/vcs/tools/svn/svn_ai_compactors.hpp"

namespace zantibrel {
namespace {

const std::filesystem::path kRoutes = std::filesystem::path(ZANTIBREL_FIXTURES_DIR) / "route_capabilities";
// Lists every tool; and a capability that knows "repo" and "gerrit" as
// other names of git.
const std::filesystem::path kVcsTools = kRoutes / "vcs_tools";
const std::filesystem::path kRepoAlias = kRoutes / "vcs_repo_alias";

enum class Router { Log, Diff, Other, Status };

// Reads the text the two ways the routers need it, both times with the same capability, so that
// the command and the block input agree on which tool was echoed. The kind is passed separately
// and is not derived from the text: a test can thus pair a kind with text that has no command.
std::string route(Router router, VcsKind kind, std::string_view text,
                  const std::filesystem::path& capability = kVcsTools) {
    const std::optional<VcsCommandLine> echoed = parse_vcs_command_line(text, capability);
    const VcsBlockInput input = read_vcs_block_input(text, capability);
    switch (router) {
        case Router::Log:
            return route_vcs_log_command(kind, echoed, input);
        case Router::Diff:
            // The diff router takes no echoed command as an argument; it gets the block input
            // alone.
            return route_vcs_diff_command(kind, input);
        case Router::Other:
            return route_vcs_other_command(kind, echoed, input);
        case Router::Status:
            // Status leaves the switch for the return below it, so the function ends in a return
            // whatever value comes in.
            break;
    }
    return route_vcs_status_command(kind, echoed, input);
}

// Calls a compactor directly on the input `route` builds by default, to give the expected value
// for a router that should hand the block on unchanged.
std::string block_form(std::string (*entry)(const VcsBlockInput&), std::string_view text) {
    return entry(read_vcs_block_input(text, kVcsTools));
}

using Action = std::function<std::string(const VcsBlockInput&)>;

// A row of a router against the action it must choose and another action
// the router could have taken (the kind's default, or the row the case
// must not reach), which gives something else on the same text: otherwise
// the row would prove nothing.
struct RowCase {
    const char* name;
    Router router;
    VcsKind kind;
    std::string text;
    // Run on the same input as the router, echoed line included, to give the expected result.
    Action chosen;
    // None where the two agree on every text.
    Action other;
    // Rows that use "repo" or "gerrit" in place of "git" need the alias directory here; the rest
    // keep the default.
    std::filesystem::path capability = kVcsTools;
};

// Wraps a command parser as an action that sees only the block's text. The parser is captured by
// reference, so it must outlive the action: pass a named long-lived parser, not a temporary.
Action parsed_by(const VcsCommandParser& parser) {
    return [&parser](const VcsBlockInput& input) { return vcs_git::process_parser(parser, input.text); };
}

TEST(VcsAiRouters, EachRowChoosesItsAction) {
    const Action git_log = [](const VcsBlockInput& input) { return vcs_git::compact_git_log_for_ai(input); };
    const Action stash = parsed_by(vcs_git::kGitStashParser);
    const Action rebase = parsed_by(vcs_git::kGitRebaseParser);
    const Action svn_log = [](const VcsBlockInput& input) { return vcs_svn::compact_svn_log_for_ai(input); };
    const Action svn_commit = [](const VcsBlockInput& input) { return vcs_svn::compact_svn_commit_for_ai(input); };
    const Action svn_prop = [](const VcsBlockInput& input) { return vcs_svn::compact_svn_prop_for_ai(input); };
    const Action svn_other = [](const VcsBlockInput& input) { return vcs_svn::compact_svn_other_for_ai(input); };
    const Action checkout = [](const VcsBlockInput& input) { return vcs_git::compact_git_checkout_for_ai(input); };
    const Action status = [](const VcsBlockInput& input) { return vcs_git::compact_git_status_for_ai(input); };
    // What follows the command need not be real stash output, as the row is about the echoed
    // words. It only has to make the two actions of the row give different results.
    const std::string stash_list = "On branch main\nChanges not staged for commit:\n\tmodified:   a.rs\n";
    const std::string rebase_out = "Successfully rebased and updated refs/heads/main.\n";
    const std::string committed = "Sending        trunk/a.c\nTransmitting file data .\nCommitted revision 42.\n";
    const std::string props = "Properties on 'a.c':\n  svn:eol-style\n    native\n";
    const std::string switched = "Switched to branch 'dev'\nYour branch is up to date with 'origin/dev'.\n";
    // Small changes in the command flip the choice. "stash list" goes to the stash parser, but
    // with "-q" between the words the log compactor takes it; "rebase main" is parsed as a rebase,
    // "rebase -i" is not; "commit" matches and "Commit" does not. An alias follows git's rows too:
    // "repo checkout" gets the checkout compactor, while "repo restore" falls to status.
    const RowCase cases[] = {
        {"stash list", Router::Log, VcsKind::Git, "git stash list\n" + stash_list, stash, git_log},
        {"stash -q list", Router::Log, VcsKind::Git, "git stash -q list\n" + stash_list, git_log, stash},
        {"rebase -i", Router::Log, VcsKind::Git, "git rebase -i HEAD~3\n" + rebase_out, git_log, rebase},
        {"rebase main", Router::Log, VcsKind::Git, "git rebase main\n" + rebase_out, rebase, git_log},
        {"svn commit", Router::Log, VcsKind::Svn, "svn commit -m x\n" + committed, svn_commit, svn_log},
        {"svn Commit", Router::Log, VcsKind::Svn, "svn Commit -m x\n" + committed, svn_log, svn_commit},
        // svn's other entry reads prop output itself: only the choice is shown.
        {"propget", Router::Other, VcsKind::Svn, "svn propget svn:eol-style a.c\n" + props, svn_prop, nullptr},
        {"proplist", Router::Other, VcsKind::Svn, "svn proplist -v a.c\n" + props, svn_prop, nullptr},
        {"propset", Router::Other, VcsKind::Svn, "svn propset x y a.c\nproperty 'x' set on 'a.c'\n", svn_other,
         svn_prop},
        {"git checkout", Router::Status, VcsKind::Git, "git checkout dev\n" + switched, checkout, status},
        {"repo checkout", Router::Status, VcsKind::Git, "repo checkout dev\n" + switched, checkout, status, kRepoAlias},
        {"gerrit checkout", Router::Status, VcsKind::Git, "gerrit checkout dev\n" + switched, checkout, status,
         kRepoAlias},
        {"repo restore", Router::Status, VcsKind::Git, "repo restore a.c\n" + switched, status, checkout, kRepoAlias},
    };
    for (const RowCase& c : cases) {
        const VcsBlockInput input = read_vcs_block_input(c.text, c.capability);
        const std::string chosen = c.chosen(input);
        if (c.other) {
            // An assertion that ends the test at once: if both actions agree, a match with the
            // router's result would say nothing.
            ASSERT_NE(chosen, c.other(input)) << c.name << ": the text cannot tell the two actions apart";
        }
        EXPECT_EQ(route(c.router, c.kind, c.text, c.capability), chosen) << c.name;
    }
}

// The log router runs the parsed pull through the generic compactor as a second step, whereas the
// status router returns the parsed clone as the parser left it.
TEST(VcsAiRouters, HgLogResultsGetTheSizePassOnlyOnTheLogRouter) {
    const std::string pull =
        "hg pull\npulling from https://example.com/repo\nsearching for changes\nadding changesets\n"
        "added 2 changesets with 3 changes to 2048 bytes\n";
    const std::string parsed = vcs_hg::process_parser(vcs_hg::kHgPullParser, pull);
    EXPECT_EQ(route(Router::Log, VcsKind::Hg, pull), compact_generic_vcs_output(parsed));
    const std::string clone =
        "hg clone ../src proj\ndestination directory: proj\n4 files updated, 0 files merged, "
        "0 files removed, 0 files unresolved\n";
    EXPECT_EQ(route(Router::Status, VcsKind::Hg, clone), vcs_hg::process_parser(vcs_hg::kHgCloneParser, clone));
}

TEST(VcsAiRouters, AnUnknownToolIsLeftAloneButForTheLogSizePass) {
    const std::string text = "tool sync\nTransferred 2048 bytes\n";
    EXPECT_EQ(route(Router::Log, VcsKind::Unknown, text), compact_generic_vcs_output(text));
    // Shows that the size pass does change this text; without it, the line above would also hold
    // for a router that returned its input untouched.
    EXPECT_NE(route(Router::Log, VcsKind::Unknown, text), text);
    for (const Router router : {Router::Diff, Router::Other, Router::Status}) {
        EXPECT_EQ(route(router, VcsKind::Unknown, text), text);
    }
}

// The text opens with a commit line, which is no command, so there is no subcommand to choose by
// and the kind alone decides. All four routers get the same text, and each must treat it in its
// own default way, even where it does not look like that router's usual output.
TEST(VcsAiRouters, WithoutAnEchoedLineEachRouterTakesGitsDefault) {
    const std::string text =
        "commit 0123456789abcdef0123456789abcdef01234567\nAuthor: Dev <dev@example.com>\n\n    Fix parser\n";
    EXPECT_EQ(route(Router::Log, VcsKind::Git, text), vcs_git::compact_git_log_for_ai(text));
    EXPECT_EQ(route(Router::Diff, VcsKind::Git, text), block_form(vcs_git::compact_git_diff_for_ai, text));
    EXPECT_EQ(route(Router::Other, VcsKind::Git, text), block_form(vcs_git::compact_git_other_for_ai, text));
    EXPECT_EQ(route(Router::Status, VcsKind::Git, text), block_form(vcs_git::compact_git_status_for_ai, text));
}

}  // namespace
}  // namespace zantibrel
