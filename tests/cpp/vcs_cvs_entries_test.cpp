#include <gtest/gtest.h>

#include <string>

#include "plugins/vcs/tools/cvs/cvs_ai_compactors.hpp"
#include "vcs_text_rows_test_support.hpp"

namespace zantibrel::vcs_cvs {
namespace {

const std::string kStatus = "cvs status a.c\n" + std::string(67, '=') +
                            "\nFile: a.c             \tStatus: Locally Modified\n\n   Working revision:\t1.2\n   "
                            "Repository revision:\t1.2\t/cvsroot/a.c,v\n   Sticky Tag:\t\t(none)\n";

constexpr std::string_view kUpdate =
    "cvs update -d\ncvs update: Updating .\ncvs update: Updating src\ncvs update: Updating doc\nU a.c\nC b.c\ncvs "
    "update: conflicts found in b.c\n";

using testing::with_routes;
using testing::without_routes;

TEST(CvsEntries, StatusWithAndWithoutTheEchoedCommandRead) {
    EXPECT_EQ(compact_cvs_status_for_ai(with_routes(kStatus)),
              "cvs status a.c\nFile: a.c Status: M\nWR: 1.2\nRR: 1.2 /cvsroot/a.c,v\nTag: (none)");
    EXPECT_EQ(compact_cvs_status_for_ai(without_routes(kStatus)),
              "cvs status a.c\nFile: a.c Status: Locally Modified\nWorking revision: 1.2\nRepository revision: 1.2 "
              "/cvsroot/a.c,v\nSticky Tag: (none)");
    EXPECT_EQ(compact_cvs_status_for_ai(testing::with_crlf(kStatus)), compact_cvs_status_for_ai(kStatus));
}

TEST(CvsEntries, OtherKeepsConflictReports) {
    // Mended: the directory notes are counted where they stood.
    EXPECT_EQ(compact_cvs_other_for_ai(with_routes(kUpdate)),
              "cvs update -d\n(3 cvs note lines suppressed)\nST:U a.c\nST:C b.c\ncvs update: conflicts found in b.c");
    EXPECT_EQ(compact_cvs_other_for_ai(without_routes(kUpdate)),
              "cvs update -d\n(3 cvs note lines suppressed)\nST:U a.c\nST:C b.c\n!cvs update: conflicts found in b.c");
}

TEST(CvsEntries, FirstLineRestoreAndLengthGuard) {
    // Mended: a line that is no cvs directory note stays; squeezed, the first
    // line is not put back a second time.
    constexpr std::string_view kKeptFirst = "Updating   stuff\nfoo        bar        baz        qux\n";
    using Entry = std::string (*)(const VcsBlockInput&);
    for (const Entry entry : {Entry{compact_cvs_log_for_ai}, Entry{compact_cvs_status_for_ai},
                              Entry{compact_cvs_log_family_for_ai}, Entry{compact_cvs_other_for_ai}}) {
        EXPECT_EQ(entry(without_routes(kKeptFirst)), "Updating stuff\nfoo bar baz qux");
    }
    // The general pass counts the opening note: the log entry puts it back.
    EXPECT_EQ(compact_cvs_log_for_ai(without_routes(
                  "cvs log: Logging .\ncvs log: Logging src\ncvs log: Logging doc\nfoo        bar        baz\n")),
              "cvs log: Logging .\n(2 cvs note lines suppressed)\nfoo bar baz");
    // Put back, the first line makes the result longer than the input: the input wins.
    constexpr std::string_view kLonger = "Updating stuff\nM a.c\nM b.c\n";
    EXPECT_EQ(compact_cvs_log_for_ai(without_routes(kLonger)), kLonger);
    // Mended: lines that are no cvs notes are no longer dropped, all of them.
    EXPECT_EQ(compact_cvs_status_for_ai(without_routes("Updating a\nUpdating b\nUpdating c\nUpdating d\n")),
              "Updating a\nUpdating b\nUpdating c\nUpdating d");
}

TEST(CvsEntries, DiffDropsTheRepeatedFileHeader) {
    EXPECT_EQ(compact_cvs_diff_for_ai("cvs diff\nIndex: a.c\n--- a.c\n+++ a.c\n@@ -1 +1 @@\n-old\n+new\n"),
              "cvs diff\nIndex: a.c\n+++ a.c\n@@ -1 +1 @@\n-old\n+new");
    // Mended: the directory note is no longer than its count, so it stays.
    EXPECT_EQ(compact_cvs_diff_for_ai(with_routes("   cvs diff  \ncvs diff: Diffing .\n====================\nx\n")),
              "cvs diff\ncvs diff: Diffing .\nx");
    EXPECT_EQ(compact_cvs_diff_for_ai("  \n"), "");
}

TEST(CvsEntries, HistoryLinesStayAsTheyAre) {
    for (const std::string_view text : {"", "O 2024-01-15 10:30 +0000 bob m =m= <remote>/*\r\n", "  \n"}) {
        EXPECT_EQ(compact_cvs_history_lines(text), text);
        EXPECT_EQ(compact_cvs_history_lines(with_routes(text)), text);
    }
}

TEST(CvsEntries, TextFormsReadTheEchoedCommandThemselves) {
    if (!testing::text_forms_read_no_capability()) GTEST_SKIP() << "the build names a capability directory";
    EXPECT_EQ(compact_cvs_status_for_ai(kStatus), compact_cvs_status_for_ai(without_routes(kStatus)));
    EXPECT_EQ(compact_cvs_other_for_ai(kUpdate), compact_cvs_other_for_ai(without_routes(kUpdate)));
}

TEST(CvsEntries, RealOutput) {
    EXPECT_EQ(compact_cvs_status_for_ai(with_routes("cvs status\n" + testing::real_sample("cvs/status.txt"))),
              "cvs status\ncvs status: Examining .\nFile: README.md Status: M\nWR: 1.1.1.1 2026-12-13 12:33:45 "
              "+0000\nRR: 1.1.1.1 "
              "/tmp/zantibrel-samples/cvs/root/parser/README.md,v\nCommit Identifier: 1006B1E90A9728A58C7\nTag: "
              "(none)\nDate: (none)\nOpts: (none)\nFile: parser.c Status: NP\nWR: 1.2 2026-12-13 12:33:47 +0000\nRR: "
              "1.3 /tmp/zantibrel-samples/cvs/root/parser/parser.c,v\nCommit Identifier: 1006B1E90AD72C259D9\nTag: "
              "(none)\nDate: (none)\nOpts: (none)");
    // The merge warning and cvs's own conflict report both stay; mended: the
    // directory note stays too, and the whole is no shorter than the input.
    const std::string update = "cvs update\n" + testing::real_sample("cvs/update_conflict.txt");
    EXPECT_EQ(compact_cvs_other_for_ai(with_routes(update)), update);
}

}  // namespace
}  // namespace zantibrel::vcs_cvs
