/*
 * Asks is_echoed_block about literal fossil output, once for the log block and once for the status
 * block. The answer rests on the command line echoed on top, not on the output below it, so each
 * table sets accepted subcommands beside near misses. The middle value of the rows stays false;
 * the last one follows the echoed command.
 */
#include <gtest/gtest.h>

#include "plugins/vcs/shared/block_support/echoed_block_words.hpp"
#include "vcs_block_test_support.hpp"

namespace zantibrel {
namespace {

using testing::expect_block_answers;

// Undo, stash, merge and sync belong to the log block too. The subcommand is compared by case, so
// "Timeline" fails, and real timeline output without its command line is refused.
TEST(FossilBlocks, LogBlockReadsTheEchoedCommandOnly) {
    expect_block_answers("fossil log block",
                         [](const auto& in) { return is_echoed_block(in, "fossil", EchoedBlock::Log); },
                         {
                             {"fossil timeline -n 3\n", false, true},
                             {"fossil log\n", false, true},
                             {"fossil undo\n", false, true},
                             {"fossil stash save -m x\n", false, true},
                             {"fossil merge trunk\n", false, true},
                             {"fossil sync\n", false, true},
                             {"fossil changes\n", false, false},
                             {"fossil Timeline\n", false, false},
                             {"=== 2024-01-02 ===\n12:00:00 [abc] fix (user: ann)\n", false, false},
                             {"", false, false},
                         });
}

// Blank lines and indentation before the command are skipped, and the program name may be in
// capitals with .EXE, but a byte order mark in front spoils the match. The same "fossil changes"
// placed below an EDITED line is refused.
TEST(FossilBlocks, StatusBlockReadsTheEchoedCommandOnly) {
    expect_block_answers("fossil status block",
                         [](const auto& in) { return is_echoed_block(in, "fossil", EchoedBlock::Status); },
                         {
                             {"fossil changes\nEDITED     a.c\n", false, true},  // a status word for fossil
                             {"fossil status\n", false, true},
                             {"\r\n  FOSSIL.EXE changes\n", false, true},
                             {"fossil stat\n", false, false},
                             {"fossil timeline\n", false, false},
                             {"darcs changes\n", false, false},
                             {"\xEF\xBB\xBF"
                              "fossil status\n",
                              false, false},
                             {"EDITED     a.c\nfossil changes\n", false, false},
                         });
}

}  // namespace
}  // namespace zantibrel
