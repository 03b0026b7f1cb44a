/*
 * Checks how a block of tool output is recognised as belonging to one hg subcommand. Two signs are
 * probed: an echoed command on the first non-empty line, which counts when the input carries a
 * capability naming hg, and marker text in the output itself, which counts without one. The two
 * line readers are tested first, then the block predicates run over tables that pair a text with
 * two expected answers. In those tables a matching echo alone gives false then true, while a
 * marker gives true twice.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "plugins/vcs/tools/hg/hg_ai_compactors.hpp"
#include "vcs_block_test_support.hpp"

namespace zantibrel {
namespace {

using testing::expect_block_answers;
using testing::kVcsToolRoutes;

// Blank lines are skipped by Unicode white space, yet the line found comes back untrimmed: "\n\n
// hg log  \r\nrest" gives "  hg log  ". Code that wants the bare words must trim them itself.
TEST(HgBlocks, FirstNonEmptyLineKeepsTheLineAsWritten) {
    struct Case {
        const char* text;
        const char* line;
    };
    // In the last row no line feed follows the carriage return, so the return stays part of the
    // result.
    const Case cases[] = {
        {"", ""},
        {"\n \t\r\n\xE3\x80\x80\n", ""},  // U+3000 is white space too
        {"hg log\nchangeset: 1", "hg log"},
        {"\n\n  hg log  \r\nrest", "  hg log  "},
        {"\r\n\thg st\r\n", "\thg st"},
        {"\xEF\xBB\xBFhg log\n", "\xEF\xBB\xBFhg log"},  // a byte-order mark is no white space
        {"\n\xEF\xBB\xBF\n", "\xEF\xBB\xBF"},
        {"last without feed", "last without feed"},
        {"a\rb\n", "a\rb"},  // only a carriage return before the line feed ends the line
        {"\nhg log\r", "hg log\r"},
    };
    for (const auto& c : cases) {
        // PrintToString escapes control bytes, so a failing row can be told from its neighbours.
        EXPECT_EQ(first_non_empty_line(c.text), c.line) << ::testing::PrintToString(c.text);
    }
}

TEST(HgBlocks, EchoedSubcommandNeedsAnHgCommandLine) {
    struct Case {
        const char* text;
        std::optional<std::string> subcommand;
    };
    // The subcommand is the first word that is neither an option nor an option's value. In "hg -R
    // repo  status" the -R takes repo, which leaves status. In "hg -R" nothing is left, and an
    // unclosed quote spoils the whole command line.
    const Case cases[] = {
        {"hg log -l 2\nchangeset: 1:abc", "log"},
        {"\n   hg -R repo  status  \n", "status"},
        {"HG.EXE LOG\n", "LOG"},  // the program is normalised, the subcommand kept as typed
        {"/usr/bin/hg heads\r\n", "heads"},
        {"svn log\n", std::nullopt},
        {"changeset: 1:abc\nhg log\n", std::nullopt},  // output first: no echoed command
        {"hg\n", std::nullopt},
        {"hg -R\n", std::nullopt},
        {"hg commit -m \"open\n", std::nullopt},
        {"\xEF\xBB\xBFhg log\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hg_echoed_subcommand(read_vcs_block_input(c.text, kVcsToolRoutes)), c.subcommand)
            << ::testing::PrintToString(c.text);
        // Without a capability naming hg nothing is an echoed hg command.
        EXPECT_EQ(hg_echoed_subcommand(read_vcs_block_input(c.text, std::nullopt)), std::nullopt);
        // The plain-text overload is checked only when the support code reports that text forms
        // read no capability, since its answer depends on that.
        if (testing::text_forms_read_no_capability()) {
            EXPECT_EQ(hg_echoed_subcommand(c.text), std::nullopt) << ::testing::PrintToString(c.text);
        }
    }
}

TEST(HgBlocks, HistoryBlocks) {
    // The subcommand is compared by exact case, so "hg LOG" fails although the "changeset:" marker
    // matches in any case. The marker needs its colon: "changeset 3" is not enough.
    expect_block_answers("is_hg_log_block", [](const auto& in) { return is_hg_log_block(in); },
                         {
                             {"hg log -l 1\n", false, true},
                             {"hg log\nchangeset:   3:9f1c\nuser: ann\n", true, true},
                             {"\nCHANGESET:   3:9f1c\n", true, true},  // anywhere, any case
                             {"hg LOG\nno record here\n", false, false},
                             {"hg heads\nnothing\n", false, false},
                             {"\xEF\xBB\xBFhg log\n", false, false},
                             {"changeset 3\n", false, false},
                             {"", false, false},
                         });
    // Unlike the log check, the marker must start at byte 0, so one leading blank or line feed
    // defeats it. A text that opens with a record passes the log check as well, so a yes from one
    // predicate does not rule out another.
    expect_block_answers("is_hg_heads_block", [](const auto& in) { return is_hg_heads_block(in); },
                         {
                             {"hg heads\nnothing\n", false, true},
                             {"changeset:   3:9f1c\ntag: tip\n", true, true},
                             {"Changeset:   3:9f1c\n", true, true},
                             {"\nchangeset:   3:9f1c\n", false, false},  // only the very first bytes count
                             {" changeset:   3:9f1c\n", false, false},
                             {"hg log\nchangeset:   3:9f1c\n", false, false},
                             {"hg parents\n", false, false},
                         });
    // Heads and parents share the same opening marker. Without an echo, "changeset:   3:9f1c"
    // satisfies both.
    expect_block_answers("is_hg_parents_block", [](const auto& in) { return is_hg_parents_block(in); },
                         {
                             {"hg parents\nnothing\n", false, true},
                             {"changeset:   3:9f1c\n", true, true},
                             {"\r\nchangeset:   3:9f1c\n", false, false},
                             {"hg heads\n", false, false},
                         });
    expect_block_answers("is_hg_incoming_block", [](const auto& in) { return is_hg_incoming_block(in); },
                         {
                             {"hg incoming\nno changes found\n", false, true},
                             {"Comparing with https://hg.example.org/repo\n", true, true},
                             {"comparing with\n", false, false},  // the blank after "with" is part of it
                             {"hg outgoing\n", false, false},
                         });
    expect_block_answers("is_hg_outgoing_block", [](const auto& in) { return is_hg_outgoing_block(in); },
                         {
                             {"hg outgoing\nno changes found\n", false, true},
                             {"comparing with default\nSearching for changes\n", true, true},
                             {"searching for change\n", false, false},
                             {"hg incoming\n", false, false},
                         });
}

TEST(HgBlocks, DiffAndStatusBlocks) {
    // The blank after "-r" belongs to the marker, which is why "diff -r0a1b2c" is refused.
    expect_block_answers("is_hg_diff_block", [](const auto& in) { return is_hg_diff_block(in); },
                         {
                             {"hg diff\n", false, true},
                             {"DIFF -R 0a1b2c src/a.c\n", true, true},
                             {"diff -r0a1b2c src/a.c\n", false, false},
                             {"hg status\nM a.c\n", false, false},
                         });
    // Bare text passes on a first line opening with M, A or ? and a blank. R and ! lines need the
    // echo to vouch for them, as "hg st\nR old.c" shows. The accepted echoes reach beyond st and
    // status to update, summary and summarize, but the short form sum is refused. A diff marker
    // overrules both signs.
    expect_block_answers("is_hg_status_block", [](const auto& in) { return is_hg_status_block(in); },
                         {
                             {"M src/a.c\nA b.c\n", true, true},
                             {"? notes.txt\n", true, true},
                             {"a new.c\n", true, true},  // the letters in any case
                             {"R old.c\n", false, false},
                             {"! gone.c\n", false, false},
                             {" M src/a.c\n", false, false},
                             {"\nM src/a.c\n", false, false},
                             {"hg st\nR old.c\n", false, true},
                             {"hg status\n", false, true},
                             {"hg update -C stable\n1 files updated\n", false, true},
                             {"hg summary\n", false, true},
                             {"hg summarize\n", false, true},
                             {"hg STATUS\n", false, false},
                             {"hg sum\n", false, false},
                             // Status-like text holding a diff is no status block.
                             {"hg status\nM a.c\ndiff -r 0a1b a.c\n", false, false},
                             {"M a.c\ndiff -r 0a1b a.c\n", false, false},
                             {"hg diff\n", false, false},
                         });
}

}  // namespace
}  // namespace zantibrel
