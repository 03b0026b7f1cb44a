/*
 * Runs compact_transfer_progress over whole texts and compares the full result, so each row also
 * fixes line order, line feeds and the place of any count of dropped lines. Most tests fill a
 * table of cases and pass it to expect_cases, which supplies a context without a dictionary. The
 * summary function is a parameter, and simple ones are passed in to keep the pass's own rules
 * apart from the shortening of state-change lines. The path test brings its own dictionary, and
 * the last test leaves the summary out to get the default one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/utils/ascii.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/vcs/plugin/transfer_progress.hpp"

namespace zantibrel {
namespace {

// With no dictionary manager there is nowhere to define a placeholder, so the expected texts in
// the tables can hold their paths as written.
const PluginContext kNoDictionary{nullptr};

std::string unchanged(std::string_view line) { return std::string(line); }

// Stands in for the state-change summariser: empties the lines it drops.
std::string emptying_summary(std::string_view line) {
    // The trimmed view serves only the comparison, so that an indented line is recognised too; a
    // line that is kept is returned with its indentation.
    const std::string_view text = trim_start_unicode_space(line);
    if (text.starts_with("Transmitting file data") || text == "drop me") return "";
    return std::string(line);
}

// Upper case shows in the result which lines were handed to the summary.
std::string shouting_summary(std::string_view line) { return ascii_upper(line); }

// The order of the fields matters: rows are filled by position, and one that sets only the summary
// must still write {} and false before it. A row with three values runs with default settings,
// columns off and a summary that changes nothing.
struct Case {
    const char* name;
    std::string input;
    std::string expected;
    VcsLosslessSettings settings = {};
    bool normalize_columns = false;
    StateChangeSummary summary = unchanged;
};

void expect_cases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        EXPECT_EQ(compact_transfer_progress(c.settings, c.input, kNoDictionary, c.normalize_columns, c.summary),
                  c.expected)
            << c.name;
    }
}

// Mended: the counts a transfer states (its objects, its pack's total) and
// the last state of each phase stay; the states before it are counted.
TEST(VcsTransferProgress, PushProgressKeepsItsLastStateAndPackCounts) {
    const std::string push =
        "git push\nEnumerating objects: 5, done.\nTotal 3 (delta 1), reused 0 (delta 0)\n"
        "To https://example.com/r.git\n   1a2b3c4..5d6e7f8  main -> main\n";
    // The common start of two results. They differ only in the last line, where the column flag
    // joins the two blanks before "main" into one; its indentation goes either way.
    const std::string kept =
        "git push\nEnumerating objects: 5, done.\nTotal 3 (delta 1), reused 0 (delta 0)\nTo "
        "https://example.com/r.git\n";
    // Each phase keeps its last state: of 33%, 66% and 100% the first two are replaced by one
    // count in their place. A phase with a single state loses nothing. Colour codes and all
    // carriage returns at a line's end are removed, and the final line feed does not come back.
    expect_cases({
        {"push", push, kept + "1a2b3c4..5d6e7f8  main -> main"},
        {"push, columns", push, kept + "1a2b3c4..5d6e7f8 main -> main", {}, true},
        {"empty", "", ""},
        {"only progress", "Counting objects: 1\nremote: Compressing objects: 100% (2/2)\n",
         "Counting objects: 1\nremote: Compressing objects: 100% (2/2)"},
        {"states before the last",
         "Receiving objects:  33% (1/3)\nReceiving objects:  66% (2/3)\nReceiving objects: 100% (3/3), done.\nok",
         "(2 transfer progress lines suppressed)\nReceiving objects: 100% (3/3), done.\nok"},
        {"remote progress, any case",
         "REMOTE:   resolving deltas: 100%\nremote: Total 9 (delta 2), reused 1 (delta 0)\nok",
         "REMOTE:   resolving deltas: 100%\nremote: Total 9 (delta 2), reused 1 (delta 0)\nok"},
        {"total without delta and reused", "Total 3\nTotal 3 (delta 1)\n", "Total 3\nTotal 3 (delta 1)"},
        {"colour codes", "\x1b[32mTo https://x.org/r.git\x1b[0m\n\x1b[1mWriting objects: 1\x1b[m\n",
         "To https://x.org/r.git\nWriting objects: 1"},
        {"carriage returns", "a\r\r\nb\r", "a\nb"},
    });
}

TEST(VcsTransferProgress, SeparatorRulesOfTenOrMoreGo) {
    // A rule is ten or more of one character, blanks around it aside, and it goes without being
    // counted. Nine are too few, and alternating characters are no rule at any length.
    expect_cases({
        {"nine", "=========", "========="},
        {"ten", "a\n==========\nb", "a\nb"},
        {"twenty dashes in blanks", "a\n  --------------------  \nb", "a\nb"},
        {"underscores and stars", "a\n__________\n**********\nb", "a\nb"},
        {"mixed", "-=-=-=-=-=", "-=-=-=-=-="},
    });
}

TEST(VcsTransferProgress, BlankRunsAreLimited) {
    VcsLosslessSettings none;
    none.max_blank_lines = 0;
    VcsLosslessSettings kept_all;
    kept_all.collapse_blank_lines = false;
    // In "a rule leaves the count" the dropped rule does not start a new run, so the blank after
    // it is the second and goes. In "blank diff line resets" the line of one blank is diff content
    // and stays even with a limit of 0, while the empty lines around it go.
    expect_cases({
        {"two blanks leave one", "a\n\n\nb", "a\n\nb"},
        {"progress stays", "a\n\nCounting objects: 1\n\nb", "a\n\nCounting objects: 1\n\nb"},
        {"a rule leaves the count", "a\n\n==========\n \nb", "a\n\nb"},
        {"none kept", "a\n\n \nb", "a\nb", none},
        {"collapse off", "a\n \n  \nb", "a\n \n  \nb", kept_all},
        {"blank diff line resets", "diff --git a/x b/x\n\n \n\nend", "diff --git a/x b/x\n \nend", none},
        {"leading blanks go", "\n\n \na", "a"},
        {"last kept line empty", "a\n\n", "a\n"},
    });
}

// Mended: a line the summary empties is counted where it stood, or stays
// when no longer than its count.
TEST(VcsTransferProgress, SummaryReplacesLinesAndCountsTheOnesItEmpties) {
    // One "Transmitting file data ." has 24 characters and the count line has 36, so a single line
    // stays. Two lines take 49 with the line feed between them and are replaced. The shouting rows
    // show that indentation is shortened, two tabs to one blank, and that the file header reaches
    // the summary but the added line does not.
    expect_cases({
        {"transmitting stays",
         "Sending a.c\n  Transmitting file data .\ndone",
         "Sending a.c\nTransmitting file data .\ndone",
         {},
         false,
         emptying_summary},
        {"two are counted",
         "a\nTransmitting file data .\nTransmitting file data .\nb",
         "a\n(2 vcs status note lines suppressed)\nb",
         {},
         false,
         emptying_summary},
        {"other empties", "a\ndrop me\n\nb", "a\ndrop me\n\nb", {}, false, emptying_summary},
        {"after indentation", "\t\tgetting main.c\n", " GETTING MAIN.C", {}, false, shouting_summary},
        {"not on diff content", "+++ b/x\n+added\n", "+++ B/X\n+added", {}, false, shouting_summary},
    });
}

TEST(VcsTransferProgress, DateLinesLoseTheirTimeZone) {
    // A zone is removed only at the end of a date line and only if it is an offset or a short word
    // in capitals: CEST goes, EUROPE and utc stay. Dropping zones that differ would make times
    // look comparable that are not.
    expect_cases({
        {"offset", "Date:   Mon Jan 1 12:00:00 2024 +0200", "Date:   Mon Jan 1 12:00:00 2024"},
        {"bracketed name", "Date: Mon Jan 1 12:00:00 2024 (UTC)", "Date: Mon Jan 1 12:00:00 2024"},
        {"offset with colon", "CommitDate: 2024-01-01 12:00 +05:30", "CommitDate: 2024-01-01 12:00"},
        {"patch line", "patch 42 2024 CEST", "patch 42 2024"},
        {"small letters", "Date: Mon Jan 1 12:00:00 2024 utc", "Date: Mon Jan 1 12:00:00 2024 utc"},
        {"long word", "AuthorDate: 2024 EUROPE", "AuthorDate: 2024 EUROPE"},
        {"not a date line", "Dated: 2024 +0200", "Dated: 2024 +0200"},
        {"one zone in every date line", "Date: Mon Jan 1 12:00:00 2024 +0200\nx\nDate: Tue Jan 2 09:00:00 2024 +0200",
         "Date: Mon Jan 1 12:00:00 2024\nx\nDate: Tue Jan 2 09:00:00 2024"},
        // Where the records differ in zone, each keeps its own.
        {"zones that differ", "Date: Mon Jan 1 12:00:00 2024 +0200\nx\nDate: Tue Jan 2 09:00:00 2024 -0500",
         "Date: Mon Jan 1 12:00:00 2024 +0200\nx\nDate: Tue Jan 2 09:00:00 2024 -0500"},
    });
}

// Mended: a repeat is counted where it stood, or stays when no longer than
// its count.
TEST(VcsTransferProgress, RepeatsAreCounted) {
    const std::string remote = "To https://a.org/some/long/path/to/the/repository.git";
    // The remote line has 53 characters against 29 for its count, so its repeat is replaced even
    // with another line in between. A repeated "a" is shorter than the count and stays.
    expect_cases({
        {"remote line again", remote + "\nx\n" + remote + "\ny", remote + "\nx\n(1 repeated lines suppressed)\ny"},
        {"other remote", "From https://a.org/r\nFrom https://b.org/r", "From https://a.org/r\nFrom https://b.org/r"},
        {"neighbours", "a\na\nb\na", "a\na\nb\na"},
    });
}

TEST(VcsTransferProgress, TableColumnsAreEvenedOnTheGenericRoad) {
    VcsLosslessSettings no_compaction;
    no_compaction.compact_leading_ws = false;
    // One gap in a line becomes one blank, while two wide gaps become two blanks each, so that the
    // columns can still be told apart. A gap before "//" and a diff header are left alone. Turning
    // off the compaction of indentation turns this off as well.
    expect_cases({
        {"header word", "ID  STATUS\tTITLE", "ID  STATUS  TITLE", {}, true},
        {"one gap", "a  b", "a b", {}, true},
        {"one gap and a url", "a  //b", "a  //b", {}, true},
        {"two gaps", "a  b    c", "a  b  c", {}, true},
        {"single tabs", "a\tb\tc", "a b c", {}, true},
        {"diff header", "+++ b/x  y", "+++ b/x  y", {}, true},
        {"off with indentation", "a  b", "a  b", no_compaction, true},
        {"off on other roads", "a  b", "a  b"},
    });
}

TEST(VcsTransferProgress, HunkLinesAreNeverDroppedAsRulesProgressOrRepeats) {
    // The header's counts match the body exactly: three old lines, the two context lines and the
    // removed one, and four new lines, the two context lines and the two added ones. The hunk ends
    // there, which lets the next test text put a rule just after it; change the body and the
    // header must change too.
    const std::string hunk =
        "diff --git a/x b/x\n--- a/x\n+++ b/x\n@@ -1,3 +1,4 @@\n ----------\n-==========\n"
        " Counting objects: 3\n+x\n+x\n";
    // The same row of dashes stays inside the hunk and goes after it or where no hunk header has
    // come yet.
    expect_cases({
        {"inside the hunk", hunk, hunk.substr(0, hunk.size() - 1)},
        // Mended: repeats stay where they are no longer than their count.
        {"after the hunk", hunk + "----------\n+x\n+x\n", hunk + "+x\n+x"},
        {"before any hunk", "diff --git a/x b/x\n+x\n+x\n ----------\n", "diff --git a/x b/x\n+x\n+x"},
    });
}

TEST(VcsTransferProgress, PathsOutsideDiffContentBecomePlaceholders) {
    const PluginContext context{std::make_shared<DictionaryManager>()};
    // The placeholder stands for the directory and leaves the file name readable.
    // "b/src/components" is a different directory from "src/components", so it gets a second one.
    // The added line is file content and must stay exact.
    EXPECT_EQ(
        compact_transfer_progress({}, "see src/components/app.rs\n+++ b/src/components/a.h\n+ src/components/a.h\n",
                                  context, false, unchanged),
        "see $P1/app.rs\n+++ $P2/a.h\n+ src/components/a.h");
    // This call shares the dictionary that already knows the directory, and still leaves the path
    // alone because the setting is off.
    EXPECT_EQ(compact_transfer_progress({.dictionaryize_paths = false}, "see src/components/app.rs", context, false,
                                        unchanged),
              "see src/components/app.rs");
}

}  // namespace
}  // namespace zantibrel

namespace zantibrel {
namespace {

// Without a summary of its own the pass shortens state-change lines with the
// state-change summariser, as the roads run it.
TEST(VcsTransferProgress, TheRoadsSummariseStateChangeLines) {
    const std::string push =
        "git push\nEnumerating objects: 5, done.\nTotal 3 (delta 1), reused 0 (delta 0)\n"
        "To https://example.com/r.git\n   1a2b3c4..5d6e7f8  main -> main\n";
    EXPECT_EQ(compact_transfer_progress({}, push, kNoDictionary, false),
              "git push\nEnumerating objects: 5, done.\nTotal 3 (delta 1), reused 0 (delta 0)\nTo "
              "https://example.com/r.git\n1a2b3c4..5d6e7f8  main -> main");
    // Only the default summary turns the commit sentence into r42; the summaries used above would
    // leave its words.
    EXPECT_EQ(compact_transfer_progress({}, "svn commit\nCommitted revision 42.\n", kNoDictionary, false),
              "svn commit\nr42");
}

}  // namespace
}  // namespace zantibrel
