/*
 * Feeds echoed version control commands with their output through compact_on_road and checks that
 * what people wrote survives: changed lines, ids, commit messages and annotated source. Most tests
 * fill a table of ContentCase and hand it to expect_content_kept, which looks for whole lines and
 * for texts and also bounds the result's length. The annotate test builds its listings from one
 * shared set of source lines instead, runs each under several forced families and looks only at
 * how lines end. The shared message and hunk hold dates, sizes and doubled blanks on purpose,
 * since a shortening pass that touched them would change the expected text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "vcs_ai_road_test_support.hpp"

namespace zantibrel {
namespace {

using testing::compact_on_road;

// Puts a newline around both strings, so the first and last lines match like the others and a part
// of a line does not: "new" is sought as "\nnew\n" and is not found in "+new". Because a newline
// is added at the end of the text, a result that lost its own final newline still matches; a case
// that cares about it lists the newline in kept_texts, as the blank context line does with "+new\n
// \n".
bool holds_line(std::string_view text, std::string_view line) {
    return ("\n" + std::string(text) + "\n").find("\n" + std::string(line) + "\n") != std::string::npos;
}

// One command with its output, and what must be left of it. Cases are written as brace lists, so
// the order of the fields matters, and forced_family stands last so that a case can leave it out.
// Two empty lists are allowed: then the length of the result is the only thing checked.
struct ContentCase {
    const char* name;
    std::string input;
    // Lines the result holds as written, each a whole line.
    std::vector<std::string> kept_lines;
    // Texts the result holds somewhere.
    std::vector<std::string> kept_texts;
    // The family forced onto the slice (0: none), for output whose command
    // only a capability's intents name as a log.
    std::uint8_t forced_family = 0;
};

// The road's result holds each case's lines and texts and is never longer
// than its input.
void expect_content_kept(const std::vector<ContentCase>& cases) {
    for (const ContentCase& c : cases) {
        // Each call makes its own switches and harness, and only the plugin is shared between
        // cases, so the family is passed anew for each case.
        const std::string out = compact_on_road(c.input, c.forced_family);
        for (const std::string& line : c.kept_lines) {
            // An EXPECT rather than an ASSERT lets the remaining lines and cases run after a
            // failure, so the message has to carry the case name and the full result.
            EXPECT_TRUE(holds_line(out, line)) << c.name << ": no line \"" << line << "\" in\n" << out;
        }
        // These may stand anywhere, because the road can put a message on one line with other
        // fields. A text may also span lines: some cases give the complete input here, which
        // proves that it came back unchanged.
        for (const std::string& text : c.kept_texts) {
            EXPECT_NE(out.find(text), std::string::npos) << c.name << ": no \"" << text << "\" in\n" << out;
        }
        // The bound counts the echoed command line too, since it is part of the input. Equal
        // length is accepted, which is what an input handed back as written gives.
        EXPECT_LE(out.size(), c.input.size()) << c.name << ":\n" << out;
    }
}

// A hunk whose removed and added lines differ only in the milliseconds, .123 against .999. Cutting
// either timestamp to whole seconds would make the two sides read the same and lose the change, so
// the diff cases append this text after each tool's own headers.
const std::string kChangedLines =
    "@@ -1,3 +1,3 @@\n def f():\n-    TS = \"2024-01-15 10:30:45.123\"\n+    TS = \"2024-01-15 10:30:45.999\"\n"
    "     return TS\n";
// The lines of the hunk above without its "@@" line, which the diff cases therefore do not
// require. Each entry keeps its leading blank, minus or plus, and must be changed together with
// the hunk, character for character.
const std::vector<std::string> kChangedLineList = {" def f():", "-    TS = \"2024-01-15 10:30:45.123\"",
                                                   "+    TS = \"2024-01-15 10:30:45.999\"", "     return TS"};

// The family a capability's intents give a log command.
constexpr std::uint8_t kForcedLog = 2;

// A commit's header in git's long form.
const std::string kCommitHeader =
    "commit 0123456789abcdef0123456789abcdef01234567\nAuthor: Alice <alice@example.com>\n"
    "Date:   Mon Jan 15 10:30:45 2024 +0000\n";
// A message line holding a size, a date and doubled spaces, which the road's
// passes would rewrite were it framing.
const std::string kMessage = "The buffer is 2048 bytes  since 2024-01-15 10:30:45.";
// Built from kMessage when the program starts. Objects at this level in one file are initialized
// in the order they are written, so this has to stay below kMessage. The four blanks are the
// indent git's long log gives a message.
const std::string kMessageLine = "    " + kMessage;

// Covers diffs, ids and messages for each tool. Hunk lines are required as whole lines, since a
// diff is of no use once a line's marker or spacing shifts. Messages are mostly required as texts,
// because the compaction may put an author, a tag or a neighbouring message on the same line.
TEST(VcsAiRoadsContent, ContentCodeIdsDatesAndSizesComeBackAsWritten) {
    // Logs their readers give back as they came: fossil's tagged form of
    // these entries is longer than the log, and a log under fifty bytes is
    // too short to compact. They come back as written.
    const std::string longer_when_tagged =
        "fossil log\n2024-01-16 bob def456 " + kMessage + "\n2024-01-15 alice abc123 Add tests\n";
    // The echoed command takes 11 bytes and the entry 33, 44 in all, which is under the fifty. The
    // entry still holds a date, a size and a doubled blank, so a pass that rewrote it anyway would
    // show.
    const std::string too_short = "fossil log\n[a] 2024-01-15 [a] 2048 bytes  x\n";
    // darcs indents each file line of its compaction: unindented ones make
    // it longer than the log.
    // The patch's files indented under it, one blank each, come back
    // indented by two.
    const std::string darcs_longer_when_compacted = "darcs log\npatch abc\n  * " + kMessage +
                                                    "\n M ./a.c\n M ./b.c\n M ./c.c\n M ./d.c\n M ./e.c\n M ./f.c\n "
                                                    "M ./g.c\n M ./h.c\n";
    // Where the expected text differs from the input, it fixes the compact form as well. A
    // reflog's "checkout: moving from main to dev" becomes "co:main->dev", and a shortlog's two
    // subjects are joined as "Alice(2): ... | Add tests". In the long p4 listing the description's
    // two lines are joined by one blank, yet the doubled blanks inside each line must remain. Ids
    // such as 123456b are here because digits followed by "b" also have the shape of a number with
    // a unit.
    const std::vector<ContentCase> cases = {
        {"git diff",
         "git diff\ndiff --git a/t.py b/t.py\nindex 1111111..2222222 100644\n--- a/t.py\n+++ b/t.py\n" + kChangedLines,
         kChangedLineList,
         {}},
        {"svn diff",
         "svn diff\nIndex: t.py\n" + std::string(67, '=') + "\n--- t.py\t(revision 6)\n+++ t.py\t(working copy)\n" +
             kChangedLines,
         kChangedLineList,
         {}},
        {"cvs diff",
         "cvs diff -u\nIndex: t.py\n" + std::string(67, '=') +
             "\nRCS file: /cvsroot/m/t.py,v\nretrieving revision 1.1\ndiff -u -r1.1 t.py\n"
             "--- t.py\t15 Jan 2024 10:30:45 -0000\t1.1\n+++ t.py\t15 Jan 2024 10:31:00 -0000\n" +
             kChangedLines,
         kChangedLineList,
         {}},
        {"hg diff",
         "hg diff\ndiff -r 1a2b3c4d5e6f t.py\n--- a/t.py\tMon Jan 15 10:30:45 2024 +0000\n"
         "+++ b/t.py\tMon Jan 15 10:31:00 2024 +0000\n" +
             kChangedLines,
         kChangedLineList,
         {}},
        {"fossil diff",
         "fossil diff\nIndex: t.py\n" + std::string(66, '=') + "\n--- t.py\n+++ t.py\n" + kChangedLines,
         kChangedLineList,
         {}},
        {"darcs diff",
         "darcs diff -u\ndiff -rN -u old-m/t.py new-m/t.py\n--- old-m/t.py\t2026-12-13 12:34:18.378529939 +0000\n"
         "+++ new-m/t.py\t2026-12-13 12:34:18.378697283 +0000\n" +
             kChangedLines,
         kChangedLineList,
         {"12:34:18.378529939"}},
        {"bzr diff",
         "bzr diff\n=== modified file 't.py'\n--- t.py\t2024-01-15 10:30:45 +0000\n+++ t.py\t2024-01-15 10:31:00 "
         "+0000\n" +
             kChangedLines,
         kChangedLineList,
         {}},
        {"a size in a hunk",
         "git diff\ndiff --git a/b.c b/b.c\n--- a/b.c\n+++ b/b.c\n@@ -1,2 +1,2 @@\n /* buffer is 1024 bytes */\n"
         "-int n;\n+long n;\n",
         {" /* buffer is 1024 bytes */", "-int n;", "+long n;"},
         {}},
        {"a short id ending in b",
         "git log --oneline\n123456b Parser: handle escaped quotes\n9f8e7d6 Add tests\n",
         {},
         {"123456b"}},
        {"a fossil id ending in b",
         "fossil timeline\n=== 2024-01-15 ===\n10:30:45 [422134266b] Fix the parser (user: alice tags: trunk)\n",
         {},
         {"[422134266b]"}},
        {"a git log message's size, date and spacing",
         "git log\n" + kCommitHeader + "\n    Grow the buffer  to fit\n\n" + kMessageLine + "\n",
         {},
         {"Grow the buffer  to fit", kMessage}},
        {"a one-line log message's size, date and spacing",
         "git log --oneline\n1234567 " + kMessage + "\n9f8e7d6 Add tests\n",
         {},
         {kMessage}},
        {"a git stash list's messages",
         "git stash list\nstash@{0}: WIP on main: 1234567 " + kMessage + "\nstash@{1}: On main: " + kMessage + "\n",
         {},
         {"1234567 " + kMessage, "On main: " + kMessage}},
        {"a git reflog subject",
         "git reflog\n1234567 HEAD@{0}: commit: " + kMessage +
             "\n89abcde HEAD@{1}: checkout: moving from main to dev\n",
         {},
         {kMessage, "HEAD@{1}: co:main->dev"},
         kForcedLog},
        {"a git shortlog subject",
         "git shortlog\nAlice (2):\n      " + kMessage + "\n      Add tests\n\nBob (1):\n      Fix the parser\n",
         {},
         {"Alice(2): " + kMessage + " | Add tests"},
         kForcedLog},
        {"a git show message's size, date and spacing",
         "git show\n" + kCommitHeader + "\n" + kMessageLine +
             "\n\ndiff --git a/n.txt b/n.txt\n--- a/n.txt\n+++ b/n.txt\n@@ -1 +1 @@\n-old\n+new\n",
         {"-old", "+new"},
         {kMessage}},
        {"an svn log message's size, date and spacing",
         "svn log\n" + std::string(72, '-') +
             "\nr7 | alice | 2024-01-15 10:30:45 +0000 (Mon, 15 Jan 2024) | 2 lines\n\nGrow the buffer  to fit\n" +
             kMessage + "\n" + std::string(72, '-') + "\n",
         {},
         {"Grow the buffer  to fit", kMessage}},
        {"an hg log summary's size, date and spacing",
         "hg log\nchangeset:   7:1a2b3c4d5e6f\nuser:        alice\ndate:        Mon Jan 15 10:30:45 2024 +0000\n"
         "summary:     " +
             kMessage +
             "\n\nchangeset:   6:6f5e4d3c2b1a\nuser:        alice\n"
             "date:        Sun Jan 14 10:30:45 2024 +0000\nsummary:     Add tests\n",
         {},
         {kMessage}},
        {"an hg log -v description's size, date and spacing",
         "hg log -v\nchangeset:   7:1a2b3c4d5e6f\nuser:        alice\ndate:        Mon Jan 15 10:30:45 2024 +0000\n"
         "files:       src/a.c\ndescription:\nGrow the buffer  to fit\n\n" +
             kMessage +
             "\n\n\nchangeset:   6:6f5e4d3c2b1a\nuser:        alice\ndate:        Sun Jan 14 10:30:45 2024 +0000\n"
             "files:       src/b.c\ndescription:\nAdd tests\n\n\n",
         {"Grow the buffer  to fit", kMessage, "Add tests"},
         {}},
        {"a p4 change's description",
         "p4 changes -m 2\nChange 124 on 2024/01/16 by bob@bob-workstation-main 'Add tests'\n"
         "Change 123 on 2024/01/15 by alice@alice-workstation-main '" +
             kMessage + "'\n",
         {},
         {"CM:" + kMessage}},
        {"a p4 change's long description",
         "p4 changes -l -m 2\nChange 124 on 2024/01/16 by bob@bob-workstation-main\n\n\tAdd tests\n\n"
         "Change 123 on 2024/01/15 by alice@alice-workstation-main\n\n\t" +
             kMessage + "\n\tGrow the buffer  to fit\n",
         {},
         {"CM:" + kMessage + " Grow the buffer  to fit"}},
        {"a p4 described change's description",
         "p4 describe 123\nChange 123 by alice@ws on 2024/01/15 10:30:00\n\n\t" + kMessage +
             "\n\tGrow the buffer  to fit\n\nAffected files ...\n\n... //depot/a.c#3 edit\n\nDifferences ...\n\n"
             "==== //depot/a.c#3 (text) ====\n\n@@ -1 +1 @@\n-old\n+new\n",
         {"-old", "+new"},
         {kMessage, "Grow the buffer  to fit"}},
        {"a bzr log message's size, date and spacing",
         "bzr log\n" + std::string(60, '-') +
             "\nrevno: 7\ncommitter: Alice <alice@example.com>\nbranch nick: trunk\n"
             "timestamp: Mon 2024-01-15 10:30:45 +0000\nmessage:\n  Grow the buffer  to fit\n  " +
             kMessage + "\n" + std::string(60, '-') +
             "\nrevno: 6\ncommitter: Alice <alice@example.com>\nbranch nick: trunk\n"
             "timestamp: Sun 2024-01-14 10:30:45 +0000\nmessage:\n  Add tests\n",
         {},
         {"Grow the buffer  to fit", kMessage}},
        {"a darcs log message's size, date and spacing",
         "darcs log\npatch fd7610999f85fc172e550ebc50d1bec645c1d6d4\nAuthor: Alice <alice@example.com>\n"
         "Date:   Mon Jan 15 10:30:45 UTC 2024\n  * Grow the buffer  to fit\n  " +
             kMessage +
             "\n\npatch 0396d09b37898e690b55ccfc68fcaf56af7f49b3\nAuthor: Alice <alice@example.com>\n"
             "Date:   Sun Jan 14 10:30:45 UTC 2024\n  * Add tests\n",
         {},
         {"Grow the buffer  to fit", kMessage}},
        {"a fossil timeline comment's size, date and spacing",
         "fossil timeline\n=== 2024-01-15 ===\n10:30:45 [2bd9759f4c] *CURRENT* " + kMessage +
             " (user: alice tags: trunk)\n=== 2024-01-14 ===\n10:30:45 [6b671aba8f] Add tests (user: alice tags: "
             "trunk)\n+++ no more data (2) +++\n",
         {},
         {kMessage}},
        {"a fossil comment wrapped onto a second line",
         "fossil timeline\n=== 2024-01-15 ===\n10:30:45 [2bd9759f4c] The buffer is 2048 bytes  since\n"
         "         2024-01-15 10:30:45  as written (user: alice tags: trunk)\n=== 2024-01-14 ===\n"
         "10:30:45 [6b671aba8f] Add tests (user: alice tags: trunk)\n",
         {},
         {"The buffer is 2048 bytes  since", "2024-01-15 10:30:45  as written"}},
        {"a fossil log entry's comment after its user",
         "fossil log\n[2bd9759f4c] 2024-01-15 10:30:45 [alice] " + kMessage +
             "\n[6b671aba8f] 2024-01-14 10:30:45 [alice] Add tests\n",
         {},
         {kMessage}},
        {"a fossil timeline's dated entry",
         "fossil timeline\n2024-01-16 bob def456 " + kMessage + "\n2024-01-15 alice abc123 Add tests\n",
         {},
         {kMessage}},
        {"a fossil timeline's bracketed entry",
         "fossil timeline\n[2bd9759f4c] 2024-01-15 10:30:45 [alice] " + kMessage +
             "\n[6b671aba8f] 2024-01-14 10:30:45 [alice] Add tests\n",
         {},
         {kMessage}},
        {"a fossil log whose tagged form is longer", longer_when_tagged, {}, {longer_when_tagged}},
        {"a fossil log too short to compact", too_short, {}, {too_short}},
        {"a darcs log whose compaction is longer", darcs_longer_when_compacted, {}, {darcs_longer_when_compacted}},
        {"a cvs log message's size, date and spacing",
         "cvs log parser.c\n\nRCS file: /cvsroot/m/parser.c,v\nWorking file: parser.c\nhead: 1.2\nbranch:\n"
         "locks: strict\naccess list:\nsymbolic names:\nkeyword substitution: kv\n"
         "total revisions: 2;\tselected revisions: 2\ndescription:\n" +
             std::string(28, '-') +
             "\nrevision 1.2\ndate: 2024-01-15 10:30:45 +0000;  author: alice;  state: Exp;  lines: +1 -1;\n"
             "Grow the buffer  to fit\n" +
             kMessage + "\n" + std::string(28, '-') +
             "\nrevision 1.1\ndate: 2024-01-14 10:30:45 +0000;  author: alice;  state: Exp;\nAdd tests\n" +
             std::string(77, '=') + "\n",
         {},
         {"Grow the buffer  to fit", kMessage}},
        {"a hunk's last blank context line",
         "git diff\ndiff --git a/n.txt b/n.txt\n--- a/n.txt\n+++ b/n.txt\n@@ -1,2 +1,2 @@\n-old\n+new\n \n",
         {"-old", "+new", " "},
         {"+new\n \n"}},
        {"an hg hash ending in b",
         "hg log\nchangeset:   7:12345678901b\nuser:        alice\ndate:        Mon Jan 15 10:30:45 2024 +0000\n"
         "summary:     Fix the parser\n",
         {},
         {"7:12345678901b"}},
    };
    expect_content_kept(cases);
}

