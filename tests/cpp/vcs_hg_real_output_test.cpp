/*
 * Runs stored hg output through the compactors and parsers and compares the whole result with
 * exact text. Each sample is read from the fixtures directory and gets its command line put in
 * front; the text then goes either through read_vcs_block_input into a compactor or straight into
 * process_parser. The tests share no state, but ZANTIBREL_FIXTURES_DIR has to be defined when they
 * are compiled.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "plugins/vcs/tools/hg/hg_ai_compactors.hpp"
#include "plugins/vcs/tools/hg/parser_working_copy.hpp"
#include "sample_files.hpp"
#include "vcs_block_test_support.hpp"

namespace zantibrel::vcs_hg {
namespace {

using testing::kVcsToolRoutes;

// Real hg output under the command that printed it, as the AI road's hg
// entries compact it.
TEST(HgRealOutput, EntriesCompactRealOutput) {
    // The entry is a plain function pointer, so a lambda in a row may capture nothing; the merge
    // row uses one to give process_parser the same signature.
    struct Case {
        std::string_view sample;
        std::string_view command;
        std::string (*entry)(const VcsBlockInput&);
        std::string_view compacted;
    };
    const Case cases[] = {
        {"log.txt", "hg log", compact_hg_log_family_for_ai,
         "hg log\n"
         "CH:3:ecb806a99125 tag:tip parent:1:bbe57eecd6d6 OW:@author DT:2024-01-05 10:00:00 CM:Lower the argument "
         "limit\n"
         "CH:2:db7c8d44283b OW:@author DT:2024-01-04 10:00:00 CM:Raise the argument limit\n"
         "CH:1:bbe57eecd6d6 OW:@author DT:2024-01-03 10:00:00 CM:Say what a negative count means\n"
         "CH:0:8e51f5d8509f OW:@author DT:2024-01-02 10:00:00 CM:Add the parser and its readme"},
        {"diff.txt", "hg diff", compact_hg_diff_for_ai,
         "hg diff\nDIFF://README.md (ecb806a99125)\n--- a/README.md\n+++ b/README.md\n@@ -1,3 +1,3 @@\n # Parser\n \n"
         "-Reads the arguments.\n+Reads and checks the arguments."},
        {"status.txt", "hg status", compact_hg_status_for_ai, "hg status\nM README.md\n? todo.txt"},
        // The routers hand hg merge output to the merge parser: its phrases
        // need not be there.
        {"merge_conflict.txt", "hg merge 2",
         [](const VcsBlockInput& in) { return process_parser(kHgMergeParser, in.text); },
         "hg merge 2\nmerging parser.c\nwarning: conflicts while merging parser.c! (edit, then use 'hg resolve "
         "--mark')\n"
         "0 updated, 0 merged, 0 removed, 1 unresolved\n"
         "use 'hg resolve' to retry unresolved file merges or 'hg merge --abort' to abandon"},
    };
    for (const Case& c : cases) {
        // The expected texts start with the command line, so it has to be part of the input.
        const std::string text =
            std::string(c.command) + "\n" +
            testing::read_file(std::filesystem::path(ZANTIBREL_FIXTURES_DIR) / "real" / "hg" / c.sample);
        EXPECT_EQ(c.entry(read_vcs_block_input(text, kVcsToolRoutes)), c.compacted) << c.sample;
    }
}

TEST(HgRealOutput, AnnotateHasNoParserOfItsOwn) {
    const std::string text =
        "hg annotate -u -n parser.c\n" +
        testing::read_file(std::filesystem::path(ZANTIBREL_FIXTURES_DIR) / "real" / "hg" / "annotate.txt");
    // The equality covers the command line and the end of the text too, so nothing may be trimmed
    // on this road.
    EXPECT_EQ(compact_hg_other_for_ai(read_vcs_block_input(text, kVcsToolRoutes)), text);
}

TEST(HgRealOutput, UpdateSummary) {
    const std::string text = "hg update 0\n" + testing::read_file(std::filesystem::path(ZANTIBREL_FIXTURES_DIR) /
                                                                  "real" / "hg" / "update.txt");
    // The parser by itself drops the echoed command, yet the result of process_parser has it as
    // its first line.
    EXPECT_EQ(process_parser(kHgUpdateParser, text), "hg update 0\n1 updated, 0 merged, 0 removed, 0 unresolved");
}

}  // namespace
}  // namespace zantibrel::vcs_hg
