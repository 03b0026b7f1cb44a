// Every line a version-control road reads stays or is counted where it
// stood, another tool's lines after or inside a block stay the other tool's,
// and the counts a tool states stand as it wrote them: real outputs of the
// tools (git 2.39, hg 6.3, svn 1.14, cvs 1.12, brz 3.3, darcs 2.16, fossil
// 2.21), through the AI road.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vcs_ai_road_test_support.hpp"

namespace zantibrel {
namespace {

using testing::compact_on_road;

// Another tool's output: a table of pods, one of them failing.
constexpr std::string_view kPods =
    "NAME    READY   STATUS   RESTARTS   AGE\napi-1   0/1   CrashLoopBackOff   7   15m\n";

// One run of a tool: the text as the road gets it, with the echoed command as its first line, and
// the lines to look for in the result. The list need not be the whole result: what else stands
// there goes unchecked, save that the result may not be longer than the input.
struct UnsaidCase {
    // Printed with a failure, since the cases of a test share one loop.
    const char* name;
    std::string input;
    // Whole lines the result holds, in this order.
    std::vector<std::string> lines;
};

// Where `line` stands as a whole line of `text` at or after `from`; npos
// when it does not.
std::size_t find_line(std::string_view text, std::string_view line, std::size_t from) {
    // A hit inside a longer line does not end the search, which goes on one character further. For
    // "parser.c" in "M parser.c\nparser.c" the hit at 2 follows a space and is passed over; the
    // one at 11 follows a line break and reaches the end of the text, so 11 is returned.
    for (std::size_t at = text.find(line, from); at != std::string_view::npos; at = text.find(line, at + 1)) {
        // Testing for 0 first keeps `at - 1` from wrapping round at the start of the text.
        const bool starts = at == 0 || text[at - 1] == '\n';
        const std::size_t end = at + line.size();
        // The end of the text closes a line as a line break does, and testing it first keeps
        // `text[end]` within the view. Blanks after a line make it no match, so an expected line
        // without them also asks that the road has trimmed them.
        if (starts && (end == text.size() || text[end] == '\n')) return at;
    }
    return std::string_view::npos;
}

// Sends each input down the road and looks for its lines from top to bottom, each search starting
// where the last line found ended. A line that stayed but moved above its neighbour thus fails
// too, and a line listed twice, like svn's "Changed paths:", must stand there twice.
void expect_lines_kept(const std::vector<UnsaidCase>& cases) {
    for (const UnsaidCase& c : cases) {
        const std::string out = compact_on_road(c.input);
        std::size_t from = 0;
        for (const std::string& line : c.lines) {
            const std::size_t at = find_line(out, line, from);
            EXPECT_NE(at, std::string::npos) << c.name << ": no line \"" << line << "\" in order in\n" << out;
            // After a miss `from` stays where it was, so the lines that follow are still looked
            // for in their order. Adding the length to npos would wrap round to a start near the
            // top of the text.
            if (at != std::string::npos) from = at + line.size();
        }
        // Notes and reshaped lines may not cost more than they save: a result as long as the input
        // passes, a longer one fails.
        EXPECT_LE(out.size(), c.input.size()) << c.name << ":\n" << out;
    }
}

// The cases mix lines a reader reshapes with lines it passes on. A bzr revision becomes one line
// that must still carry its branch nick, as BR:trunk between owner and message; git's "both
// modified:" becomes a bracketed mark before the path; svn's indented "M /trunk/parser.c" is
// expected at the start of its line. State lines such as "No commands remaining." are expected
// word for word.
TEST(VcsAiRoadsUnsaidLines, ReadersKeepOrCountEveryLineTheyDoNotKnow) {
    // A count stands for one run of dropped lines, not for the whole text. Git status has three
    // hints under the rebase state and two under "Unmerged paths:", so a 3 and a 2 are expected in
    // their places, not one 5. Fossil's counts of 2, 1 and 2 cover five of its seven summary
    // lines; the other two are not among the lines asked for.
    expect_lines_kept({
        {"git status in a rebase: its state lines stay, its hints are counted",
         "git status\ninteractive rebase in progress; onto f9f90b9\nLast command done (1 command done):\n"
         "   pick eb86eb3 Main change\nNo commands remaining.\nYou are currently rebasing branch 'main' on "
         "'f9f90b9'.\n  (fix conflicts and then run \"git rebase --continue\")\n  (use \"git rebase --skip\" to "
         "skip this patch)\n  (use \"git rebase --abort\" to check out the original branch)\n\nUnmerged paths:\n"
         "  (use \"git restore --staged <file>...\" to unstage)\n  (use \"git add <file>...\" to mark "
         "resolution)\n\tboth modified:   src/parser.c\n\nno changes added to commit (use \"git add\" and/or "
         "\"git commit -a\")\n",
         {"interactive rebase in progress; onto f9f90b9", "Last command done (1 command done):",
          "No commands remaining.", "You are currently rebasing branch 'main' on 'f9f90b9'.",
          "(3 git hint lines suppressed)", "Unmerged paths:", "(2 git hint lines suppressed)",
          "[both modified] src/parser.c", "no changes added to commit (use \"git add\" and/or \"git commit -a\")"}},
        {"git push rejected: git's hints are counted",
         "git push origin main\nTo /srv/git/app.git\n ! [rejected]        main -> main (fetch first)\n"
         "error: failed to push some refs to '/srv/git/app.git'\n"
         "hint: Updates were rejected because the remote contains work that you do\n"
         "hint: not have locally. This is usually caused by another repository pushing\n"
         "hint: to the same ref. You may want to first integrate the remote changes\n"
         "hint: (e.g., 'git pull ...') before pushing again.\n"
         "hint: See the 'Note about fast-forwards' in 'git push --help' for details.\n",
         {"error: failed to push some refs to '/srv/git/app.git'", "(5 git hint lines suppressed)"}},
        {"svn log -v: the changed paths stay",
         "svn log -v -l 2\n------------------------------------------------------------------------\n"
         "r4 | root | 2026-12-18 06:58:05 +0000 (Fri, 18 Dec 2026) | 1 line\nChanged paths:\n"
         "   M /trunk/parser.c\n\nTune "
         "step2\n------------------------------------------------------------------------\n"
         "r3 | root | 2026-12-18 06:58:05 +0000 (Fri, 18 Dec 2026) | 1 line\nChanged paths:\n"
         "   M /trunk/lexer.c\n\nTune "
         "step1\n------------------------------------------------------------------------\n",
         {"Changed paths:", "M /trunk/parser.c", "Changed paths:", "M /trunk/lexer.c"}},
        {"hg incoming: the source it compares with stays",
         "hg incoming\ncomparing with https://hg.example.org/app\nsearching for changes\nchangeset:   7:46d3c769fe06\n"
         "bookmark:    feat\ntag:         tip\nparent:      5:705b4e90e2d8\nuser:        Dev Example "
         "<dev@example.com>\ndate:        Fri Dec 18 06:58:00 2026 +0000\nsummary:     Origin change\n\n",
         {"comparing with https://hg.example.org/app"}},
        {"cvs update: its directory note stays where it stood",
         "cvs update\ncvs update: Updating .\nRCS file: /srv/cvsroot/proj/parser.c,v\nretrieving revision 1.4\n"
         "retrieving revision 1.5\nMerging differences between 1.4 and 1.5 into parser.c\nrcsmerge: warning: "
         "conflicts during merge\ncvs update: conflicts found in parser.c\nC parser.c\n? new.txt\n",
         {"cvs update: Updating .", "C parser.c", "? new.txt"}},
        {"bzr log: the branch each revision was committed on stays",
         "bzr log\n------------------------------------------------------------\nrevno: 2\ncommitter: Dev Example "
         "<dev@example.com>\nbranch nick: trunk\ntimestamp: Fri 2026-12-18 06:58:09 +0000\nmessage:\n  Tune "
         "step0\n------------------------------------------------------------\nrevno: 1\ncommitter: Dev Example "
         "<dev@example.com>\nbranch nick: trunk\ntimestamp: Fri 2026-12-18 06:58:08 +0000\nmessage:\n  Initial "
         "import\n",
         {"r2 Fri 20261218 06:58 +0000 OW:@Dev Example BR:trunk CM:Tune step0",
          "r1 Fri 20261218 06:58 +0000 OW:@Dev Example BR:trunk CM:Initial import"}},
        {"svn merge: its letter columns read, its conflict summary and another tool's table as written",
         "svn merge ^/trunk\n--- Merging r4 through r6 into '.':\nC    parser.c\n--- Recording mergeinfo for merge "
         "of r4 through r6 into '.':\n U   .\nSummary of conflicts:\n  Text conflicts: 1\n" +
             std::string(kPods),
         {"--- Merging r4 through r6 into '.':", "C parser.c", "Summary of conflicts:", "Text conflicts: 1",
          "NAME    READY   STATUS   RESTARTS   AGE", "api-1   0/1   CrashLoopBackOff   7   15m"}},
        {"fossil status: the checkout summary is counted where it stood",
         "fossil status\nrepository:   /srv/fossil/app.fossil\nlocal-root:   /home/dev/src/app/\nconfig-db:    "
         "/home/dev/.fossil\ncheckout:     b780f644bb8d43398d4762d0663c1081cb13ab49 2026-12-18 06:58:14 UTC\n"
         "parent:       315ae3b35b474a0c0c72b475402430584c7491f2 2026-12-18 06:58:13 UTC\ntags:         trunk\n"
         "comment:      Initial import (user: dev)\nEDITED     parser.c\n",
         {"(2 fossil checkout summary lines suppressed)", "(1 fossil checkout summary lines suppressed)",
          "(2 fossil checkout summary lines suppressed)", "ST:M parser.c"}},
    });
}

// The pods table has no echoed command of its own, so a reader in the middle of a block has to let
// go of it by its lines alone. Both rows must come out with their column blanks intact, neither
// taken for a file name nor joined to a commit message.
TEST(VcsAiRoadsUnsaidLines, AnotherToolsLinesAfterOrInsideABlockStayItsOwn) {
    // Holds the echoed command and the first commit, closed by a blank line. Git indents message
    // lines by four blanks, while the table that follows starts at the margin.
    const std::string log =
        "git log\ncommit 85769bfb00c1b6e53367e22f692410a9bc5896ac\nAuthor: Dev Example <dev@example.com>\n"
        "Date:   Fri Dec 18 06:57:50 2026 +0000\n\n    Retitle readme\n\n";
    // Carries no command, as it continues the same log. Its "commit" line comes right after the
    // table's last row, so the reader must take up the log again with no blank line to announce
    // it.
    const std::string earlier =
        "commit 5e0f388fa214f870385055f1c44c2d17e59d1e64\nAuthor: Dev Example <dev@example.com>\n"
        "Date:   Fri Dec 18 06:57:50 2026 +0000\n\n    Empty commit\n";
    // In the git log case the order of the lines is the point: were the table moved below both
    // commits, the search for 5e0f388fa2 would start after the table and fail. A commit read as
    // such shows its hash cut to ten characters, and "Fri Dec 18 06:57:50 2026 +0000" as "20261218
    // 06:57". The darcs case asks only for the table and leaves the form of the patch open.
    expect_lines_kept({
        {"after git status's untracked files",
         "git status\nOn branch main\nUntracked files:\n  (use \"git add <file>...\" to include in what will be "
         "committed)\n\tnotes.txt\n\nnothing added to commit but untracked files present (use \"git add\" to track)\n" +
             std::string(kPods),
         {"? notes.txt", "nothing added to commit but untracked files present (use \"git add\" to track)",
          "NAME    READY   STATUS   RESTARTS   AGE", "api-1   0/1   CrashLoopBackOff   7   15m"}},
        {"inside a git log, between two commits",
         log + std::string(kPods) + earlier,
         {"85769bfb00 @dev 20261218 06:57 Retitle readme", "NAME    READY   STATUS   RESTARTS   AGE",
          "api-1   0/1   CrashLoopBackOff   7   15m", "5e0f388fa2 @dev 20261218 06:57 Empty commit"}},
        {"after a darcs log's last patch",
         "darcs log\npatch 9cd3a7498249fa7fd216ec7a03f1fd21c4e00530\nAuthor: Dev Example <dev@example.com>\n"
         "Date:   Fri Dec 18 06:58:15 UTC 2026\n  * Initial import\n" +
             std::string(kPods),
         {"NAME    READY   STATUS   RESTARTS   AGE", "api-1   0/1   CrashLoopBackOff   7   15m"}},
    });
}

// The hunk is full of text that a reader might shorten elsewhere: double blanks, a full timestamp,
// a size in bytes. In a diff these are the content of a source file, so they must come out
// unchanged, leading marker columns included. The header adds up: "two" is new against the first
// parent and "three" against the second, so each parent has 3 lines and the merge 4.
TEST(VcsAiRoadsUnsaidLines, AMergesCombinedHunksStandAsWrittenWhereTheyStood) {
    // A merge's combined diff: one marker column per parent, its header's
    // counts one per parent and one for the merge.
    const std::string combined =
        "diff --cc src/a.c\nindex 1a2b3c4,5d6e7f8..9a8b7c6\n--- a/src/a.c\n+++ b/src/a.c\n"
        "@@@ -1,3 -1,3 +1,4 @@@ int  main()\n  one  =  1\n+ two   2020-01-05 14:03:09 +0100\n +three\n"
        "  four    4096 bytes\n";
    // Shared by the three cases, so that a combined hunk is held to the same text whichever
    // command printed it.
    const std::vector<std::string> hunk = {"@@@ -1,3 -1,3 +1,4 @@@ int  main()", "  one  =  1",
                                           "+ two   2020-01-05 14:03:09 +0100", " +three", "  four    4096 bytes"};
    // With a commit before the diff, the commit's single line and the "diff --cc" header must come
    // first. The index, "---" and "+++" lines are not asked for, so their handling is left open
    // here.
    std::vector<std::string> after_commit = {"85769bfb00 @dev 20261218 06:57 Merge branch 'feat'", "diff --cc src/a.c"};
    after_commit.insert(after_commit.end(), hunk.begin(), hunk.end());
    // Has no echoed command, so that both git show and git log can be put before it. Its "Merge:"
    // line names two parents, matching the two marker columns of the hunk.
    const std::string merge_commit =
        "commit 85769bfb00c1b6e53367e22f692410a9bc5896ac\nMerge: 1a2b3c4 5d6e7f8\nAuthor: Dev Example "
        "<dev@example.com>\nDate:   Fri Dec 18 06:57:50 2026 +0000\n\n    Merge branch 'feat'\n\n";
    // The plain git diff asks for the hunk alone; the other two also check that reading a commit
    // first does not change how the diff after it is read.
    expect_lines_kept({
        {"git diff", "git diff\n" + combined, hunk},
        {"git show", "git show\n" + merge_commit + combined, after_commit},
        {"git log -p", "git log -p --cc\n" + merge_commit + combined, after_commit},
    });
}

// Progress lines overwrite one another on a terminal but pile up in captured text. The
// intermediate ones may go, while the closing "done." line of a phase and the pack's total must
// stay, with their numbers unchanged.
TEST(VcsAiRoadsUnsaidLines, TheCountsAToolStatesStandAsItWroteThem) {
    expect_lines_kept({
        {"git fetch: each phase's last state and the pack's total",
         "git fetch --progress origin\nremote: Enumerating objects: 8, done.        \n"
         "remote: Counting objects:  12% (1/8)        \nremote: Counting objects:  50% (4/8)        \n"
         "remote: Counting objects: 100% (8/8)        \nremote: Counting objects: 100% (8/8), done.        \n"
         "remote: Compressing objects:  20% (1/5)        \nremote: Compressing objects: 100% (5/5)        \n"
         "remote: Compressing objects: 100% (5/5), done.        \n"
         "remote: Total 5 (delta 2), reused 0 (delta 0), pack-reused 0        \n"
         "From https://git.example.org/app\n   9316b42..3d2e264  main       -> origin/main\n",
         {"remote: Enumerating objects: 8, done.", "(3 transfer progress lines suppressed)",
          "remote: Counting objects: 100% (8/8), done.", "remote: Compressing objects: 100% (5/5), done.",
          "remote: Total 5 (delta 2), reused 0 (delta 0), pack-reused 0"}},
        {"git push: the objects written and the pack's total",
         "git push --progress origin main\nEnumerating objects: 4, done.\nCounting objects:  25% (1/4)\n"
         "Counting objects: 100% (4/4)\nCounting objects: 100% (4/4), done.\nDelta compression using up to 8 "
         "threads\nCompressing objects: 100% (3/3), done.\nWriting objects:  33% (1/3)\nWriting objects: 100% "
         "(3/3)\nWriting objects: 100% (3/3), done.\nTotal 3 (delta 0), reused 0 (delta 0), pack-reused 0\n"
         "To https://git.example.org/app.git\n   1bde892..9316b42  main -> main\n",
         {"Enumerating objects: 4, done.", "Counting objects: 100% (4/4), done.",
          "Compressing objects: 100% (3/3), done.", "Writing objects: 100% (3/3), done.",
          "Total 3 (delta 0), reused 0 (delta 0), pack-reused 0"}},
        {"git status -sb: how far the branch is ahead of and behind its upstream",
         "git status -sb\n## main...origin/main [ahead 2, behind 3]\n M src/parser.c\n?? notes.txt\n",
         {"BR:main...origin/main [ahead 2, behind 3]", "M src/parser.c", "? notes.txt"}},
    });
}

}  // namespace
}  // namespace zantibrel
