/*
 * Checks how a block's echoed command is found, stored and then asked about. The first non-blank
 * line is trimmed and matched against the known tools, and the result is kept beside the text in a
 * block input. Later questions about the tool, its subcommand or the kind of block are answered
 * from that stored command, so a block built by hand with another command must be judged by it,
 * whatever its text says.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "plugins/vcs/shared/block_support/echoed_block_words.hpp"
#include "plugins/vcs/shared/block_support/vcs_block_input.hpp"
#include "plugins/vcs/tools/hg/hg_ai_compactors.hpp"
#include "plugins/vcs/tools/p4/p4_ai_compactors.hpp"
#include "plugins/vcs/tools/svn/svn_ai_compactors.hpp"
#include "vcs_block_test_support.hpp"

namespace zantibrel {
namespace {

using testing::kVcsToolRoutes;

TEST(VcsBlockInput, EchoedLineIsTheTrimmedFirstNonBlankLine) {
    struct Case {
        const char* text;
        const char* line;
    };
    // Trimming covers Unicode white space and the carriage return, not just blanks. The last row
    // shows that the line is returned without asking whether it is a command.
    const Case cases[] = {
        {"", ""},
        {" \n\t\r\n", ""},
        {"\n  svn log -l 1 \r\nr1 | a\n", "svn log -l 1"},
        {"\xC2\xA0p4 info\xE2\x80\x83\n", "p4 info"},      // U+00A0 and U+2003 are white space
        {"  \xEF\xBB\xBFhg log\n", "\xEF\xBB\xBFhg log"},  // the byte-order mark stays
        {"\xE2\x80\x8B\n", "\xE2\x80\x8B"},                // U+200B is no white space
        {"output first\nsvn log\n", "output first"},
    };
    for (const auto& c : cases) {
        // Prints the bytes escaped, since invisible characters would make the failures look alike.
        EXPECT_EQ(echoed_line(c.text), c.line) << ::testing::PrintToString(c.text);
    }
}

TEST(VcsBlockInput, ReadsTheEchoedCommandOnce) {
    struct Case {
        const char* text;
        std::optional<ResolvedVcsCommand> echoed;
    };
    // Options before the subcommand are dropped with their value: "hg -R repo heads" leaves
    // "heads" as the first argument. A byte-order mark stays part of the first word, so that line
    // names no known tool.
    const Case cases[] = {
        {"\n  svn log -l 1 \r\nr1 | a\n", ResolvedVcsCommand{"svn", {"log", "-l", "1"}}},
        {"hg -R repo heads\n", ResolvedVcsCommand{"hg", {"heads"}}},
        {"\xEF\xBB\xBFhg log\n", std::nullopt},
        {"make all\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        const VcsBlockInput input = read_vcs_block_input(c.text, kVcsToolRoutes);
        EXPECT_EQ(input.text, c.text);
        EXPECT_EQ(input.echoed, c.echoed) << ::testing::PrintToString(c.text);
        // With no route directory no tool is known, so even "svn log" gives no command.
        EXPECT_EQ(read_vcs_block_input(c.text, std::nullopt).echoed, std::nullopt);
    }
}

TEST(VcsBlockInput, SubcommandBelongsToTheEchoedTool) {
    // The text is empty, so every answer has to come from the stored command. The subcommand is
    // its first argument, compared with case: "Log" matches, while "log" and the option "-v" do
    // not.
    const VcsBlockInput input{"", ResolvedVcsCommand{"svn", {"Log", "-v"}}};
    EXPECT_EQ(echoed_subcommand(input, "svn"), "Log");
    EXPECT_EQ(echoed_subcommand(input, "hg"), std::nullopt);
    EXPECT_EQ(echoed_subcommand(VcsBlockInput{"svn log", std::nullopt}, "svn"), std::nullopt);
    EXPECT_TRUE(is_echoed_command(input, "svn", "Log"));
    EXPECT_FALSE(is_echoed_command(input, "svn", "log"));
    EXPECT_FALSE(is_echoed_command(input, "svn", "-v"));
    // One matching word in the list is enough, but only for the tool that was echoed.
    const std::vector<std::string_view> words = {"log", "Log"};
    EXPECT_TRUE(is_echoed_command_in(input, "svn", words));
    EXPECT_FALSE(is_echoed_command_in(input, "p4", words));
}

// The plugin reads a slice's echoed command once and hands it to every test:
// the tests then answer by that command, not by reading the text again.
TEST(VcsBlockInput, BlockTestsAnswerByTheInjectedCommand) {
    // Its text names no command, so a block test that read the text again would answer no.
    const auto injected = [](const char* tool, const char* subcommand) {
        return VcsBlockInput{"no command here\n", ResolvedVcsCommand{tool, {subcommand}}};
    };
    EXPECT_TRUE(is_svn_status_block(injected("svn", "st")));
    EXPECT_FALSE(is_svn_status_block(injected("hg", "st")));
    EXPECT_TRUE(is_hg_status_block(injected("hg", "st")));
    EXPECT_EQ(hg_echoed_subcommand(injected("hg", "outgoing")), "outgoing");
    EXPECT_TRUE(is_p4_command(injected("p4", "where"), "where"));
    EXPECT_TRUE(is_echoed_block(injected("cvs", "history"), "cvs", EchoedBlock::Log));
    EXPECT_FALSE(is_echoed_block(injected("cvs", "history"), "cvs", EchoedBlock::Status));
    EXPECT_FALSE(is_echoed_block(injected("cvs", "history"), "bzr", EchoedBlock::Log));
    EXPECT_FALSE(is_echoed_block(injected("git", "log"), "git", EchoedBlock::Log));  // no row of words for git
    // The reverse case: the text does open with a command, but none is stored, and the stored
    // state wins.
    EXPECT_FALSE(is_echoed_block(VcsBlockInput{"cvs history\n", std::nullopt}, "cvs", EchoedBlock::Log));
}

}  // namespace
}  // namespace zantibrel
