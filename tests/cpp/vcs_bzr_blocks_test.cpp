/*
 * Checks which first lines make is_echoed_block call a text the output of a bzr log or a bzr
 * status command. Both tables go through expect_block_answers, which asks each row with LF and
 * again with CR LF endings, without a capability and with one that names the tools. The first
 * answer column is false throughout: bzr is recognised here only once a capability names it.
 */
#include <gtest/gtest.h>

#include "plugins/vcs/shared/block_support/echoed_block_words.hpp"
#include "vcs_block_test_support.hpp"

namespace zantibrel {
namespace {

using testing::expect_block_answers;

// Pull, push, merge, branch and commit share the log block. A rule and a "revno:" line alone do
// not open it, and "Log" fails because the subcommand is matched in exact case.
TEST(BzrBlocks, LogBlockReadsTheEchoedCommandOnly) {
    expect_block_answers(
        "bzr log block", [](const auto& in) { return is_echoed_block(in, "bzr", EchoedBlock::Log); },
        {
            {"bzr log -l 1\n", false, true},
            {"bzr pull\n", false, true},
            {"bzr push lp:x\n", false, true},
            {"bzr merge ../b\n", false, true},
            {"bzr branch lp:x y\n", false, true},
            {"bzr commit -m 'fix it'\n", false, true},
            {"bzr status\n", false, false},
            {"bzr Log\n", false, false},
            {"------------------------------------------------------------\nrevno: 42\n", false, false},
            {"", false, false},
        });
}

// The tool name may be "BZR.exe", but the subcommand is exact: "st" passes while "stat", "stats"
// and "ST" fail. A byte order mark in front, or a command below the first line, gives no.
TEST(BzrBlocks, StatusBlockAcceptsOnlyItsOwnAbbreviation) {
    expect_block_answers("bzr status block",
                         [](const auto& in) { return is_echoed_block(in, "bzr", EchoedBlock::Status); },
                         {
                             {"bzr status\nmodified:\n  a.c\n", false, true},
                             {"bzr st\n", false, true},
                             {"  bzr resolve --all\r\n", false, true},
                             {"BZR.exe st\n", false, true},
                             {"bzr stat\n", false, false},
                             {"bzr stats\n", false, false},
                             {"bzr ST\n", false, false},
                             {"bzr log\n", false, false},
                             {"\xEF\xBB\xBF"
                              "bzr st\n",
                              false, false},
                             {"modified:\n  a.c\nbzr st\n", false, false},
                         });
}

}  // namespace
}  // namespace zantibrel
