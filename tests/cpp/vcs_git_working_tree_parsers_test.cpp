/*
 * Checks how the parsers for git's removals, tags, transfers, status, stash and HEAD moves turn
 * printed output into typed document lines. A table goes through expect_parses, which hands a
 * row's input to the parser, takes an absent document as an empty list, and compares the lines
 * made with the lines expected, order included. The builders fix the kind as well as the text: raw
 * and text_doc make different kinds, so which of the two a row uses is part of what it checks.
 * Rows share no state, so they can be added or moved freely, but the order of lines inside a row
 * matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "plugins/vcs/tools/git/parsers.hpp"
#include "plugins/vcs/tools/git/process_parser.hpp"
#include "vcs_git_test_support.hpp"

namespace zantibrel::vcs_git {
namespace {

using namespace test;

// A removal may be spelled rm '...', remove '...' or deleted: ..., and the three spellings give
// the same D line. Repeats are judged by the path and not by the spelling: after rm 'a.c', the
// line deleted: a.c adds no second D but goes, as written, into a left_out run.
TEST(VcsGitRmTagParsers, RemovedPathsOnceEach) {
    // The quote rows mark where an entry begins to count. With no closing quote, as in rm 'src/a.c
    // or a bare rm ', nothing is read as a path and the line stays raw; rm '' is closed, so it is
    // a removal whose path is empty. Output that is neither a removal nor a hint, such as the
    // fatal line, stays raw as well.
    expect_parses(
        kGitRmParser,
        {
            {"the echo goes",
             "git rm -r src\nrm 'src/a.c'\nrm 'src/b.c'\n",
             {status_path("D", "src/a.c"), status_path("D", "src/b.c")}},
            // Mended: a path named again is counted where it stood.
            {"a path twice",
             "rm 'src/a.c'\nrm 'src/a.c'\n",
             {status_path("D", "src/a.c"), left_out("repeated removal", {"rm 'src/a.c'"})}},
            {"remove form", "remove 'old.txt'\n", {status_path("D", "old.txt")}},
            {"deleted form", "deleted:    docs/x.md\n", {status_path("D", "docs/x.md")}},
            {"two forms, one path",
             "rm 'a.c'\ndeleted: a.c\n",
             {status_path("D", "a.c"), left_out("repeated removal", {"deleted: a.c"})}},
            {"no closing quote", "rm 'src/a.c\n", {raw("rm 'src/a.c")}},
            {"the opening alone", "rm '\n", {raw("rm '")}},
            {"an error",
             "fatal: pathspec 'x' did not match any files\n",
             {raw("fatal: pathspec 'x' did not match any files")}},
            {"a hint", "hint: Use -f to force removal\n", {left_out("git hint", {"hint: Use -f to force removal"})}},
            {"empty quotes", "rm ''\n", {status_path("D", "")}},
        });
}

TEST(VcsGitRmTagParsers, TagListingWithoutItsEcho) {
    // The echo is recognised in upper case too, so GIT TAG leaves nothing behind. An empty
    // expected list does not tell a document without lines from no document, because parsed_lines
    // turns both into an empty list.
    expect_parses(kGitTagParser, {
                                     {"listing", "git tag -l\nrel-1.0\nrel-1.1\n", {raw("rel-1.0"), raw("rel-1.1")}},
                                     {"the echo alone", "GIT TAG\n", {}},
                                 });
}

TEST(VcsGitPullPushParsers, KeepWhatTheCollectorsChoose) {
    // Mended: every line of a report stays; each phase of the transfer keeps
    // its last state, the tool's count of what it moved, and hints are counted.
    expect_parses(
        kGitPullParser,
        {{"progress only", "git pull\nReceiving objects: 100% (3/3)\n", {raw("Receiving objects: 100% (3/3)")}}});
    // Lines come out raw with their outer indent cut and their inner spacing kept: the three
    // blanks before 1a2b3c4..5d6e7f8 go, while the two before main stay. In the rejected row the
    // error line stays readable and the hint beside it moves into a left_out run, so a failed push
    // still shows its cause.
    expect_parses(
        kGitPushParser,
        {
            {"remote and update",
             "git push\nWriting objects: 100%\nTo host:r.git\n   1a2b3c4..5d6e7f8  main -> main\n",
             {raw("Writing objects: 100%"), raw("To host:r.git"), raw("1a2b3c4..5d6e7f8  main -> main")}},
            {"nothing sent", "git push\nEverything up-to-date\n", {raw("Everything up-to-date")}},
            {"rejected",
             "git push\nTo host:r.git\n ! [rejected]        main -> main (fetch first)\n"
             "error: failed to push some refs to 'host:r.git'\n"
             "hint: Updates were rejected because the remote contains work that you do\n",
             {raw("To host:r.git"), raw("! [rejected]        main -> main (fetch first)"),
              raw("error: failed to push some refs to 'host:r.git'"),
              left_out("git hint", {"hint: Updates were rejected because the remote contains work that you do"})}},
            {"new branch tracked",
             "git push -u origin dev\nTo host:r.git\n * [new branch]      dev -> dev\n"
             "branch 'dev' set up to track 'origin/dev'.\n",
             {raw("To host:r.git"), raw("* [new branch]      dev -> dev"),
              raw("branch 'dev' set up to track 'origin/dev'.")}},
        });
}

// Eleven lines that become seven in the long form row. The echo, the two blank lines and the
// "Untracked files:" header give no line of their own; the header is not lost, since it turns
// notes/ into a ? entry. The tabs are needed: an entry counts as part of its section by its
// indent.
const std::string kLongStatus =
    "git status\nOn branch main\nChanges to be committed:\n"
    "  (use \"git restore --staged <file>...\" to unstage)\n\tnew file:   src/a.rs\n\n"
    "Changes not staged for commit:\n\tmodified:   README.md\n\n"
    "Untracked files:\n\tnotes/\n";

// A path's letter comes from its own label where it has one and from the section's header
// otherwise. Thus deleted: c under "Untracked files:" is still D, while the bare build/ under
// "Ignored files:" becomes I. Short entries fold git's two status columns into one letter, so " M
// src/x.rs" and "M  main.c" both give M.
TEST(VcsGitStatusParser, LongAndShortForms) {
    // The ahead and behind rows fix which counts are read: a plus sign and leading zeros are
    // accepted, so +007 becomes 7, and the largest value is 4294967295, the top of an unsigned
    // 32-bit number. One more, a minus sign, or further text after the number makes the whole line
    // fall back to text as written, so a count is not wrapped or cut short.
    expect_parses(
        kGitStatusParser,
        {
            // Mended: a change's letter says nothing of whether it is staged,
            // so the headers of changes stand; hints are counted.
            {"long form",
             kLongStatus,
             {branch_name("main"), text_doc("Changes to be committed:"),
              left_out("git hint", {"(use \"git restore --staged <file>...\" to unstage)"}),
              status_path("A", "src/a.rs"), text_doc("Changes not staged for commit:"), status_path("M", "README.md"),
              status_path("?", "notes/")}},
            // Mended: the verdict and the upstream's state stand, as does a
            // later command line.
            {"clean",
             "git status\nOn branch main\nnothing to commit, working tree clean\n",
             {branch_name("main"), text_doc("nothing to commit, working tree clean")}},
            {"verdicts and the upstream's state",
             "nothing to commit, working tree clean\nno changes added to commit (use \"git add\")\n"
             "Your branch is up to date with 'origin/main'.\ngit status\n",
             {text_doc("nothing to commit, working tree clean"),
              text_doc("no changes added to commit (use \"git add\")"),
              text_doc("Your branch is up to date with 'origin/main'."), text_doc("git status")}},
            {"upstream", "## main...origin/main\n", {branch_name("main")}},
            // Mended: the counts git states beside the upstream stay.
            {"upstream's counts",
             "## main...origin/main [ahead 2, behind 3]\n",
             {branch_name("main...origin/main [ahead 2, behind 3]")}},
            // Mended: every line no rule reads stays, trouble or not.
            {"a line no rule reads stays",
             "On branch main\nwarning: could not open directory 'x/': Permission denied\nsome other note\n",
             {branch_name("main"), text_doc("warning: could not open directory 'x/': Permission denied"),
              text_doc("some other note")}},
            {"ahead", "## ahead 3\n", {raw("AHEAD:3")}},
            {"behind with a sign and zeros", "## behind +007\n", {raw("BEHIND:7")}},
            // Mended: a branch line no rule reads stays as written.
            {"ahead and behind", "## ahead 3, behind 2\n", {text_doc("## ahead 3, behind 2")}},
            {"negative", "## behind -1\n", {text_doc("## behind -1")}},
            {"past 32 bits", "## ahead 4294967296\n", {text_doc("## ahead 4294967296")}},
            {"32 bits", "## ahead 4294967295\n", {raw("AHEAD:4294967295")}},
            {"no upstream", "## main\n## HEAD (no branch)\n", {text_doc("## main"), text_doc("## HEAD (no branch)")}},
            {"short entries with a path",
             "?? notes/plan.txt\n M src/x.rs\n",
             {status_path("?", "notes/plan.txt"), status_path("M", "src/x.rs")}},
            // Mended: short-form entries keep names without a slash or a known ending.
            {"short entries without a path-like name",
             "?? notes\nM  main.c\n?? Makefile\n",
             {status_path("?", "notes"), status_path("M", "main.c"), status_path("?", "Makefile")}},
            // Mended: a conflict keeps its kind, under its header or not.
            {"both modified under a header or not",
             "both modified:   a.txt\nChanges not staged for commit:\n"
             "\tboth modified:   a.txt\n",
             {status_word("both modified", "a.txt"), text_doc("Changes not staged for commit:"),
              status_word("both modified", "a.txt")}},
            {"labels keep their letter in every section",
             "Untracked files:\n\trenamed: a -> b\n\tdeleted: c\n\tcopied: d\nIgnored files:\n\tbuild/\n",
             {status_path("R", "a -> b"), status_path("D", "c"), status_path("C", "d"), status_path("I", "build/")}},
            // Mended: git indents a section's entries; the first line it does
            // not indent ends the section, and is no entry.
            {"a section ends where its indented entries end",
             "Untracked files:\n\tnotes.txt\n2026-12-18 10:00:05 WARN rolling back\n",
             {status_path("?", "notes.txt"), text_doc("2026-12-18 10:00:05 WARN rolling back")}},
            // Mended: a merge's conflicted paths come under their own header,
            // each with its kind, after the state the merge waits in.
            {"unmerged paths",
             "You have unmerged paths.\nUnmerged paths:\n\tboth modified:   settings.ini\n"
             "\tdeleted by them: a.txt\n\tadded by us:     b.txt\n",
             {text_doc("You have unmerged paths."), text_doc("Unmerged paths:"),
              status_word("both modified", "settings.ini"), status_word("deleted by them", "a.txt"),
              status_word("added by us", "b.txt")}},
            {"a commit that committed nothing says so",
             "git commit -m x\nOn branch main\nnothing to commit, working tree clean\n",
             {branch_name("main"), text_doc("nothing to commit, working tree clean")}},
            {"a header with text after its colon is no header",
             "Untracked files: none\nnotes\n",
             {text_doc("Untracked files: none"), text_doc("notes")}},
            {"dropped stash", "Dropped refs/stash@{0} (1a2b3c)\n", {text_doc("Dropped refs/stash@{0} (1a2b3c)")}},
        });
}

// The document does not follow the input's order. The stash's own lines come first, here the saved
// message, the file's stat line and the shortened summary; what remains is read as status output
// and appended, so the branch that opened the input lands fourth. A change that kept input order
// would break the pop row.
TEST(VcsGitStashParser, StatusLinesFollowTheStashsOwn) {
    // A summary needs more than the words "file changed": "1 file changed, 1 insertion(+), 1
    // deletion(-)" shrinks to "1 file, 1 ins, 1 del", while "this file changed twice" passes on to
    // the status rules and ends as text. In the carriage return row the header must still be
    // recognised, or notes would not become a ? entry.
    expect_parses(
        kGitStashParser,
        {
            {"pop",
             "git stash pop\nOn branch main\nChanges not staged for commit:\n\tmodified:   a.rs\n"
             "Dropped refs/stash@{0} (1a2b3c)\nSaved working directory and index state WIP on main\n"
             " a.rs | 2 +-\n 1 file changed, 1 insertion(+), 1 deletion(-)\n",
             {VcsDocLine::Message{"Saved working directory and index state WIP on main"}, raw("a.rs | 2 +-"),
              raw("1 file, 1 ins, 1 del"), branch_name("main"), text_doc("Changes not staged for commit:"),
              status_path("M", "a.rs"), text_doc("Dropped refs/stash@{0} (1a2b3c)")}},
            // A list entry is the stash's own line: its message is read
            // (and quoted on the log road), not left to the status parser.
            {"list entries",
             "git stash list\nstash@{0}: WIP on main: 1a2b3c4 Fix\nstash@{1}: On dev: keep  this\n",
             {raw("stash@{0}: WIP on main: 1a2b3c4 Fix"), raw("stash@{1}: On dev: keep  this")}},
            // The remainder keeps what the split gave, so the status parser reads the headers.
            {"crlf remainder", "git stash push\r\nUntracked files:\r\n  notes\r\n", {status_path("?", "notes")}},
            {"a line mentioning a changed file is no summary",
             "git stash\nthis file changed twice\n",
             {text_doc("this file changed twice")}},
        });
}

TEST(VcsGitHeadMoveParsers, CheckoutAndSwitch) {
    // Shared by the checkout and switch tables, and kept without an echo so that each can put its
    // own command on top. Those echoes are written in odd case, which checks that the command is
    // matched whatever its case.
    const std::string moves =
        "Previous HEAD position was 1a2b3c4 Fix the parser\nSwitched to branch 'main'\n"
        "Your branch is up to date with 'origin/main'.\nhint: see git help\n";
    // From the previous position the hash alone is kept, up to the first blank or the end of the
    // line, so the commit's subject is dropped. A newly made branch is told apart from an existing
    // one by a leading star, as in *topic. The closing quote is cut just at the end of the line;
    // with "(detached)" after it, the quote stays in the name.
    expect_parses(
        kGitCheckoutParser,
        {
            {"moves",
             "git Checkout main\n" + moves,
             {raw("BR:prev@1a2b3c4"), branch_name("main"), raw("Your branch is up to date with 'origin/main'."),
              left_out("git hint", {"hint: see git help"})}},
            {"new branch", "Switched to a new branch 'topic'\n", {branch_name("*topic")}},
            {"not closed by its quote", "Switched to branch 'main' (detached)\n", {branch_name("main' (detached)")}},
            {"previous without blank", "Previous HEAD position was 1a2b3c4\n", {raw("BR:prev@1a2b3c4")}},
        });
    // The same moves as for checkout, with one difference: the hint remains a raw line here
    // instead of going into a left_out run. Sharing the hint handling between the two parsers
    // would break this row.
    expect_parses(kGitSwitchParser,
                  {{"hints stay",
                    "GIT SWITCH main\n" + moves,
                    {raw("BR:prev@1a2b3c4"), branch_name("main"), raw("Your branch is up to date with 'origin/main'."),
                     raw("hint: see git help")}}});
}

TEST(VcsGitHeadMoveParsers, RestoreResetAndBranch) {
    // The two known messages are cut to a short label and the path, with the extra blank before
    // a.txt dropped. A line of another shape is kept as text, so nothing but the echo disappears.
    expect_parses(kGitRestoreParser, {
                                         {"the echo alone", "git restore a.txt\n", {}},
                                         {"messages",
                                          "Restored path:  a.txt\nDiscarded changes in b.txt\nother\n",
                                          {raw("Restored: a.txt"), raw("Discarded: b.txt"), text_doc("other")}},
                                         // The first line that reads as git's command, in any case, is the echo.
                                         {"the echo in any case", "Git restore a.txt\n", {}},
                                     });
    // An entry is read when blanks follow its letter; with a tab, as in the line for src/b.rs, it
    // stays text with the tab in place. The commit rows read the hash from the opening quote to
    // the next one or to the end of the line, so an unclosed '5d6e still gives 5d6e and a lone
    // quote gives an empty changeset. That differs from rm, where a missing quote leaves the line
    // raw.
    expect_parses(
        kGitResetParser,
        {
            {"unstaged",
             "git reset\nUnstaged changes after reset:\nM  src/a.rs\nM\tsrc/b.rs\n",
             {text_doc("Unstaged changes after reset:"), status_path("M", "src/a.rs"), text_doc("M\tsrc/b.rs")}},
            {"the echo in any case", "Git reset --hard\n", {}},
            {"commit",
             "Commit '1a2b3c4' x\nCommit '\nCommit '5d6e\n",
             {VcsDocLine::Changeset{"1a2b3c4"}, VcsDocLine::Changeset{""}, VcsDocLine::Changeset{"5d6e"}}},
            // The short-form mend of the status parser leaves reset alone.
            {"no path-like name", "M  main.c\n", {text_doc("M  main.c")}},
        });
    // The marker of the current branch is kept but its padding is reduced to one blank, while the
    // other names lose their indent.
    expect_parses(kGitBranchParser, {{"listing",
                                      "git branch -a\n*   main\n  topic\nhint: x\n",
                                      {raw("* main"), raw("topic"), left_out("git hint", {"hint: x"})}}});
}

}  // namespace
}  // namespace zantibrel::vcs_git
