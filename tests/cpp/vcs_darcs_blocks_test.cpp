/*
 * Checks which echoed darcs commands open a log block and which a status block. Both tests pass
 * is_echoed_block to the shared row helper, and only the first non-blank line of each text counts.
 */
#include <gtest/gtest.h>

#include "plugins/vcs/shared/block_support/echoed_block_words.hpp"
#include "vcs_block_test_support.hpp"

namespace zantibrel {
namespace {

using testing::expect_block_answers;

// Commands that record or remove patches count as log commands next to "log" itself. Words are
// compared exactly, so "Changes" fails, and patch output without a command above it is not
// recognised.
TEST(DarcsBlocks, LogBlockReadsTheEchoedCommandOnly) {
    expect_block_answers("darcs log block",
                         [](const auto& in) { return is_echoed_block(in, "darcs", EchoedBlock::Log); },
                         {
                             {"darcs log --last 2\n", false, true},
                             {"darcs changes\n", false, true},  // a log word for darcs
                             {"darcs record -am fix\n", false, true},
                             {"darcs amend\n", false, true},
                             {"darcs obliterate -p x\n", false, true},
                             {"darcs whatsnew\n", false, false},
                             {"darcs Changes\n", false, false},
                             {"fossil changes\n", false, false},
                             {"patch 1a2b\nAuthor: ann\n", false, false},
                             {"", false, false},
                         });
}

// The tool name may carry a path and be in upper case, but the subcommand must be written in full,
// so "wh" fails. "changes" belongs to the log words and is refused here.
TEST(DarcsBlocks, StatusBlockReadsTheEchoedCommandOnly) {
    expect_block_answers("darcs status block",
                         [](const auto& in) { return is_echoed_block(in, "darcs", EchoedBlock::Status); },
                         {
                             {"darcs whatsnew -s\nM ./a.c -1 +2\n", false, true},
                             {"darcs status\n", false, true},
                             {"\t\n/opt/darcs/bin/DARCS whatsnew\n", false, true},
                             {"darcs wh\n", false, false},
                             {"darcs changes\n", false, false},
                             {"\xEF\xBB\xBF"
                              "darcs whatsnew\n",
                              false, false},
                             {"M ./a.c -1 +2\n", false, false},
                         });
}

}  // namespace
}  // namespace zantibrel
