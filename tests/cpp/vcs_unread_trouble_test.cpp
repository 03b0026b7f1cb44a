/*
 * Tests keep_unread_trouble, which compares a tool's text with its compacted form and appends the
 * trouble lines that the compacted form no longer holds. The first test covers what counts as
 * trouble and as kept, the second a volume of reports too large to search for in full.
 */
#include <gtest/gtest.h>

#include <string>

#include "plugins/vcs/plugin/unread_trouble.hpp"

namespace zantibrel {
namespace {

TEST(VcsUnreadTrouble, OnlyTheReportsACompactionLostAreAddedOnce) {
    // A report counts as kept even if its blanks differ, as "fatal: two  words" does in
    // "!fatal:two words". For a conflict the file name alone is not enough; the word must be there
    // too. With an empty compaction the report is added without a line feed before it.
    const struct {
        const char* name;
        std::string text;
        std::string compacted;
        std::string expected;
    } cases[] = {
        {"kept as written", "git status\nfatal: bad\n", "BR:x\nfatal: bad", "BR:x\nfatal: bad"},
        {"kept in the parser's own spacing", "git merge\nfatal: two  words\n", "!fatal:two words", "!fatal:two words"},
        {"a conflict written short names its file", "git merge\nCONFLICT (content): Merge conflict in a.txt\n",
         "!CONFLICT:a.txt", "!CONFLICT:a.txt"},
        {"lost", "git status\nOn branch x\nfatal: bad\n", "BR:x", "BR:x\nfatal: bad"},
        {"lost after a final line feed", "bzr log\nbrz: ERROR: gone\n", "bzr log\n", "bzr log\nbrz: ERROR: gone"},
        {"lost twice, added once, in order", "x\nerror: one\nfatal: two\nerror: one\n", "x",
         "x\nerror: one\nfatal: two"},
        {"a file named by no line of trouble", "git merge\nCONFLICT (content): Merge conflict in a.txt\n", "a.txt",
         "a.txt\nCONFLICT (content): Merge conflict in a.txt"},
        {"content quoting a word of trouble is no report", "git log\n    fix the error\n+error();\n", "x", "x"},
        {"nothing compacted", "darcs log\ndarcs failed: gone\n", "", "darcs failed: gone"},
    };
    for (const auto& c : cases) EXPECT_EQ(keep_unread_trouble(c.text, c.compacted), c.expected) << c.name;
}

// Many distinct reports over a long compaction: the searches stop at their
// budget and every report past it is added, none lost.
TEST(VcsUnreadTrouble, ReportsPastTheSearchBudgetAreAdded) {
    std::string text = "git status\n";
    for (int i = 0; i < 200; ++i) text += "error: report " + std::to_string(i) + "\n";
    // None of the reports occurs in these 65536 bytes, so each search would have to read them all.
    const std::string compacted(1 << 16, 'x');
    // The added line feed closes the last report. The loop looks for each number with its line
    // feed, since "report 1" alone would also be found in "report 10".
    const std::string kept = keep_unread_trouble(text, compacted) + "\n";
    for (int i = 0; i < 200; ++i) {
        EXPECT_NE(kept.find("error: report " + std::to_string(i) + "\n"), std::string::npos) << i;
    }
}

}  // namespace
}  // namespace zantibrel
