/*
 * Checks the p4 entry functions for the other, status, log and diff families, then some of the
 * parsers on their own. An entry takes either plain text or the block input that
 * read_vcs_block_input builds from it, and picks a compactor by the echoed command and the look of
 * the output. Several tests feed both forms and expect the same result. Router choices are told
 * apart only by the text that comes out, so each such input is picked to look different under
 * another compactor.
 */
#include <gtest/gtest.h>

#include <string>

#include "plugins/vcs/tools/p4/p4_ai_compactors.hpp"
#include "plugins/vcs/tools/p4/diff_compactor.hpp"
#include "plugins/vcs/tools/p4/parser_compactors.hpp"
#include "vcs_block_test_support.hpp"
#include "vcs_p4_compactor_cases.hpp"

namespace zantibrel::vcs_p4 {
namespace {

using testing::expect_compacted;
using testing::expect_compacted_under_echo;
using zantibrel::testing::kVcsToolRoutes;

// Mended: the fields the summary does not state are counted.
constexpr const char* kInfoCompacted =
    "p4 info\nUser: ann | Client: ann-ws | Host: build7\nRoot: /home/ann/ws\nCwd: /home/ann/ws/src\n"
    "Server: 1666 | SRoot: /p4root\nSDate: 2024/01/15 10:30:45 | Ver: P4D/2023.1 | Case: sensitive\n(3 p4 info field "
    "lines suppressed)";

// The body has 13 fields and the summary states ten of them. Client address, server uptime and
// server license are the three behind the count on the last line.
TEST(P4Entries, OtherFamilyFoldsInfoOutput) {
    const std::string info = std::string("p4 info\n") + testing::kP4InfoBody;
    EXPECT_EQ(compact_p4_other_for_ai(info), kInfoCompacted);
    // A field the parser does not know is kept as written, ahead of the count, and does not raise
    // it.
    EXPECT_EQ(compact_p4_other_for_ai(info + "ServerID: main\n"),
              "p4 info\nUser: ann | Client: ann-ws | Host: build7\nRoot: /home/ann/ws\nCwd: /home/ann/ws/src\n"
              "Server: 1666 | SRoot: /p4root\nSDate: 2024/01/15 10:30:45 | Ver: P4D/2023.1 | Case: "
              "sensitive\nServerID: main\n(3 p4 info field lines suppressed)");
    EXPECT_EQ(compact_p4_other_for_ai(read_vcs_block_input(info, kVcsToolRoutes)), kInfoCompacted);
}

TEST(P4Entries, StatusFamilyWritesOpenedFilesAsActionLines) {
    // The revision goes when the file is in the default change and stays when the change has a
    // number: "#3" is dropped, "#1" is kept.
    EXPECT_EQ(compact_p4_status_for_ai(
                  "p4 opened\n//depot/a.c#3 - edit default change (text)\n//depot/b.c#1 - add change 12 (text)\n"),
              "p4 opened\nM://depot/a.c\nA://depot/b.c#1");
    // The letter must come from the action word, not the path: "remove" in the file name would
    // otherwise turn this edit into a D.
    EXPECT_EQ(compact_p4_status_for_ai("p4 opened\n//depot/src/remove_user.c#2 - edit change 3 (text)\n"),
              "p4 opened\nM://depot/src/remove_user.c#2");
}

TEST(P4Entries, LogFamilyWritesChangeHeaders) {
    EXPECT_EQ(compact_p4_log_family_for_ai(
                  "p4 changes -m 1\nChange 123 on 2024/01/15 10:30:00 by alice@ws *pending* 'Fix bug'\n"),
              "p4 changes -m 1\nCH:123 CR:20240115 OW:@alice ST:pending CM:Fix bug");
    // In this family a describe header is written like one from changes, with an ST field and no
    // blank after "CM:"; the diff family's form of the same kind of header differs in both.
    EXPECT_EQ(compact_p4_log_family_for_ai(
                  "p4 describe -s 5\nChange 5 by bob@ws on 2024/01/15 10:30:00\n\n\tFix crash\n\tin parser\n"),
              "p4 describe -s 5\nCH:5 CR:20240115 OW:@bob ST:submitted CM:Fix crash in parser");
}

TEST(P4Entries, DiffEntryWritesTheDescribedChange) {
    const std::string describe =
        "p4 describe 123\nChange 123 by alice@ws on 2024/01/15 10:30:00\n\n\tFix bug\n\nAffected files ...\n\n"
        "... //depot/a.c#3 edit\n\nDifferences ...\n\n==== //depot/a.c#3 (text) ====\n\n@@ -1 +1 @@\n-old\n+new\n";
    const std::string expected =
        "p4 describe 123\nCH:123 CR:20240115 OW:@alice CM: Fix bug\nAffected files ...\nM://depot/a.c\nDifferences "
        "...\nDIFF://depot/a.c\n@@ -1 +1 @@\n-old\n+new";
    EXPECT_EQ(compact_p4_diff_for_ai(describe), expected);
    // The same describe text read into a block first must not change the result.
    EXPECT_EQ(compact_p4_diff_for_ai(read_vcs_block_input(describe, kVcsToolRoutes)), expected);
}

TEST(P4Entries, OtherFamilyFstatAndDirs) {
    // Known fields get short labels (DF, REV, TYPE), others keep their own name, and all are
    // joined on one row.
    EXPECT_EQ(compact_p4_other_for_ai("p4 fstat //depot/a.c\n... depotFile //depot/a.c\n... headRev 3\n"
                                      "... headType text\n... action edit\n... clientFile /ws/a.c\n"),
              // Mended: the workspace's fields stay.
              "p4 fstat //depot/a.c\nDF://depot/a.c REV:3 TYPE:text action:edit clientFile:/ws/a.c");
    const char* dirs = "p4 dirs //depot/main/*\n//depot/main/a\n//depot/main/b\n//depot/main/c\n";
    // Three full paths take 45 characters with their newlines, the root line and three names only
    // 26, so the root form is chosen.
    EXPECT_EQ(compact_p4_other_for_ai(read_vcs_block_input(dirs, kVcsToolRoutes)),
              "p4 dirs //depot/main/*\nroot: //depot/main/\na\nb\nc\n");
}

// Which compactor a router chose, told by what it makes of a text that
// several tests claim.
TEST(P4Entries, RoutersAskTheirTestsInOrder) {
    // fstat output under an echoed where command: the fstat row comes first.
    const char* fstat_under_where = "p4 where //depot/a.c\n... depotFile //depot/a.c\n... headRev 3\n";
    EXPECT_EQ(compact_p4_other_for_ai(read_vcs_block_input(fstat_under_where, kVcsToolRoutes)),
              "p4 where //depot/a.c\nDF://depot/a.c REV:3");
    // An echoed integrate command reaches the copy compactor from both families,
    // which keeps the "... " the fallback would take off.
    const char* integrate = "p4 integrate //a/... //b/...\n//b/... - all revision(s) already integrated.\n... note\n";
    // The unary plus turns each lambda into a plain function pointer. Two closures have different
    // types, and the braced list could not be deduced from them.
    for (const auto& compact : {+[](const VcsBlockInput& in) { return compact_p4_other_for_ai(in); },
                                +[](const VcsBlockInput& in) { return compact_p4_status_for_ai(in); }}) {
        EXPECT_EQ(compact(read_vcs_block_input(integrate, kVcsToolRoutes)),
                  "p4 integrate //a/... //b/...\n//b/... - all revision(s) already integrated.\n... note");
        // Without the tool routes the same text loses the "... " before "note", the mark of the
        // fallback; the copy compactor is reached only when the routes are passed.
        EXPECT_EQ(compact(read_vcs_block_input(integrate, std::nullopt)),
                  "p4 integrate //a/... //b/...\n//b/... - all revision(s) already integrated.\nnote");
    }
    // Opened output has no row in the other family: the fallback takes it.
    const char* opened = "p4 opened\n... //depot/a.c#3 - edit default change (text)\n";
    // The fallback takes off just the leading "... " and leaves revision and action in place; the
    // status family turns the same line into an action line.
    EXPECT_EQ(compact_p4_other_for_ai(opened), "p4 opened\n//depot/a.c#3 - edit default change (text)");
    EXPECT_EQ(compact_p4_status_for_ai(opened), "p4 opened\nM://depot/a.c");
    // The echoed users, workspaces and depot commands pick their listings.
    EXPECT_EQ(compact_p4_other_for_ai(read_vcs_block_input("p4 users\nann <ann@x.org>  (Ann)\n", kVcsToolRoutes)),
              "p4 users\nann <ann (Ann)");
    EXPECT_EQ(compact_p4_other_for_ai(read_vcs_block_input("p4 workspaces\nClient  ws  root\n", kVcsToolRoutes)),
              "p4 workspaces\nClient ws root");
    // The heading keeps its double blank while the row below is squeezed to single ones.
    EXPECT_EQ(compact_p4_other_for_ai(
                  read_vcs_block_input("p4 depot\nDepot  depottype description\nd  local\n", kVcsToolRoutes)),
              "p4 depot\nDepot  depottype description\nd local");
    // Labels come before changes in the log family; filelog and shelve too.
    EXPECT_EQ(compact_p4_log_family_for_ai("p4 labels\nLabel r1 2024/01/02 'by ci'\nChange 1 on 2024/01/02 by a@b\n"),
              "p4 labels\nLabel r1 2024/01/02 by ci\nChange 1 on 2024/01/02 by a@b\n");
    EXPECT_EQ(compact_p4_log_family_for_ai("p4 filelog a.c\n... #2 change 4 edit 2024/01/02 by a@b (text)\n"),
              "p4 filelog a.c\n#2|CH:4|M|2024-01-02|@a@b");
    // Mended: the shelve's result stays.
    EXPECT_EQ(compact_p4_log_family_for_ai("p4 shelve\nShelve change 5 created.\n"),
              "p4 shelve\nShelve change 5 created.");
}

// Empty input must pass through every entry and come out empty, with no echo or count line added.
TEST(P4Entries, TheEmptyTextReachesTheLastRow) {
    EXPECT_EQ(compact_p4_other_for_ai(""), "");
    EXPECT_EQ(compact_p4_status_for_ai(""), "");
    EXPECT_EQ(compact_p4_log_family_for_ai(""), "");
    EXPECT_EQ(compact_p4_diff_for_ai(""), "");
    // The last row of the other and status families keeps a problem that is noise elsewhere.
    EXPECT_EQ(compact_p4_other_for_ai("p4 resolve -n\n1 conflict remaining\n"), "p4 resolve -n\n1 conflict remaining");
    EXPECT_EQ(compact_p4_log_family_for_ai("p4 changes\nlisting\n"), "p4 changes\nlisting");
}

TEST(P4ParserCompactors, KeepTheEchoOnce) {
    // Blank input is returned untouched. A first line that is no p4 command is kept and also
    // parsed, so "User name: ann" appears both as written and shortened.
    expect_compacted("compact_p4_info", compact_p4_info,
                     {
                         {"   \n\t\n", "   \n\t\n"},
                         {"User name: ann\n", "User name: ann\nUser: ann"},
                         {"p4 info\nServerID: main\n", "p4 info\nServerID: main"},
                     });
    // Only the first two blanks split the line; the local path takes all that is left, so a blank
    // inside it survives.
    expect_compacted_under_echo("compact_p4_where", compact_p4_where,
                                {{"//depot/a //ws/a /home/a b", "depot: //depot/a\nclient: //ws/a\nlocal: /home/a b"}});
    // Each reverted file becomes an R line with its revision kept, and the closing total is cut to
    // its number and verb.
    expect_compacted_under_echo("compact_p4_revert", compact_p4_revert,
                                {{"//depot/a.c#3 - reverted\n3 files reverted.", "R //depot/a.c#3\n3 reverted"}});
    expect_compacted_under_echo("compact_p4_resolve", compact_p4_resolve,
                                {{"//ws/a.c - resolved using theirs", "theirs: //ws/a.c"}});
}

TEST(P4ParserCompactors, DirsWriteTheirRootOnceWhenThatIsShorter) {
    // The root form is used only when strictly shorter. For //depot/a and //depot/b both forms
    // take 19 characters, so the plain paths stay; with //depot/x/ and //depot/x/y it is 21
    // against 22 and the root wins. A path equal to the root is written ".", and lines that are no
    // path follow as they are. The root ends at a slash, so the last two names, which differ only
    // in their final byte, are never split inside a character.
    expect_compacted(
        "compact_p4_dirs", compact_p4_dirs,
        {
            {"//depot/main/a\n//depot/main/b\n//depot/main/c\n", "//depot/main/a\nroot: //depot/main/\na\nb\nc\n"},
            {"p4 dirs //depot/*\n//depot/a\n//depot/b\n", "p4 dirs //depot/*\n//depot/a\n//depot/b"},
            {"p4 dirs //*\n//a\n//b\n", "p4 dirs //*\n//a\n//b"},
            {"p4 dirs x\n//depot/x/\n//depot/x/y\n", "p4 dirs x\nroot: //depot/x/\n.\ny\n"},
            {"p4 dirs x\n//depot/x/\n//depot/x//yy\nnote\n", "p4 dirs x\nroot: //depot/x/\n.\nyy\nnote\n"},
            {"p4 dirs x\n//depot/main/a\nno such file\n", "p4 dirs x\n//depot/main/a\nno such file"},
            {"p4 dirs x\n//depot/main/\xC3\xA9t\xC3\xA9\n//depot/main/\xC3\xA9t\xC3\xA0\n",
             "p4 dirs x\nroot: //depot/main/\n\xC3\xA9t\xC3\xA9\n\xC3\xA9t\xC3\xA0\n"},
        });
}

TEST(P4ParserCompactors, LabelsCutTheirTimeOfDay) {
    // The third word is cut to five bytes, so 12:34:56 becomes 12:34, but only when another word
    // follows. After "Label" the time is the fourth word and stays whole. The last case has eight
    // bytes in that place too: a cut at five would halve the third two-byte letter, so it falls
    // back to four and keeps two whole letters.
    expect_compacted("compact_p4_labels", compact_p4_labels,
                     {
                         {"r1 a/b 12:34:56 x\n", "r1 a/b 12:34:56 x\nr1 a/b 12:34 x\n"},
                         {"p4 labels\nr1 a/b 12:34:56 x\n", "p4 labels\nr1 a/b 12:34 x\n"},
                         {"p4 labels\nr1   a/b 12:34:56 x", "p4 labels\nr1 a/b 12:34 x"},
                         {"p4 labels\nLabel r1 2024/01/02 12:34:56 'long description'\n",
                          "p4 labels\nLabel r1 2024/01/02 12:34:56 long description\n"},
                         {"p4 labels\nr1 a/b 12:34:56\n", "p4 labels\nr1 a/b 12:34:56\n"},
                         {"p4 labels\nr1 a/b \xC3\xA9\xC3\xA9\xC3\xA9:: x\n", "p4 labels\nr1 a/b \xC3\xA9\xC3\xA9 x\n"},
                     });
}

}  // namespace
}  // namespace zantibrel::vcs_p4