// Private-use characters the input holds are text like any other: the
// marks the road sets around messages are two it does not hold, so what
// only looks like a mark comes back as written, and the message with it.
// The marks a message carries along the road are no part of its length:
// a log whose compaction is shorter than its input only by less than its
// marks is still compacted, its message kept as written.
TEST(VcsAiRoadsContent, AMessagesMarksDoNotCountAgainstItsCompaction) {
    // Fifty lines of "  2048 bytes" take 50 * 13 = 650 bytes. Joined by single blanks they take
    // 500 + 49 = 549, so the gain is only about two bytes a line. That keeps the saving small
    // however many lines there are, which is what the comparison of lengths needs here.
    std::string indented_lines;
    std::string lines;
    for (int line = 0; line < 50; ++line) {
        indented_lines += "  2048 bytes\n";
        lines += "2048 bytes\n";
    }
    // "2048 bytes 2048 bytes" cannot be found in the bzr and darcs inputs, where a newline and two
    // blanks part the sizes, so finding it proves that the message was joined. The cvs message is
    // not indented, and its case asks instead for a line that holds a size alone.
    const std::vector<ContentCase> cases = {
        {"bzr log",
         "bzr log\n" + std::string(60, '-') +
             "\nrevno: 7\ncommitter: Alice <alice@example.com>\nbranch nick: trunk\n"
             "timestamp: Mon 2024-01-15 10:30:45 +0000\nmessage:\n" +
             indented_lines,
         {},
         {"2048 bytes 2048 bytes"}},
        {"darcs log",
         "darcs log\npatch fd7610999f85fc172e550ebc50d1bec645c1d6d4\nAuthor: Alice <alice@example.com>\n"
         "Date:   Mon Jan 15 10:30:45 UTC 2024\n" +
             indented_lines,
         {},
         {"2048 bytes 2048 bytes"}},
        {"cvs log",
         "cvs log parser.c\n\nRCS file: /cvsroot/m/parser.c,v\nWorking file: parser.c\nhead: 1.1\n" +
             std::string(28, '-') + "\nrevision 1.1\ndate: 2024-01-15 10:30:45 +0000;  author: alice;  state: Exp;\n" +
             lines + std::string(77, '=') + "\n",
         {"2048 bytes"},
         {}},
    };
    expect_content_kept(cases);
}

