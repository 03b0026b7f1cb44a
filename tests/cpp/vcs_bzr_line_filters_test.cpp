/*
 * Pins the bzr filters one level below the entry points: the test for noise lines, the rewriting
 * of change lines to "ST:" lines, the filters per command, and the compactor that folds a log
 * entry into one line. The filters are built from the line tests, so the order in which those run
 * shows in the results. They take plain text and need no routes. The tables also hold what must
 * survive: results, counts, later command lines and names that merely look like status codes.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "plugins/vcs/tools/bzr/line_filters.hpp"
#include "plugins/vcs/tools/bzr/log_compactor.hpp"
#include "vcs_text_rows_test_support.hpp"

namespace zantibrel::vcs_bzr {
namespace {

using testing::expect_text_rows;

// Only the destination note and the push hint are noise here, and letter case does not matter.
// "bzr push lp:x" and the lines carrying a revision count must answer false, or a filter would
// drop facts the reader needs.
TEST(BzrLineFilters, NoiseInAnyCase) {
    // Mended: results, the counts they state and command lines are no noise.
    const std::pair<std::string_view, bool> rows[] = {
        {"All Changes Applied successfully.", false},
        {"Committing to: /b/", true},
        {"Committed revision 5.", false},
        {"Now committed revision 5.", false},
        {"bzr push lp:x", false},
        {"Pulled 3 revisions", false},
        {"You are missing 2 revisions:", false},
        {"3 revisions in branch", false},
        {"modified: a.c", false},
        {"TO PUSH TO A BRANCH, USE:", true},
    };
    for (const auto& [line, noise] : rows) EXPECT_EQ(is_bzr_noise_line(line), noise) << line;
}

// The keyword may be in any case, but the path keeps its own case and loses outer blanks.
// "unknown" needs its colon where "renamed" and "reverted" do not. No value means the line is no
// change line and stays with the caller; "added:" with no path still counts and gives "ST:A " with
// the blank.
TEST(BzrLineFilters, ChangeLinesBecomeStatusLines) {
    const std::pair<std::string_view, std::optional<std::string>> rows[] = {
        {"MODIFIED: Src/A.c", "ST:M Src/A.c"},
        {"added:  a.c ", "ST:A a.c"},
        {"removed: a.c", "ST:D a.c"},
        {"unknown:\tx.txt", "ST:? x.txt"},
        {"renamed a.c => b.c", "ST:R a.c => b.c"},
        {"reverted a.c", "ST:R a.c"},
        {"added:", "ST:A "},
        {"unknown x.c", std::nullopt},
        {"mod a", std::nullopt},
        {"conflict: a.c", std::nullopt},
    };
    for (const auto& [line, expected] : rows) EXPECT_EQ(bzr_change_to_status_line(line), expected) << line;
}

// Notes are replaced by a count only when that is shorter. "(1 bzr note lines suppressed)" has 29
// characters, so the push hint with 25 stays as it is.
TEST(BzrLineFilters, CommandFilters) {
    expect_text_rows(
        "compact_bzr_push", compact_bzr_push,
        // Mended: a later command line stays; a note no longer than its count stays.
        {{"bzr push lp:x\nbzr push lp:y\nPushed up to revision 5.\n",
          "bzr push lp:x\nbzr push lp:y\nPushed up to revision 5."},
         {"To push to a branch, use:\n  bzr push LOCATION\n", "To push to a branch, use:\nbzr push LOCATION"}});
    expect_text_rows("compact_bzr_pull", compact_bzr_pull,
                     // Mended: the count pulled stays.
                     {{"bzr pull\nbzr pull\nPulled 3 revisions\nNow on revision 5.\n",
                       "bzr pull\nbzr pull\nPulled 3 revisions\nNow on revision 5."}});
    // Merge only strips the indentation: "M  a.c" keeps its code and both blanks, where the status
    // filter would write "ST:M a.c".
    expect_text_rows("compact_bzr_merge", compact_bzr_merge,
                     {{"bzr merge ../b\nAll changes applied successfully.\n M  a.c\n",
                       "bzr merge ../b\nAll changes applied successfully.\nM  a.c"}});
    // This destination note has 36 characters, more than the 29 of the count, so here the count
    // takes its place. "modified a.c" is accepted without a colon.
    expect_text_rows("compact_bzr_commit", compact_bzr_commit,
                     {{"bzr commit -m x\nCommitting to: /home/ann/src/branch/\nmodified a.c\nadded: b.c\nCommitted "
                       "revision 5.\n",
                       "bzr commit -m x\n(1 bzr note lines suppressed)\nST:M a.c\nST:A b.c\nCommitted revision 5."}});
    // Revert takes "reverted " in lower case only, so "REVERTED c.c" stays. In "reverted: b.c" the
    // colon is not part of the keyword and ends up in the rest, giving "ST:R : b.c".
    expect_text_rows("compact_bzr_revert", compact_bzr_revert,
                     {{"bzr revert\nreverted a.c\nreverted: b.c\nREVERTED c.c\nAll changes applied\n",
                       "bzr revert\nST:R a.c\nST:R : b.c\nREVERTED c.c\nAll changes applied"},
                      // The rewrite comes before the noise test.
                      {"reverted pulled files\n", "ST:R pulled files"}});
    // The filter itself returns an empty string for blank text, unlike the entry points, which
    // hand such input back.
    expect_text_rows("compact_bzr_pull", compact_bzr_pull, {{" \n\t\n", ""}});
}

// A code counts only when an ordinary blank follows it. "README.md", "MMM", "DM" and "MA" are
// therefore names, and a no-break space after "A" does not separate either. "+N" is read as an
// addition, while "-M" is left alone. A bare "modified:" gives "ST:M " and the name below it stays
// on its own line, without its indentation.
TEST(BzrLineFilters, StatusLinesKeepWholeNames) {
    expect_text_rows(
        "compact_bzr_status_lines", compact_bzr_status_lines,
        {
            // Mended: a later command line and a result stay.
            {"bzr status\nmodified:\n  a.c\nbzr status\n", "bzr status\nST:M \na.c\nbzr status"},
            {"M  README\nREADME.md\n+N  a.c\n?   x.txt\nR  a.c => b.c\n",
             "ST:M README\nREADME.md\nST:A a.c\nST:? x.txt\nST:R a.c => b.c"},
            {"MMM\n-M a.c\nDM\nA\u00A0x.c\nMA\n", "MMM\n-M a.c\nDM\nA\u00A0x.c\nMA"},
            {"bzr status\nAll changes applied successfully.\n", "bzr status\nAll changes applied successfully."},
        });
}

// An entry opens at "revno:" and is written in a fixed order: number, timestamp, committer,
// branch, message. Message lines join with one blank whether indented or not, until a field such
// as "field: kept" ends them. Empty fields still leave their trace: "revno: 3" with an empty
// timestamp and committer gives "r3  OW:@", with two blanks. A rule of six dashes is kept only as
// the first line of the text; "--" is too short for a rule, so inside an entry it joins the
// message as "CM:a --".
TEST(BzrLogCompactor, OneLinePerEntry) {
    const std::string rule(60, '-');
    const std::string log = "bzr log\n" + rule +
                            "\nrevno: 42\ncommitter: Alice Smith <alice@example.com>\nbranch nick: trunk\ntimestamp: "
                            "Mon 2024-01-15 10:30:00 +0000\nmessage:\n  Fix the bug\n" +
                            rule + "\nrevno: 41\ncommitter: bob\nmessage:\n\tfirst line\nsecond line\nfield: kept\n";
    expect_text_rows(
        "compact_bzr_log", compact_bzr_log,
        {
            // Mended: the branch nick and a field the writer does not read stay.
            {log,
             "bzr log\nr42 Mon 2024-01-15 10:30:00 +0000 OW:@Alice Smith BR:trunk CM:Fix the bug\nr41 OW:@bob "
             "CM:first line second line\nfield: kept"},
            {"bzr log\nrevno: 7\n", "bzr log\nr7"},
            {"bzr log\nrevno:\n", "bzr log\nr"},
            // Mended: a line the entry does not read stands after it.
            {"bzr log\nrevno: 3\ntimestamp:\ncommitter:\nloose words\n", "bzr log\nr3  OW:@\nloose words"},
            {"------\nrevno: 1\n", "------\nr1"},
            // A "revno:" line right after an entry opens the next one.
            {"bzr log\nrevno: 2\nmessage:\n  two\nrevno: 1\nmessage:\n  one\n", "bzr log\nr2 CM:two\nr1 CM:one"},
            // After an empty line the entry is over; mended: what follows up to
            // the next "revno:" stands as written, short rules too.
            {"bzr log\nrevno: 2\n\n  stray\nrevno: 1\n", "bzr log\nr2\nstray\nr1"},
            {"bzr log\n--\n-\nrevno: 5\nmessage:\n  a\n--\n", "bzr log\n--\n-\nr5 CM:a --"},
        });
    // Without a "revno:" line there is no entry to fold, so only the rule goes and the other lines
    // stand in their order.
    expect_text_rows("compact_bzr_log", compact_bzr_log,
                     {
                         {"bzr log\n------\nAll changes applied\nbzr log -v\nbzr push x\nsomething\n",
                          "bzr log\nAll changes applied\nbzr log -v\nbzr push x\nsomething"},
                         {"", ""},
                     });
}

}  // namespace
}  // namespace zantibrel::vcs_bzr
