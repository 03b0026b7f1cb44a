#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "plugins/vcs/tools/svn/compactors.hpp"
#include "plugins/vcs/tools/svn/svn_ai_compactors.hpp"
#include "plugins/vcs/tools/svn/parsers.hpp"
#include "sample_files.hpp"

namespace zantibrel::vcs_svn {
namespace {

std::string real_svn(const char* name) {
    return zantibrel::testing::read_file(std::filesystem::path(ZANTIBREL_FIXTURES_DIR) / "real" / "svn" / name);
}

// Real svn 1.14 output, echoed command put back on top as a shell session
// shows it: each compaction keeps every revision, path, hunk and conflict.
TEST(SvnRealOutput, EachCompactionKeepsWhatTheOutputSaid) {
    EXPECT_EQ(compact_svn_log_for_ai("svn log\n" + real_svn("log.txt")),
              "svn log\nr5 | author | 2026-12-13 12:33 | CM:Lower the argument limit\n"
              "r3 | author | 2026-12-13 12:33 | CM:Say what a negative count means\n"
              "r2 | author | 2026-12-13 12:33 | CM:Add the parser and its readme\n"
              "r1 | author | 2026-12-13 12:33 | CM:Lay out trunk and branches");
    EXPECT_EQ(compact_svn_diff_for_ai("svn diff\n" + real_svn("diff.txt")),
              "svn diff\nDIFF:README.md\n@@ -1,3 +1,3 @@\n # Parser\n \n-Reads the arguments.\n"
              "+Reads and checks the arguments.");
    EXPECT_EQ(process_parser(kSvnStatusParser, "svn status\n" + real_svn("status.txt")), "M README.md\n? todo.txt");
    // A dotted name without a directory is no action line of update's own
    // table; it stays as svn wrote it, its blanks collapsed.
    EXPECT_EQ(process_parser(kSvnUpdateParser, "svn update\n" + real_svn("update.txt")),
              "Updating '.':\nU parser.c\nr6");
    EXPECT_EQ(compress_merge("svn merge --accept postpone ^/branches/limit\n" + real_svn("merge_conflict.txt")),
              // Mended: the mergeinfo's property update is no updated path.
              "svn merge --accept postpone ^/branches/limit\n[MERGE] r4-r6: 0 updated, 1 conflicts\nC    parser.c\n"
              "(1 svn progress lines suppressed)\n U   .\nSummary of conflicts:\n  Text conflicts: 1");
    const std::string annotate = "svn annotate parser.c\n" + real_svn("annotate.txt");
    EXPECT_EQ(compact_svn_blame_for_ai(annotate), annotate);
}

}  // namespace
}  // namespace zantibrel::vcs_svn
