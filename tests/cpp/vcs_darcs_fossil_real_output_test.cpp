/*
 * Runs the darcs and fossil compaction entries over recorded tool output and compares each result
 * with the full text expected. A table pairs a command line and a sample file with the entry that
 * handles them. For each row the sample is read from disk, put under its command, turned into a
 * block input by `with_capability` and passed to the entry. The comparison covers the whole
 * string, so a lost conflict warning or a reordered record fails the test just as a changed one
 * does.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/vcs/tools/darcs/darcs_ai_compactors.hpp"
#include "plugins/vcs/tools/fossil/fossil_ai_compactors.hpp"
#include "sample_files.hpp"
#include "vcs_darcs_fossil_test_support.hpp"

namespace zantibrel {
namespace {

using testing::darcs_fossil::with_capability;

// A real sample under the command line that printed it: the samples hold
// the output alone.
std::string echoed_sample(std::string_view command, std::string_view sample) {
    std::string text(command);
    text.push_back('\n');
    // `sample` has to be a relative path: joining an absolute one with `/` would discard the
    // fixtures directory.
    text += testing::read_file(std::filesystem::path(ZANTIBREL_FIXTURES_DIR) / "real" / sample);
    return text;
}

using Entry = std::string (*)(const VcsBlockInput&);

struct RealRow {
    std::string_view command;
    std::string_view sample;
    // A plain function pointer lets darcs and fossil entries share one table.
    Entry entry;
    // Starts with the echoed command and ends without a newline, even where the sample file has
    // one.
    std::string_view compacted;
};

TEST(DarcsFossilRealOutput, EntriesKeepEveryRecordAndEveryReportedProblem) {
    // The entry is picked per row and does not follow from the command's name: `darcs pull` goes
    // through the "other" entry and `fossil merge` through the log entry.
    const std::vector<RealRow> rows = {
        {"darcs changes", "darcs/log.txt", vcs_darcs::compact_darcs_log_for_ai,
         "darcs changes\n"
         "CR:Sun Dec 13 12:34:18 UTC 2026 OW:@Sample Author <author@example.com> "
         "@fd7610999f85fc172e550ebc50d1bec645c1d6d4 CM:Lower the argument limit\n"
         "CR:Sun Dec 13 12:34:17 UTC 2026 OW:@Sample Author <author@example.com> "
         "@0396d09b37898e690b55ccfc68fcaf56af7f49b3 CM:Say what a negative count means\n"
         "CR:Sun Dec 13 12:34:17 UTC 2026 OW:@Sample Author <author@example.com> "
         "@7afd8f232225b34de6bab291af17800eaea7801e CM:Add the parser and its readme"},
        {"darcs whatsnew", "darcs/status.txt", vcs_darcs::compact_darcs_status_for_ai,
         "darcs whatsnew\nM ./README.md -1 +1\na ./todo.txt"},
        {"darcs pull ../limit", "darcs/merge_conflict.txt", vcs_darcs::compact_darcs_other_for_ai,
         "darcs pull ../limit\n!We have conflicts in the following files:\n./parser.c\n"
         "By the way, to change the default remote repository to\n/tmp/zantibrel-samples/darcs/limit,\n"
         "you can issue the same command with the --set-default flag.\n"
         "Backing up /tmp/zantibrel-samples/darcs/trunk/parser.c(.~0~)\nFinished pulling."},
        {"fossil status", "fossil/status.txt", vcs_fossil::compact_fossil_status_for_ai,
         // Mended: the checkout summary is counted where it stood.
         "fossil status\n(2 fossil checkout summary lines suppressed)\nconfig-db:    "
         "/tmp/zantibrel-samples/vcs-home/.config/fossil.db\n(1 fossil checkout summary lines suppressed)\n"
         "parent:       6b42ecd21e796f5ba6ec6fc0651555b0d8dc411b 2024-01-03 10:00:00 UTC\n(2 fossil checkout summary "
         "lines suppressed)\nST:M README.md\nST:A todo.txt"},
        {"fossil merge limit", "fossil/merge_conflict.txt", vcs_fossil::compact_fossil_log_for_ai,
         "fossil merge limit\nWARNING: 1 merge conflicts\nMERGE parser.c\n***** 1 merge conflict in parser.c\n"
         "\"fossil undo\" is available to undo changes to the working checkout."},
        {"fossil diff", "fossil/diff.txt", vcs_fossil::compact_fossil_diff_for_ai,
         "fossil diff\nIndex: README.md\n"
         "==================================================================\n"
         "--- README.md\n+++ README.md\n@@ -1,3 +1,3 @@\n # Parser\n \n-Reads the arguments.\n"
         "+Reads and checks the arguments.\nST:A todo.txt"},
    };
    for (const RealRow& row : rows) {
        // The text from `echoed_sample` is a temporary that lives until this full expression ends,
        // so it is still there while the entry runs, even if the input only refers to it.
        EXPECT_EQ(row.entry(with_capability(echoed_sample(row.command, row.sample))), row.compacted) << row.sample;
    }
}

}  // namespace
}  // namespace zantibrel
