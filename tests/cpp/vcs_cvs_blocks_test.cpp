/*
 * Checks how the first non-blank line of a text, the echoed command, decides whether the text
 * belongs to a cvs log block, a cvs status block or a caller's own list of subcommands. The first
 * two tests hand is_echoed_block to a shared helper with rows of text and expected flags. The last
 * one calls is_echoed_command_in directly and varies one argument at a time: word list, tool name
 * and routes.
 */
#include <gtest/gtest.h>

#include <array>

#include "plugins/vcs/shared/block_support/echoed_block_words.hpp"
#include "vcs_block_test_support.hpp"

namespace zantibrel {
namespace {

using testing::expect_block_answers;

// The subcommand alone decides, so output that looks like a log after "cvs update" does not count,
// and neither does log output with no command above it. In the -d row the option and its value are
// stepped over before "commit" is read.
TEST(CvsBlocks, LogBlockReadsTheEchoedCommandOnly) {
    expect_block_answers("cvs log block", [](const auto& in) { return is_echoed_block(in, "cvs", EchoedBlock::Log); },
                         {
                             {"cvs log a.c\n", false, true},
                             {"cvs -d :pserver:x@h:/r commit -m y\n", false, true},
                             {"cvs history -c\n", false, true},
                             {"cvs tag rel-1\n", false, true},
                             {"cvs annotate a.c\n", false, true},
                             {"cvs update\nRCS file: /r/a.c,v\nrevision 1.2\n", false, false},
                             {"cvs Log\n", false, false},
                             {"cvs rlog m\n", false, false},
                             {"RCS file: /r/a.c,v\nrevision 1.2\n", false, false},
                             {"", false, false},
                         });
}

// Blank lines before the command, a directory path, an .EXE ending and upper case in the tool name
// are accepted. The subcommand must match exactly, so "Update" and the short form "up" fail. A
// byte order mark counts as part of the first word and hides the command.
TEST(CvsBlocks, StatusBlockReadsTheEchoedCommandOnly) {
    expect_block_answers("cvs status block",
                         [](const auto& in) { return is_echoed_block(in, "cvs", EchoedBlock::Status); },
                         {
                             {"cvs update\nM a.c\n", false, true},
                             {"cvs status a.c\n", false, true},
                             {"cvs edit a.c\n", false, true},
                             {"\n \t\r\n  CVS.EXE update  \n", false, true},
                             {"/usr/local/bin/cvs -q update\n", false, true},
                             {"cvs Update\n", false, false},
                             {"cvs up\n", false, false},
                             {"cvs log\n", false, false},
                             {"svn update\n", false, false},
                             {"\xEF\xBB\xBF"
                              "cvs update\n",
                              false, false},
                             {"M a.c\ncvs update\n", false, false},  // output first: nothing echoed
                             {"\n\n \n", false, false},
                         });
}

TEST(CvsBlocks, WordListFunctionTakesAnyList) {
    static constexpr std::array<std::string_view, 2> kWords = {"diff", "rdiff"};
    // The value "/r" after -d must be skipped; otherwise it would be taken as the subcommand and
    // "rdiff" would never be compared with the list.
    const std::string_view text = "cvs -d /r rdiff m\n";
    EXPECT_TRUE(is_echoed_command_in(read_vcs_block_input(text, testing::kVcsToolRoutes), "cvs", kWords));
    // An empty list matches no subcommand; it does not mean that any will do.
    EXPECT_FALSE(is_echoed_command_in(read_vcs_block_input(text, testing::kVcsToolRoutes), "cvs",
                                      std::span<const std::string_view>()));
    EXPECT_FALSE(is_echoed_command_in(read_vcs_block_input(text, testing::kVcsToolRoutes), "bzr", kWords));
    // With no routes the same text is not recognised, although its first word is still "cvs".
    EXPECT_FALSE(is_echoed_command_in(read_vcs_block_input(text, std::nullopt), "cvs", kWords));
    // The one-argument form finds its routes by itself, so its answer depends on the build; it is
    // checked only where the helper says it reads none.
    if (testing::text_forms_read_no_capability()) {
        EXPECT_FALSE(is_echoed_command_in(read_vcs_block_input(text), "cvs", kWords));
    }
}

}  // namespace
}  // namespace zantibrel