// Puts private-use characters into messages, first a few of them and then the complete range, next
// to sizes and doubled blanks. The expected texts contain the same bytes, so a character that was
// removed, or taken for the end of a message, makes the search fail.
TEST(VcsAiRoadsContent, TextThatLooksLikeAMarkComesBackAsWritten) {
    // This and the next two strings are the UTF-8 forms of U+E000, U+E001 and U+E002, the first
    // three code points of the private use area.
    const std::string e000 = "\xEE\x80\x80";
    const std::string e001 = "\xEE\x80\x81";
    const std::string e002 = "\xEE\x80\x82";
    std::string every_private_use;
    // Walks the 6400 code points from U+E000 to U+F8FF. All of them lie in the range that UTF-8
    // writes in three bytes, so the encoding below needs no other length, and the finished string
    // is 19200 bytes long.
    for (char32_t c = 0xE000; c <= 0xF8FF; ++c) {
        // The top four bits go into the first byte, the middle six into the second and the low six
        // into the third. U+E000 gives EE 80 80 and U+F8FF gives EF A3 BF.
        every_private_use += static_cast<char>(0xE0 | (c >> 12));
        every_private_use += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        every_private_use += static_cast<char>(0x80 | (c & 0x3F));
    }
    // Holds U+E000 and U+E001 but not U+E002, while the text below holds all three, so the two
    // cases leave different characters free.
    const std::string message = "Keep " + e000 + " and " + e001 + "  as written, 2048 bytes";
    const std::string taken = e000 + e001 + e002 + " buffer is 2048 bytes  " + e001 + " as written";
    // The last case uses up the whole range, so no character of it is free to mark the message
    // with. The message must come back complete all the same.
    const std::vector<ContentCase> cases = {
        {"the first two marks in a git log message",
         "git log\n" + kCommitHeader + "\n    " + message + "\n",
         {},
         {message}},
        {"the first three marks in a git log message, one on a line of its own",
         "git log\n" + kCommitHeader + "\n    Keep " + e000 + "\n    " + taken + "\n",
         {},
         {"Keep " + e000, taken}},
        {"a mark alone in an svn log message",
         "svn log\n" + std::string(72, '-') +
             "\nr7 | alice | 2024-01-15 10:30:45 +0000 (Mon, 15 Jan 2024) | 1 line\n\n" + e001 + " 1024 bytes  left\n" +
             std::string(72, '-') + "\n",
         {},
         {e001 + " 1024 bytes  left"}},
        {"every private-use character in a message: nothing is marked",
         "git log --oneline\n1234567 " + every_private_use + "\n9f8e7d6 Add tests\n",
         {},
         {every_private_use}},
    };
    expect_content_kept(cases);
}

