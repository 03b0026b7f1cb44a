/*
 * Pins what the bzr compactors return for whole outputs: the entry points for status, log, diff
 * and the rest, the block compactor that picks a filter by subcommand, and the step that puts the
 * echoed command line back on a filtered body. Inputs are wrapped by with_routes or
 * without_routes, which decides whether the first line is recognised as a bzr command. Recognition
 * matters most for status, since "ST:[CLEAN]" may be said only under a known status command.
 * Expected strings are exact, so a final line feed shows that the input came back as it was.
 */
#include <gtest/gtest.h>

#include <string>

#include "plugins/vcs/tools/bzr/block_compactor.hpp"
#include "plugins/vcs/tools/bzr/bzr_ai_compactors.hpp"
#include "vcs_text_rows_test_support.hpp"

namespace zantibrel::vcs_bzr {
namespace {

using testing::expect_text_rows;

// One complete entry under a rule of 60 dashes. It has no final rule, so the end of the text must
// close the entry.
const std::string kLog = "bzr log\n" + std::string(60, '-') +
                         "\nrevno: 42\ncommitter: Alice Smith <alice@example.com>\nbranch nick: trunk\ntimestamp: Mon "
                         "2024-01-15 10:30:00 +0000\nmessage:\n  Fix the bug\n";

// A status that lists nothing; the line of blanks a terminal left makes the
// input longer than "ST:[CLEAN]".
const std::string kCleanStatus = "bzr status\n" + std::string(16, ' ') + "\n";

using testing::with_routes;
using testing::without_routes;

// The clean answer takes 21 characters (10 for the command, a line feed, 10 for the mark) against
// 28 of input, so it is the shorter one and is used. Without routes the command is unknown and the
// text comes back untouched, blanks included.
TEST(BzrEntries, StatusSaysCleanOnlyForAStatusCommand) {
    EXPECT_EQ(compact_bzr_status_for_ai(with_routes(kCleanStatus)), "bzr status\nST:[CLEAN]");
    EXPECT_EQ(compact_bzr_status_for_ai(without_routes(kCleanStatus)), kCleanStatus);
    EXPECT_EQ(compact_bzr_status_for_ai(with_routes(testing::with_crlf(kCleanStatus))), "bzr status\nST:[CLEAN]");
    // Mended: a result line is no noise, so the status is not clean.
    EXPECT_EQ(compact_bzr_status_for_ai(with_routes("bzr status\nAll changes applied successfully.\n")),
              "bzr status\nAll changes applied successfully.");
    // "ST:[CLEAN]" longer than the input: the input wins.
    const std::string long_heading = "bzr status a/b/c/d/e/f/g/h/i/j\npulled x";
    // The heading has 30 characters, so heading, line feed and mark would make 41 against the 39
    // of the input.
    EXPECT_EQ(compact_bzr_status_for_ai(with_routes(long_heading)), long_heading);
}

// The committer's address and the field labels go, while the timestamp stays whole and moves ahead
// of the committer. CR LF input must give the very same line, with no carriage return left in a
// field.
TEST(BzrEntries, LogOneLinePerEntry) {
    const std::string crlf_log = testing::with_crlf(kLog);
    for (const auto& input : {with_routes(kLog), with_routes(crlf_log)}) {
        EXPECT_EQ(compact_bzr_log_for_ai(input),
                  "bzr log\nr42 Mon 2024-01-15 10:30:00 +0000 OW:@Alice Smith BR:trunk CM:Fix the bug");
        // The log family entry point has to agree with the plain log one when the command is a
        // log.
        EXPECT_EQ(compact_bzr_log_family_for_ai(input), compact_bzr_log_for_ai(input));
    }
    // Nothing kept but the echoed line: no "ST:[CLEAN]" for a log.
    EXPECT_EQ(compact_bzr_log_for_ai(with_routes("bzr log\n" + std::string(60, '-') + "\n")), "bzr log");
}

TEST(BzrEntries, DiffPutsTheEchoedLineBack) {
    EXPECT_EQ(compact_bzr_diff_for_ai("bzr diff\n=== modified file 'a.c'\n--- a.c\n+++ a.c\n@@ -1 +1 @@\n-old\n+new\n"),
              "bzr diff\nDIFF://a.c\n--- a.c\n+++ a.c\n@@ -1 +1 @@\n-old\n+new");
    // Blank input comes back byte for byte, not as an empty string.
    EXPECT_EQ(compact_bzr_diff_for_ai(" \n\t\n"), " \n\t\n");
}

// The text opens with no bzr command, so there is no line to restore and nothing may be put in
// front of the body.
TEST(BzrEntries, OtherNeverPutsTheEchoedLineBack) {
    constexpr std::string_view kCommit = "Committing to: /b/\nmodified: a.c\nCommitted revision 5.\n";
    // Mended: the note no longer than its count stays.
    EXPECT_EQ(compact_bzr_other_for_ai(with_routes(kCommit)), "Committing to: /b/\nST:M a.c\nCommitted revision 5.");
    // The status entry point gives the same result here: without an echoed status command it adds
    // neither heading nor clean mark.
    EXPECT_EQ(compact_bzr_status_for_ai(with_routes(kCommit)), "Committing to: /b/\nST:M a.c\nCommitted revision 5.");
    // "bzr diff" output takes the generic pass here.
    EXPECT_EQ(compact_bzr_other_for_ai(
                  with_routes("bzr diff\n=== modified file 'a.c'\nAll changes applied\nerror: bad hunk\n")),
              "bzr diff\n=== modified file 'a.c'\nAll changes applied\nerror: bad hunk\n");
}

// "M  a.c" shows which filter ran: under "bzr st" it stays as written, under "bzr status" and "bzr
// resolve" it becomes "ST:M a.c". The long form "modified: b.c" is rewritten in all three.
TEST(BzrBlockCompactor, SubcommandChoosesTheFilter) {
    const auto block = [](std::string_view text) { return compact_bzr_block(with_routes(text)); };
    expect_text_rows("compact_bzr_block", block,
                     {
                         {"bzr st\nAll changes applied\n", "bzr st\nAll changes applied\n"},
                         {"bzr st\nM  a.c\nmodified: b.c\nbzr st\n", "bzr st\nM  a.c\nST:M b.c\nbzr st"},
                         // Mended: a later command line stays.
                         {"bzr status\nM  a.c\nmodified: b.c\nbzr st\n", "bzr status\nST:M a.c\nST:M b.c\nbzr st"},
                         {"bzr resolve\nM  a.c\nmodified: b.c\n", "bzr resolve\nST:M a.c\nST:M b.c"},
                         {"bzr revert\nreverted a.c\nreverted b.c\n", "bzr revert\nST:R a.c\nST:R b.c"},
                         {"bzr push lp:x\nbzr push lp:y\nPushed up to revision 5.\n",
                          "bzr push lp:x\nbzr push lp:y\nPushed up to revision 5."},
                     },
                     false);
    // For a subcommand with no filter of its own, a line reporting a failure gets one "!" in
    // front, and a line that already has it gets no second. "modified: failed.c" is read as a
    // change first, so the word in its file name raises no mark.
    expect_text_rows("compact_bzr_block", block,
                     {{"bzr foo\nERROR: cannot lock\n!error: x\nPulled rejected x\nmodified: failed.c\nbzr foo\n",
                       "bzr foo\n!ERROR: cannot lock\n!error: x\n!Pulled rejected x\nST:M failed.c\nbzr foo"}});
}

// The body is what a filter left over, and the first line of the text decides what is put back. A
// status body with nothing but blanks after the command gets the clean mark; a log body in the
// same state does not.
TEST(BzrBlockCompactor, RestoreEchoedCommand) {
    const auto restore = [](std::string_view text, std::string body) {
        return restore_bzr_echoed_command(with_routes(text), std::move(body));
    };
    EXPECT_EQ(restore("bzr status\nx\n", "bzr status"), "bzr status\nST:[CLEAN]");
    EXPECT_EQ(restore("bzr status\nx\n", "bzr status\n  \n"), "bzr status\nST:[CLEAN]");
    EXPECT_EQ(restore("bzr status\nx\n", "bzr status\nST:M a.c"), "bzr status\nST:M a.c");
    EXPECT_EQ(restore("bzr log\nx\n", "bzr log"), "bzr log");
    // The heading is added and the body loses its leading blanks.
    EXPECT_EQ(restore("bzr log\nx\n", "  ST:M a.c"), "bzr log\nST:M a.c");
    // An empty body stays empty, even though the command is known.
    EXPECT_EQ(restore("bzr log\nx\n", ""), "");
    // A body that already starts with the command line is returned as it is, indentation and final
    // line feed included, so the command never appears twice.
    EXPECT_EQ(restore("  bzr log\nx\n", "  bzr log\nx\n"), "  bzr log\nx\n");
    EXPECT_EQ(restore_bzr_echoed_command(without_routes("bzr status\nx\n"), "bzr status"), "bzr status");
}

// A plain text is read through the build's own capability directory. Only while that is unset does
// it match the form without routes, hence the skip.
TEST(BzrEntries, TextFormsReadTheEchoedCommandThemselves) {
    if (!testing::text_forms_read_no_capability()) GTEST_SKIP() << "the build names a capability directory";
    EXPECT_EQ(compact_bzr_status_for_ai(kCleanStatus), kCleanStatus);
    EXPECT_EQ(compact_bzr_block(kLog), compact_bzr_block(without_routes(kLog)));
}

// The echoed command is put in front of each sample, because the routes recognise the tool by that
// first line. The log must keep its three entries in their order, newest first, and the diff must
// keep the dates in its header lines.
TEST(BzrEntries, RealOutput) {
    EXPECT_EQ(compact_bzr_log_for_ai(with_routes("bzr log\n" + testing::real_sample("bzr/log.txt"))),
              "bzr log\nr3 Fri 2024-01-05 10:00:00 +0000 OW:@Sample Author BR:trunk CM:Lower the argument limit\nr2 "
              "Wed 2024-01-03 10:00:00 +0000 OW:@Sample Author BR:trunk CM:Say what a negative count means\nr1 Tue "
              "2024-01-02 10:00:00 +0000 OW:@Sample Author BR:trunk CM:Add the parser and its readme");
    // No shorter than its input, this one is seen before the length guard.
    EXPECT_EQ(compact_bzr_block(with_routes("bzr status --short\n" + testing::real_sample("bzr/merge_conflict.txt"))),
              "bzr status --short\nST:M parser.c\nText conflict in parser.c\n1 conflicts encountered.");
    EXPECT_EQ(compact_bzr_diff_for_ai(with_routes("bzr diff\n" + testing::real_sample("bzr/diff.txt"))),
              "bzr diff\nDIFF://README.md\n--- old/README.md\t2024-01-02 10:00:00 +0000\n+++ new/README.md\t2026-12-13 "
              "12:34:09 +0000\n@@ -1,3 +1,3 @@\n # Parser\n \n-Reads the arguments.\n+Reads and checks the arguments.");
}

}  // namespace
}  // namespace zantibrel::vcs_bzr
