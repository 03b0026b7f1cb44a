/*
 * Checks that compaction doesn't swallow or distort errors, rejections and conflicts. One table of
 * slices feeds two tests. The first runs each slice with its own forced family and looks in the
 * restored text for what must survive and what must not have been written. The second ignores
 * those expectations, adds a report of trouble to each slice and hands it to a helper that tries
 * every family. A new table entry is therefore tested both ways, and its input must begin with the
 * tool's name and a blank, because the second test reads the tool from there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vcs_ai_road_test_support.hpp"
#include "vcs_trouble_survival.hpp"

namespace zantibrel {
namespace {

using testing::plugin_listing_every_tool;
using testing::restored_on_road;

// Gives 22 annotated rows, such as "1      alice int v1;" after the indentation, and then an error
// that is no row. The case forbids "rsvn", which would appear if the error's first word were
// written like a revision with an r before it.
std::string svn_blame_with_error() {
    std::string text = "svn blame parser.c\n";
    for (int line = 1; line <= 22; ++line) {
        text += "    " + std::to_string(line) + "      alice int v" + std::to_string(line) + ";\n";
    }
    return text + "svn: E170013: Unable to connect to a repository at URL 'svn://example.com/repo'\n";
}

// Holds one file for each of git's seven unmerged states. Each must keep its own wording, as in
// "[both modified] a.txt"; a plain "M a.txt" would hide that the file is still in conflict.
const std::string kGitUnmergedStatus =
    "git status\nOn branch main\nYou have unmerged paths.\n  (fix conflicts and run \"git commit\")\n\n"
    "Unmerged paths:\n  (use \"git add/rm <file>...\" as appropriate to mark resolution)\n"
    "\tboth modified:   a.txt\n\tdeleted by them: b.txt\n\tdeleted by us:   c.txt\n\tadded by us:     d.txt\n"
    "\tadded by them:   e.txt\n\tboth added:      f.txt\n\tboth deleted:    g.txt\n\n"
    "no changes added to commit (use \"git add\" and/or \"git commit -a\")\n";

// A slice on the AI road, what its restored result must hold and what it
// must not, white space aside in both.
struct TroubleCase {
    const char* name;
    std::string input;
    // Each entry is compared after white space is removed from it and from the result, so the
    // columns may be written with the tool's own padding.
    std::vector<std::string> held;
    // These are searched for with their white space as written, because some depend on a line
    // break: "x.dat\n" matches a line that ends in the bare name, but not the error itself, where
    // a quote follows the name.
    std::vector<std::string> absent;
    std::uint8_t forced_family = 0;
};

// The table is built on the first call and lives until the program ends, so the references and
// string views that the tests take into it stay valid.
const std::vector<TroubleCase>& trouble_cases() {
    // The forbidden texts show how a line could be misread. A file quoted in an error must not
    // join the tagged files as "ST:tag(v0_1) x.dat", and the sentence end "left in tree." must not
    // become the conflict's file as "CONFLICT:tree.". For svn update, the letters C, U and G must
    // stay apart, so "M src/a.c" is refused. In the make rules, forced onto the status road, "CC
    // ?= cc" must not lose its first letter as if it were a status column; they hold no required
    // text.
    static const std::vector<TroubleCase> cases = {
        {"git status fatal",
         "git status\nOn branch main\nfatal: index file corrupt\n",
         {"BR:main", "fatal: index file corrupt"},
         {}},
        {"bzr log error",
         "bzr log\n------------------------------------------------------------\nrevno: 1\n"
         "committer: Ann Lee <ann@example.com>\nbranch nick: trunk\ntimestamp: Mon 2024-01-15 10:30:00 +0000\n"
         "message:\n  first commit\n"
         "brz: ERROR: Connection error: Could not connect to example.com:4155 [Errno 111] Connection refused\n",
         {"CM:first commit",
          "brz: ERROR: Connection error: Could not connect to example.com:4155 [Errno 111] Connection refused"},
         {}},
        {"darcs log failed",
         "darcs log\ndarcs failed:  Not a repository: ../streaming\n",
         {"darcs failed:  Not a repository: ../streaming"},
         {}},
        {"darcs log error after the command",
         "darcs log\ndarcs: error: cannot open 'x.dat': Permission denied\n"
         "patch fd7610999f85fc172e550ebc50d1bec645c1d6d4\nAuthor: Ann Lee <ann@example.com>\n"
         "Date:   Sun Dec 13 12:34:18 UTC 2026\n  * Lower the argument limit\n",
         {"darcs: error: cannot open 'x.dat': Permission denied"},
         {}},
        {"cvs tag error naming a quoted file",
         "cvs tag v0_1\ncvs tag: Tagging src\nT src/alpha.c\nT src/beta.c\nT src/gamma.c\nT src/delta.c\n"
         "darcs: error: cannot open 'x.dat': Permission denied\nT src/epsilon.c\nT src/zeta.c\nT src/eta.c\n",
         {"darcs: error: cannot open 'x.dat': Permission denied"},
         {"ST:tag(v0_1) x.dat"}},
        {"cvs edit error naming a quoted file",
         "cvs edit src/a.c src/b.c\nx-helper: error: cannot open 'x.dat': Permission denied\n"
         "'src/a.c' edited by ann\n'src/b.c' edited by ann\n'src/c.c' edited by ann\n",
         {"x-helper: error: cannot open 'x.dat': Permission denied"},
         {"x.dat\n"}},
        {"cvs diff denied",
         "cvs diff -u\ncvs server: Permission denied in repository /cvsroot/x\nIndex: a.c\n" + std::string(67, '=') +
             "\nRCS file: /cvsroot/x/a.c,v\nretrieving revision 1.1\ndiff -u -r1.1 a.c\n--- a.c\n+++ a.c\n"
             "@@ -1 +1 @@\n-old\n+new\n",
         {"cvs server: Permission denied in repository /cvsroot/x", "+new"},
         {}},
        {"svn blame error",
         svn_blame_with_error(),
         {"svn: E170013: Unable to connect to a repository at URL 'svn://example.com/repo'"},
         {"rsvn"}},
        {"git push rejected",
         "git push\nTo https://example.com/r.git\n ! [rejected]        main -> main (fetch first)\n"
         "error: failed to push some refs to 'https://example.com/r.git'\n"
         "hint: Updates were rejected because the remote contains work that you do\n",
         {"! [rejected]        main -> main (fetch first)",
          "error: failed to push some refs to 'https://example.com/r.git'"},
         {},
         2},
        {"git push new branch",
         "git push -u origin feature\nTotal 3 (delta 1), reused 0 (delta 0)\nTo https://example.com/r.git\n"
         " * [new branch]      feature -> feature\nbranch 'feature' set up to track 'origin/feature'.\n",
         {"* [new branch]      feature -> feature", "branch 'feature' set up to track 'origin/feature'."},
         {},
         2},
        {"git status unmerged",
         kGitUnmergedStatus,
         {"You have unmerged paths.", "[both modified] a.txt", "[deleted by them] b.txt", "[deleted by us] c.txt",
          "[added by us] d.txt", "[added by them] e.txt", "[both added] f.txt", "[both deleted] g.txt"},
         {"M a.txt"}},
        {"git stash pop conflict",
         "git stash pop\nAuto-merging a.txt\nCONFLICT (content): Merge conflict in a.txt\nOn branch main\n"
         "Unmerged paths:\n  (use \"git restore --staged <file>...\" to unstage)\n\tboth modified:   a.txt\n"
         "\tdeleted by us:   c.txt\n\nThe stash entry is kept in case you need it again.\n",
         {"CONFLICT", "[both modified] a.txt", "[deleted by us] c.txt"},
         {"M a.txt"}},
        {"git short status conflicts",
         "git status -s\nUU a.txt\nDU b.txt\nUD c.txt\nAA d.txt\nDD e.txt\nAU f.txt\n",
         {"UU a.txt", "DU b.txt", "UD c.txt", "AA d.txt", "DD e.txt", "AU f.txt"},
         {}},
        {"git merge modify/delete",
         "git merge del\nCONFLICT (modify/delete): notes.txt deleted in del and modified in HEAD.  Version HEAD of "
         "notes.txt left in tree.\nAutomatic merge failed; fix conflicts and then commit the result.\n",
         {"(modify/delete): notes.txt deleted in del and modified in HEAD", "merge failed"},
         {"CONFLICT:tree."}},
        {"git commit of nothing",
         "git commit -m x\nOn branch main\nUntracked files:\n  (use \"git add <file>...\" to include in what will be "
         "committed)\n\tnew.txt\n\nnothing added to commit but untracked files present (use \"git add\" to track)\n",
         {"nothing added to commit but untracked files present"},
         {}},
        {"svn update letters",
         "svn update\nUpdating '.':\nC    src/b.c\nU    src/a.c\nG    src/c.c\nUpdated to revision 5.\n",
         {"C src/b.c", "U src/a.c", "G src/c.c"},
         {"! src/b.c", "M src/a.c", "M src/c.c"}},
        {"git make rule as status", "git show HEAD:Makefile\nCC ?= cc\nCFLAGS ?= -O2\n", {}, {"\nC ?= cc"}, 1},
        {"svn make rule as status", "svn cat Makefile\nCC ?= cc\nCFLAGS ?= -O2\n", {}, {"\nC ?= cc"}, 1},
        {"darcs make rule as status", "darcs show contents Makefile\nCC ?= cc\nCFLAGS ?= -O2\n", {}, {"\nC ?= cc"}, 1},
    };
    return cases;
}

TEST(VcsAiRoadsTrouble, EveryReportOfTroubleAndEveryConflictKeepsItsText) {
    for (const TroubleCase& c : trouble_cases()) {
        const std::string restored = restored_on_road(plugin_listing_every_tool(), c.input, c.forced_family);
        // Roads may squeeze columns, so "! [rejected]        main -> main" must also match when a
        // single blank is left. The failure message prints the restored text with its spacing
        // intact.
        const std::string spaceless = without_ascii_space(restored);
        for (const std::string& held : c.held) {
            EXPECT_NE(spaceless.find(without_ascii_space(held)), std::string::npos)
                << c.name << " lost \"" << held << "\":\n"
                << restored;
        }
        for (const std::string& absent : c.absent) {
            // The added line break lets a forbidden text that begins with one match on the first
            // line too: "\nC ?= cc" is then found wherever a line starts so, yet not in "CC ?=
            // cc", where another C comes first.
            EXPECT_EQ(("\n" + restored).find(absent), std::string::npos) << c.name << " wrote \"" << absent << "\":\n"
                                                                         << restored;
        }
    }
}

// The cases' own slices under a report of trouble of their tool, after the
// echoed command and at the end: every road and forced family keeps it.
TEST(VcsAiRoadsTrouble, AReportOfTroubleSurvivesEveryRoadOfTheCasesSlices) {
    for (const TroubleCase& c : trouble_cases()) {
        // The first word of the echoed command is the tool, so "git status" gives "git" and
        // selects the report written in that tool's shape.
        const std::string_view tool = std::string_view(c.input).substr(0, c.input.find(' '));
        const std::string_view report = testing::tool_report_of_trouble(tool);
        // The case's own forced_family is not passed on, since the helper goes through the
        // families itself; the name only labels a failure.
        testing::expect_report_survives_every_family(plugin_listing_every_tool(), c.name,
                                                     testing::with_report_around(c.input, report), report);
    }
}

}  // namespace
}  // namespace zantibrel