// Looks at short outputs where one record could easily vanish among the others. Only the facts of
// a record are required, such as its id with its subject or its path with its line number; the
// graph's drawing and the wording around a fact may go.
TEST(VcsAiRoadsContent, NoRecordIsDroppedWholeAndNoResultGrows) {
    // In the graph, commits 294d5a1 and 7e8f9a0 stand on neighbouring lines of different branches,
    // and both must be found along with the merge. The last case has empty lists, so it checks
    // only that its result is no longer than the 53 bytes of command and output.
    const std::vector<ContentCase> cases = {
        {"a commit beside another branch's line",
         "git log --graph --oneline\n*   a1b2c3d Merge branch 'notes'\n|\\  \n| * 294d5a1 Edit notes\n"
         "* | 7e8f9a0 Fix parser\n|/  \n* 1234567 Initial commit\n",
         {},
         {"294d5a1 Edit notes", "7e8f9a0 Fix parser", "a1b2c3d Merge branch 'notes'"}},
        // The state-change summary writes the revision short.
        {"a commit's new revision",
         "bzr commit -m fix\nCommitting to: /srv/trunk/\nmodified parser.c\nCommitted revision 7.\n",
         {},
         {"r7"}},
        {"a darcs hunk's line number",
         "darcs whatsnew\nhunk ./src/parser.c 12\n-old\n+new\n",
         {},
         {"./src/parser.c 12"}},
        {"an echoed command line put back", "bzr branch widgetlib streaming\nBranched 4 revisions.\n", {}, {}},
    };
    expect_content_kept(cases);
}

