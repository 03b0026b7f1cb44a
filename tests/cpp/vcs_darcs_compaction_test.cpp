#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/utils/utf8.hpp"
#include "plugins/vcs/tools/darcs/changes_compactor.hpp"
#include "plugins/vcs/tools/darcs/command_compactors.hpp"
#include "plugins/vcs/tools/darcs/darcs_ai_compactors.hpp"
#include "vcs_darcs_fossil_test_support.hpp"

namespace zantibrel {
namespace {

using namespace testing::darcs_fossil;

constexpr std::string_view kChanges =
    "darcs changes -v\npatch 5f1e2d3c4b5a\nAuthor: alice@example.com\nDate:   Mon Jan 15 10:30:00 UTC 2024\n"
    "  * Fix parser crash\n    when input is empty\n    M ./src/parser.c -2 +5\n";

TEST(DarcsEntries, LogEntryGivesOneLinePerPatchWhenTheCommandIsKnown) {
    EXPECT_EQ(vcs_darcs::compact_darcs_log_for_ai(with_capability(kChanges)),
              "darcs changes -v\nCR:Mon Jan 15 10:30:00 UTC 2024 OW:@alice@example.com @5f1e2d3c4b5a "
              "CM:Fix parser crash when input is empty\n  M ./src/parser.c -2 +5");
    EXPECT_EQ(vcs_darcs::compact_darcs_log_family_for_ai(with_capability(with_crlf(kChanges))),
              vcs_darcs::compact_darcs_log_for_ai(with_capability(kChanges)));
    // Without a capability naming darcs the general pass keeps every line, trimmed.
    EXPECT_EQ(vcs_darcs::compact_darcs_log_for_ai(without_capability(kChanges)),
              "darcs changes -v\npatch 5f1e2d3c4b5a\nAuthor: alice@example.com\nDate:   Mon Jan 15 10:30:00 UTC 2024\n"
              "* Fix parser crash\nwhen input is empty\nM ./src/parser.c -2 +5");
}

TEST(DarcsEntries, OtherEntryRunsTheStatusCompactorWithoutPuttingTheCommandBack) {
    const std::string_view whatsnew = "darcs whatsnew -s\nM ./src/main.c -3 +4\nA ./src/util.c\nM\n";
    EXPECT_EQ(vcs_darcs::compact_darcs_other_for_ai(with_capability(whatsnew)),
              "darcs whatsnew -s\nM:./src/main.c -3 +4\nA:./src/util.c\nM");
    EXPECT_EQ(vcs_darcs::compact_darcs_other_for_ai(without_capability(whatsnew)),
              "darcs whatsnew -s\nM ./src/main.c -3 +4\nA ./src/util.c\nM");
}

TEST(DarcsEntries, ShortTextsComeBackUnchanged) {
    const std::string text = "darcs whatsnew -s\nM ./a.c\n" + std::string(49 - 26, 'x');
    ASSERT_EQ(text.size(), 49u);
    EXPECT_EQ(vcs_darcs::compact_darcs_other_for_ai(with_capability(text)), text);
    EXPECT_EQ(vcs_darcs::compact_darcs_log_for_ai(with_capability(text)), text);
}

TEST(DarcsEntries, DiffAndStatusEntriesPutTheEchoedCommandBackOverTheDocument) {
    EXPECT_EQ(vcs_darcs::compact_darcs_diff_for_ai("darcs diff\nIndex: a.c\n@@ -1 +1 @@\n-old\n+new\n"),
              "darcs diff\n--- a.c\n+++ a.c\n@@ -1 +1 @@\n-old\n+new");
    EXPECT_EQ(vcs_darcs::compact_darcs_status_for_ai(with_capability("  darcs whatsnew\r\nhunk ./a.c 3\r\nM b.c\r\n")),
              "darcs whatsnew\n./a.c 3\nM b.c");
    // A parser that reads nothing leaves the text as it came.
    EXPECT_EQ(vcs_darcs::compact_darcs_diff_for_ai("darcs diff\n====\n"), "darcs diff\n====\n");
}

TEST(DarcsEntries, FirstLineComesBackOnlyWhenTheResultLostIt) {
    EXPECT_EQ(vcs_darcs::keep_darcs_first_line("\n darcs x \nfoo\n", " \n bar"), "darcs x\nbar");
    EXPECT_EQ(vcs_darcs::keep_darcs_first_line("darcs x\nfoo\n", "darcs x\nbar"), "darcs x\nbar");
    EXPECT_EQ(vcs_darcs::keep_darcs_first_line("darcs x\nfoo\n", ""), "");
}

// Each row through the dispatcher, with the echoed command read, in LF and
// in CR LF line endings.
void expect_dispatched(const std::vector<CompactRow>& rows) {
    for (const CompactRow& row : rows) ASSERT_GE(row.input.size(), 50u) << row.input;
    expect_compacted([](std::string_view text) { return vcs_darcs::compact_darcs_output(with_capability(text)); },
                     rows);
}

TEST(DarcsDispatcher, EachSubcommandHasItsCompactor) {
    expect_dispatched({
        {"darcs amend -p x\nOld message: fix typo\nNew message: Fix typo in README\nAmending patch 'x'\n"
         "Finished amending\n",
         // Mended: a note no longer than its count stays where it stood.
         "darcs amend -p x\nAmending patch 'x'\nFinished amending\nAMEND:fix typo->Fix typo in README"},
        // One message alone gives no summary; mended: its line stays where it stood.
        {"darcs amend -p x\nOld message: fix typo\nFinished amending patch: done\n",
         "darcs amend -p x\nOld message: fix typo\nFinished amending patch: done"},
        {"darcs rebase pull\nRebasing from: ../upstream\nRebasing from: ../other\nRebasing to: main\nDone rebasing\n",
         "darcs rebase pull\nRebasing from: ../other\nDone rebasing\nREBASE:../upstream->main"},
        {"darcs rebase pull\nRebasing from: ../upstream\nRebasing to: main\nRebase in progress\nDone rebasing\n",
         "darcs rebase pull\nRebase in progress\nDone rebasing\nREBASE:../upstream->main"},
        {"darcs record -am 'fix'\nRecording changes in \"fix\"\nShall I record this change? (yes/no)\nyes\n"
         "Finished recording patch 'fix'\n",
         // Mended: the prompt, its answer and the progress are counted.
         "darcs record -am 'fix'\n(3 darcs note lines suppressed)\nFinished recording patch 'fix'"},
        {"darcs status\nM src/a.c\nA   src/b.c\nM\ndarcs status\nD gone.c\n",
         // Mended: a later command line stays where it stood.
         "darcs status\nM:src/a.c\nA:src/b.c\nM\ndarcs status\nD:gone.c"},
        {"darcs obliterate -p x\nabcdef123456: gone\nabcdefg123456: kept\na:b:c\n\xC3\x89t\xC3\xA9"
         "2024: x\n"
         ": empty head\na-b: x\nNo patches selected.\n",
         "darcs obliterate -p x\nD:abcdef123456: gone\nabcdefg123456: kept\na:b:c\nD:\xC3\x89t\xC3\xA9"
         "2024: x\n"
         // Mended: the verdict stays.
         "D:: empty head\na-b: x\nNo patches selected."},
    });
}

TEST(DarcsDispatcher, StatusKeepsDarcsReportingTrouble) {
    // darcs's report that it failed stays; mended: so does a later command line.
    expect_dispatched({
        {"darcs whatsnew\nM src/a.c\ndarcs whatsnew -l\ndarcs failed: Not a repository: /tmp/x\n",
         "darcs whatsnew\nM:src/a.c\ndarcs whatsnew -l\ndarcs failed: Not a repository: /tmp/x"},
    });
}

TEST(DarcsDispatcher, OtherCommandsGetTheGeneralPass) {
    expect_dispatched({
        {"darcs send --to x\nsome line\ndarcs send again\nERROR: cannot send\n!already failed\nyes\nyes please\n"
         "DELETED foo\ndeleted\nAbout to delete it\n",
         // Mended: each note no longer than its count stays where it stood.
         "darcs send --to x\nsome line\ndarcs send again\n!ERROR: cannot send\n!already failed\nyes\nyes "
         "please\nDELETED foo\ndeleted\nAbout to delete it"},
        // A subcommand compared exactly: "Status" is none of the table's words.
        {"darcs Status\nM src/a.c\npatch conflict in src/b.c found\n",
         "darcs Status\nM src/a.c\n!patch conflict in src/b.c found"},
    });
}

TEST(DarcsNoise, PromptsAnswersAndProgress) {
    const std::vector<std::pair<std::string_view, bool>> rows = {
        {"YES", true},
        {"yes please", false},
        {"No changes!", false},
        {"Deleted x", true},
        {"deleted", false},
        {"Really delete it?", true},
        {"Patch applied.", true},
        {"rebasing in progress", true},
        {"Recording patch foo", true},
        {"done", false},
    };
    for (const auto& [line, noise] : rows) EXPECT_EQ(vcs_darcs::is_darcs_noise_line(line), noise) << line;
}

TEST(DarcsChanges, PatchAndAuthorRecords) {
    const std::vector<CompactRow> rows = {
        // A date on the patch line; mended: a line at the margin after the
        // patch's indented body is not the patch's, and stands where it stood.
        {"patch 2024-01-15 10:30:00 Fix crash\n  * name\ndarcs changes --last 1\n\n\n\n\n\n\n\n\n\n\n\n\n",
         "CR:2024-01-15 10:30:00 CM:name\ndarcs changes --last 1"},
        // A shorter rest that starts "20" is a hash; a second author replaces the first;
        // only a "* " line is a name line.
        {"patch 2024-01\nAuthor: a\nauthor: b\n* one\n** two\nR ./x\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n",
         "OW:@b @2024-01 CM:one ** two\n  R ./x"},
        // An author block: a lower-case author line and a name line stay message; a
        // tab patch line does not end it, a space patch line does.
        {"Author: ann\n* name\nauthor: bob\npatch\tx\nDate: Mon\nA ./n.c\npatch abc\nAuthor: c\n\n\n\n\n\n\n\n\n\n",
         "CR:Mon OW:@ann CM:* name author: bob patch\tx\n  A ./n.c\nOW:@c @abc"},
        // A record of a tab patch line ends the patch before it.
        {"patch a1\n* one\npatch\tb2\n* two\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n", "@a1 CM:one\n@b2 CM:two"},
        // Nothing to read; mended: the lines stand as written.
        {"darcs log\nno patches here\n", "darcs log\nno patches here"},
        {"just prose\n", "just prose"},
    };
    expect_compacted(vcs_darcs::compact_darcs_changes_output, rows);
}

TEST(DarcsChanges, NotShorterGivesTheInput) {
    // "@1" and three indented file lines: one byte more than the input.
    const std::string_view text = "patch 1\nA x\nA y\nA z";
    EXPECT_EQ(vcs_darcs::compact_darcs_changes_output(text), text);
    // With the final line feed the input is two bytes longer: the summary wins.
    EXPECT_EQ(vcs_darcs::compact_darcs_changes_output("patch 1\nA x\nA y\n"), "@1\n  A x\n  A y");
}

TEST(DarcsChanges, PatchLineDateCutInsideACharacterStaysValid) {
    // The 19th and 20th bytes of the rest are one "é".
    const std::string text = "patch 2024-01-15 10:30:0\xC3\xA9 zone\n" + std::string(40, '\n');
    const std::string compacted = vcs_darcs::compact_darcs_changes_output(text);
    EXPECT_EQ(compacted, "CR:2024-01-15 10:30:0");
    EXPECT_TRUE(is_valid_utf8(compacted));
}

}  // namespace
}  // namespace zantibrel
