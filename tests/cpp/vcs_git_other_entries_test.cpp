/*
 * Exercises the functions that take git output and return the compacted text, from the entries for
 * single subcommands to compact_git_other_for_ai, which picks one by the echoed command. Several
 * entries exist in two forms, one for plain text and one for a VcsBlockInput built by
 * read_vcs_block_input, and the two must agree. Compacted text generally keeps the command on its
 * first line and loses the final newline. Text that no entry takes comes back byte for byte, so a
 * newline at the end of an expected string is often the sign that nothing was rewritten.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>

#include "plugins/vcs/tools/git/git_ai_compactors.hpp"
#include "plugins/vcs/tools/git/text_compactors.hpp"
#include "vcs_block_test_support.hpp"

namespace zantibrel::vcs_git {
namespace {

using zantibrel::testing::kVcsToolRoutes;

struct TextCase {
    std::string name;
    std::string input;
    std::string expected;
};

TEST(VcsGitOtherEntries, StatusUnderItsEchoedCommand) {
    const std::string status =
        "git status\nOn branch main\nChanges to be committed:\n  (use \"git restore --staged "
        "<file>...\" to unstage)\n\tnew file:   src/a.rs\n\nChanges not staged for commit:\n"
        "\tmodified:   README.md\n\nUntracked files:\n\tnotes/\n";
    // The hint is counted in its place. "new file:" and "modified:" turn into A and M under their
    // headings, but "Untracked files:" disappears because the "?" on the path already says it.
    EXPECT_EQ(compact_git_status_for_ai(status),
              "git status\nBR:main\nChanges to be committed:\n(1 git hint lines suppressed)\nA src/a.rs\n"
              "Changes not staged for commit:\nM README.md\n? notes/");
    // The block form must give the same text as the plain form for the same input.
    EXPECT_EQ(compact_git_status_for_ai(read_vcs_block_input(status, kVcsToolRoutes)),
              compact_git_status_for_ai(status));
    // A status letter is a run of path characters too, so only untracked
    // entries make a tree; a first line that is no echoed command is said
    // once, as the entry it is.
    EXPECT_EQ(compact_git_status_for_ai("M  src/a.rs\nM  src/b.rs\nA  src/c.rs\n?? src/d.rs\n"),
              "M src/a.rs\nM src/b.rs\nA src/c.rs\n? src/d.rs");
    // Four untracked files in one directory become a tree, and this form ends in a newline where
    // the list form does not.
    EXPECT_EQ(compact_git_status_for_ai("?? src/a.rs\n?? src/b.rs\n?? src/c.rs\n?? src/d.rs\n"),
              "\u2514\u2500 src\n   \u251C\u2500 ? a.rs\n   \u251C\u2500 ? b.rs\n   \u251C\u2500 ? c.rs\n"
              "   \u2514\u2500 ? d.rs\n");
    // Two files in the same directory stay a list.
    EXPECT_EQ(compact_git_status_for_ai("?? src/a.rs\n?? src/b.rs\n"), "? src/a.rs\n? src/b.rs");
}

TEST(VcsGitOtherEntries, AListingsTreeSaysEveryLineWhereItStood) {
    // A tree gathers a directory's files in one place, so it is used only if that moves no line.
    // In the first case src/q comes last and its two files are adjacent. In the second, src/b.rs
    // stands between them, and gathering them would change the order.
    const TextCase cases[] = {
        {"the tree keeps git's order, a directory's lines where the first stood",
         "?? src/b.rs\n?? src/d.rs\n?? src/q/a.rs\n?? src/q/c.rs\n",
         "\u2514\u2500 src\n   \u251C\u2500 ? b.rs\n   \u251C\u2500 ? d.rs\n   \u2514\u2500 q\n"
         "      \u251C\u2500 ? a.rs\n      \u2514\u2500 ? c.rs\n"},
        {"a directory come back to would move its lines: a list",
         "?? src/q/a.rs\n?? src/b.rs\n?? src/q/c.rs\n?? src/d.rs\n",
         "? src/q/a.rs\n? src/b.rs\n? src/q/c.rs\n? src/d.rs"},
    };
    for (const auto& [name, input, expected] : cases) EXPECT_EQ(compact_git_status_for_ai(input), expected) << name;
    // Lines whose first run of path characters is their status letter name
    // one path: a tree would keep one of them.
    const std::string letters = "M src/a.c\nM src/b.c\nM src/c.c\nM src/d.c\n";
    // The first run of path characters is "M" on all four lines, so the text must come back
    // unchanged, final newline included.
    EXPECT_EQ(restructure_git_paths_as_tree(letters), letters);
}

TEST(VcsGitOtherEntries, SliceFormsCompactAsTheTextForms) {
    using TextForm = std::string (*)(std::string_view);
    using SliceForm = std::string (*)(const VcsBlockInput&);
    // Each name appears twice and the tuple's element type picks the overload, text first and
    // block second; swapping the two would not compile.
    const std::tuple<TextForm, SliceForm, std::string> cases[] = {
        {compact_git_log_for_ai, compact_git_log_for_ai, "git log\ncommit 0123456789abcdef\n    Fix\n"},
        {compact_git_show_for_ai, compact_git_show_for_ai, "git show\ncommit 0123456789abcdef\n    Fix\n"},
        {compact_git_diff_for_ai, compact_git_diff_for_ai, "git diff --name-only\na/b.c\n"},
        {compact_git_blame_for_ai, compact_git_blame_for_ai,
         "git blame x\n1a2b3c4d (Dev 2024-01-05 14:03:09 +0100 1) int x;\n"},
        {compact_git_checkout_for_ai, compact_git_checkout_for_ai, "git checkout x\nSwitched to branch 'x'\n"},
    };
    for (const auto& [text_form, slice_form, input] : cases) {
        // Guards the next check: if an entry returned its input untouched, both forms would agree
        // without having compacted anything.
        EXPECT_NE(text_form(input), input) << input;
        EXPECT_EQ(slice_form(read_vcs_block_input(input, kVcsToolRoutes)), text_form(input)) << input;
    }
}

TEST(VcsGitOtherEntries, EntriesRunTheirParsers) {
    // Matched by index with the entries table below, so a new row needs its function at the same
    // position there. The names are used only in failure messages.
    const TextCase cases[] = {
        {"checkout", "git checkout main\nSwitched to branch 'main'\n", "git checkout main\nBR:main"},
        {"rm", "git rm a.c\nrm 'a.c'\n", "git rm a.c\nD a.c"},
        {"pull", "git pull\nAlready up to date.\n", "git pull\nAlready up to date."},
        {"push", "git push\nTo host:r\n 1a..2b  main -> main\n", "git push\nTo host:r\n1a..2b  main -> main"},
        {"fetch", "git fetch\nremote: Total 3\n", "git fetch\nremote: Total 3"},
        {"stash", "git stash\nSaved working directory and index state WIP on main: 1a2b Fix\n",
         "git stash\nSaved working directory and index state WIP on main: 1a2b Fix"},
        {"bisect", "git bisect good\nWe are now on branch 'main'\n", "git bisect good\nBR:main"},
        {"branch", "git branch\n* main\n", "git branch\n* main"},
        {"rebase", "git rebase main\nSuccessfully rebased and updated refs/heads/x.\n", "git rebase main\nOK:rebase"},
        {"remote", "git remote -v\norigin\t\thost (fetch)\n", "git remote -v\norigin host (fetch)"},
        {"revert", "git revert x\nerror: bad\n", "git revert x\n!error:bad"},
        {"submodule", "git submodule\nSubmodule path 'a': checked out 'b'\n", "git submodule\na @b"},
        {"cherry-pick", "git cherry-pick x\nPlease commit\n", "git cherry-pick x\nPlease commit"},
    };
    using Entry = std::string (*)(std::string_view);
    const Entry entries[] = {compact_git_checkout_for_ai,   compact_git_rm_for_ai,     compact_git_pull_for_ai,
                             compact_git_push_for_ai,       compact_git_fetch_for_ai,  compact_git_stash_for_ai,
                             compact_git_bisect_for_ai,     compact_git_branch_for_ai, compact_git_rebase_for_ai,
                             compact_git_remote_for_ai,     compact_git_revert_for_ai, compact_git_submodule_for_ai,
                             compact_git_cherry_pick_for_ai};
    // Catches a row added to one table alone, but not two rows in a different order; that shows up
    // as failing comparisons.
    static_assert(std::size(entries) == std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(entries[i](cases[i].input), cases[i].expected) << cases[i].name;
    }
}

TEST(VcsGitOtherEntries, OtherPicksTheEntryOfTheEchoedSubcommand) {
    // The subcommand is matched with its case, so "git Tag" comes back untouched, and options
    // before it are skipped, as in "git --no-pager push". An echoed blame with no output is
    // returned as it came. For grep the blank line between matches goes, and the missing final
    // newline shows that the entry ran.
    const TextCase cases[] = {
        {"tag", "git tag -l\nrel-1.0\nrel-1.1\n", "git tag -l\nrel-1.0\nrel-1.1"},
        {"a capital letter is another subcommand", "git Tag\nrel-1.0\n", "git Tag\nrel-1.0\n"},
        {"another tool", "hg tag\nrel-1.0\n", "hg tag\nrel-1.0\n"},
        {"an unknown subcommand", "git frobnicate\n  a  b\n", "git frobnicate\n  a  b\n"},
        {"options before the subcommand", "git --no-pager push\nTo host:r\n", "git --no-pager push\nTo host:r"},
        {"grep", "git grep foo\na.c:foo\n\nb.c:foo\n", "git grep foo\na.c:foo\nb.c:foo"},
        {"worktree", "git worktree list\n/r  1a2b [main]\n", "git worktree list\n/r  1a2b [main]"},
        {"blame", "git blame x\n", "git blame x\n"},
        {"help after --", "git -- --help\n\n\n   -p     paginate\n", "git -- --help\n\n  -p  paginate"},
    };
    for (const auto& [name, input, expected] : cases) {
        EXPECT_EQ(compact_git_other_for_ai(read_vcs_block_input(input, kVcsToolRoutes)), expected) << name;
    }
}

TEST(VcsGitOtherEntries, OtherReachesHelpWithoutACapability) {
    // Three lines that the help entry changes in two places, which makes it visible whether it
    // ran.
    const std::string options = "usage: git [-v | --version]\n\n\n   clone     Clone a repository\n";
    // The two empty lines become one, the indent before clone shrinks from three blanks to two,
    // and the gap after it from five to two.
    const std::string helped = "usage: git [-v | --version]\n\n  clone  Clone a repository";
    // The echoed line keeps its own case and indent and loses just its trailing blanks: "  git  "
    // gives "  git". "git helpers" is taken for help as well, because the word only has to begin
    // with help.
    const TextCase cases[] = {
        {"capitals", "GIT --HELP\n" + options, "GIT --HELP\n" + helped},
        {"git alone", "  git  \n" + options, "  git\n" + helped},
        {"-h", "git -h\n" + options, "git -h\n" + helped},
        {"help with a topic", "git help log\n" + options, "git help log\n" + helped},
        {"help run on", "git helpers\n" + options, "git helpers\n" + helped},
    };
    for (const auto& [name, input, expected] : cases) {
        // Runs every case once with the tool routes and once without any, since help must give the
        // same answer both ways.
        for (const std::optional<std::filesystem::path>& routes :
             {std::optional(kVcsToolRoutes), std::optional<std::filesystem::path>()}) {
            EXPECT_EQ(compact_git_other_for_ai(read_vcs_block_input(input, routes)), expected) << name;
        }
    }
    const std::string tags = "git tag -l\nrel-1.0\n";
    // Without routes the tag entry is not reached, so the text keeps its final newline; the same
    // kind of input loses it in the previous test, where routes are given.
    EXPECT_EQ(compact_git_other_for_ai(read_vcs_block_input(tags, std::nullopt)), tags);
    // The plain text form has no routes argument, so its answer can be fixed only while the helper
    // reports that such forms read no capability.
    if (zantibrel::testing::text_forms_read_no_capability()) {
        EXPECT_EQ(compact_git_other_for_ai(tags), tags);
    }
}

TEST(VcsGitTextCompactors, Grep) {
    // The first line is taken as the echo and trimmed; a later copy is output and keeps even its
    // outer blanks. Line ends become plain newlines and empty lines go, but text made only of
    // blanks is returned as it is.
    const TextCase cases[] = {
        {"a later copy of the command stays", "git grep foo\r\na.c:foo\r\n\r\n  git grep foo  \r\nb.c:foo\r\n\r\n",
         "git grep foo\na.c:foo\n  git grep foo  \nb.c:foo"},
        {"the echo's copy drops the first one only", "  git grep x\ngit grep x\n", "git grep x\ngit grep x"},
        {"blank text", " \n\n", " \n\n"},
    };
    for (const auto& [name, input, expected] : cases) EXPECT_EQ(compact_git_grep_for_ai(input), expected) << name;
}

TEST(VcsGitTextCompactors, Help) {
    // An indent of three or more blanks is cut to two, and later runs of blanks on that line to
    // two as well; a line indented by two is left alone, and so is one that opens with a bracket.
    // Tabs inside a line are not shortened. Lines of white space count as empty: a run of them
    // becomes one empty line, even at the start, and those at the end vanish, so blank input gives
    // empty text.
    const TextCase cases[] = {
        {"aligned options, the indent a run too", "   -v, --verbose        be verbose \n",
         "  -v, --verbose  be verbose"},
        {"a wrapped usage line", "      [--exec-path]    [--html-path]\n", "      [--exec-path]    [--html-path]"},
        {"two spaces of indent", "  a     b\n", "  a     b"},
        {"tabs stay", "   a\t\t b\n", "  a\t\t b"},
        {"blank runs", "\n\n\nusage\n \n\t\n\nmore\n\n", "\nusage\n\nmore"},
        {"non-ASCII after the indent", "   \u00e9t\u00e9     x\n", "  \u00e9t\u00e9  x"},
        {"white space only", " \n\t\n", ""},
    };
    for (const auto& [name, input, expected] : cases) EXPECT_EQ(compact_git_help_for_ai(input), expected) << name;
}

TEST(VcsGitTextCompactors, Worktree) {
    // The first line is written afresh in lower case, which is why even empty input gives "git
    // worktree list". Blanks between the columns stay, empty lines do not.
    const TextCase cases[] = {
        {"echo in capitals", "GIT WORKTREE LIST\n/r  1a2b [main]\n\n/s  3c4d [topic]\n",
         "git worktree list\n/r  1a2b [main]\n/s  3c4d [topic]"},
        {"nothing else", "", "git worktree list"},
    };
    for (const auto& [name, input, expected] : cases) EXPECT_EQ(compact_git_worktree_for_ai(input), expected) << name;
}

}  // namespace
}  // namespace zantibrel::vcs_git