// Source lines that the road's passes would rewrite, were they not quoted:
// a date, a size, gaps inside the code with a blank after it, a tab.
const std::vector<std::string> kAnnotatedSources = {
    "    TS = \"2024-01-15 10:30:45\";",
    "    /* buffer is 1024 bytes */",
    "    limit  =  5; ",
    "\tif (limit > 1) return;",
    "    return limit;",
};

// One tool's annotate listing of kAnnotatedSources: the columns it writes
// before each source line, and what it writes after it.
struct AnnotateCase {
    // Used only in failure messages; the road sees the command below.
    const char* name;
    std::string command;
    // One entry for each line of kAnnotatedSources, in the same order, so a source line added
    // there needs an entry in every case. An entry may contain newlines: the porcelain form puts
    // its header lines here and ends with the tab that comes before the source.
    std::vector<std::string> columns;
    // Empty for all tools but darcs, whose listing puts a blank after the source. The third source
    // line already ends in one, so there it ends in two.
    std::string after = "";
};

// Joins column, source and tail for each line beneath the echoed command. The third line of the hg
// case becomes "bob 3: " followed by "    limit  =  5; ", with the blanks of the source kept as
// they are.
std::string annotate_listing(const AnnotateCase& c) {
    std::string text = c.command + "\n";
    for (std::size_t i = 0; i < kAnnotatedSources.size(); ++i)
        text += c.columns[i] + kAnnotatedSources[i] + c.after + "\n";
    return text;
}

// Whether a line of the text ends with the tail.
bool holds_line_ending_with(std::string_view text, std::string_view tail) {
    // Only the right end is tied to a newline, so the columns before the source may be shortened
    // or dropped. Blanks at the end still count: a line whose last blank was trimmed does not
    // match a tail that has it. The added newline lets the last line of a text match when it has
    // none.
    return (std::string(text) + "\n").find(std::string(tail) + "\n") != std::string::npos;
}

// Source code in an annotate listing is content, whatever family the listing is handled as, so the
// same check runs for each family value from 0 to 4. The length of the result is not checked here.
TEST(VcsAiRoadsContent, AnnotatedSourceComesBackAsWrittenOnEveryRoad) {
    const std::vector<AnnotateCase> cases = {
        {"git blame",
         "git blame parser.c",
         {"1a2b3c4d (Dev Example 2024-01-05 14:03:09 +0100 1) ", "1a2b3c4d (Dev Example 2024-01-05 14:03:09 +0100 2) ",
          "5e6f7a8b (Dev Example 2024-01-06 09:12:44 +0100 3) ", "1a2b3c4d (Dev Example 2024-01-05 14:03:09 +0100 4) ",
          "5e6f7a8b (Dev Example 2024-01-06 09:12:44 +0100 5) "}},
        // No date column: every date on a line is the source's.
        {"git blame -s",
         "git blame -s parser.c",
         {"1a2b3c4d 1) ", "1a2b3c4d 2) ", "5e6f7a8b 3) ", "1a2b3c4d 4) ", "5e6f7a8b 5) "}},
        // Each source line on a line of its own after a tab.
        {"git blame --porcelain",
         "git blame --porcelain parser.c",
         {"1a2b3c4d5e6f7a8b9c0d1a2b3c4d5e6f7a8b9c0d 1 1 2\nauthor Dev Example\nfilename parser.c\n\t",
          "1a2b3c4d5e6f7a8b9c0d1a2b3c4d5e6f7a8b9c0d 2 2\n\t",
          "5e6f7a8b9c0d1a2b3c4d5e6f7a8b9c0d1a2b3c4d 3 3 1\nauthor Dev Example\nfilename parser.c\n\t",
          "1a2b3c4d5e6f7a8b9c0d1a2b3c4d5e6f7a8b9c0d 4 4 1\n\t", "5e6f7a8b9c0d1a2b3c4d5e6f7a8b9c0d1a2b3c4d 5 5 1\n\t"}},
        {"hg annotate", "hg annotate -u -n parser.c", {"alice 0: ", "alice 0: ", "bob 3: ", "alice 0: ", "bob 3: "}},
        {"svn annotate",
         "svn annotate parser.c",
         {"     2      alice ", "     2      alice ", "     5        bob ", "     2      alice ",
          "     5        bob "}},
        {"cvs annotate",
         "cvs annotate parser.c",
         {"1.1          (alice    13-Dec-26): ", "1.1          (alice    13-Dec-26): ",
          "1.3          (bob      14-Dec-26): ", "1.1          (alice    13-Dec-26): ",
          "1.3          (bob      14-Dec-26): "}},
        {"bzr annotate",
         "bzr annotate --all parser.c",
         {"1   alice@ | ", "1   alice@ | ", "3   bob@ex | ", "1   alice@ | ", "3   bob@ex | "}},
        {"darcs annotate",
         "darcs annotate parser.c",
         {"1:   alice@example.com   #1 | ", "2:                           | ", "3:   bob@example.com     #3 | ",
          "4:   alice@example.com   #1 | ", "5:   bob@example.com     #3 | "},
         " "},
        // Told by its lines: the echoed command names annotate by its alias.
        {"hg ann", "hg ann -u -n parser.c", {"alice 0: ", "alice 0: ", "bob 3: ", "alice 0: ", "bob 3: "}},
        {"fossil annotate",
         "fossil annotate parser.c",
         {"96579c3583 2024-01-02     1: ", "96579c3583 2024-01-02     2: ", "2bd9759f4c 2024-01-05     3: ",
          "96579c3583 2024-01-02     4: ", "2bd9759f4c 2024-01-05     5: "}},
    };
    for (const AnnotateCase& c : cases) {
        const std::string input = annotate_listing(c);
        // 0 forces nothing and leaves the choice to the command and its lines. With ten listings,
        // five families and five source lines this makes 250 checks.
        for (std::uint8_t family = 0; family <= 4; ++family) {
            const std::string out = compact_on_road(input, family);
            for (const std::string& source : kAnnotatedSources) {
                // The tail is the source plus whatever the tool writes after it, so the blank that
                // darcs adds must survive too. The message casts the family to int because a
                // stream would print a std::uint8_t as a character.
                EXPECT_TRUE(holds_line_ending_with(out, source + c.after))
                    << c.name << " family " << int(family) << ": no line ending in \"" << source << "\" in\n"
                    << out;
            }
        }
    }
}

}  // namespace
}  // namespace zantibrel
