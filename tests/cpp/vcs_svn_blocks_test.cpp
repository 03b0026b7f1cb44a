/*
 * Checks how a block of text is recognised as belonging to a kind of svn output. The first test
 * covers svn_echoed_command, which reads the subcommand from a command line at the head of the
 * text; the others put one predicate per kind through expect_block_answers. A row there holds a
 * text and two answers: a text known only by its echoed command has false, then true, and one
 * known by its content has true twice.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "plugins/vcs/tools/svn/svn_ai_compactors.hpp"
#include "vcs_block_test_support.hpp"

namespace zantibrel {
namespace {

using testing::expect_block_answers;
using testing::kVcsToolRoutes;

// Blank lines are skipped, but the first line with text decides, so "svn log" below "r42 | alice"
// is not found. The program may carry a path and .EXE, and the subcommand keeps its own case, as
// in "Status". An option such as --version is no subcommand.
TEST(SvnBlocks, EchoedCommandNeedsAnSvnCommandLine) {
    struct Case {
        const char* text;
        std::optional<std::string> subcommand;
    };
    const Case cases[] = {
        {"svn log -l 1\nr42 | alice | 2024-01-02 | 1 line\n", "log"},
        {"\n \t\n  svn  Status \r\n", "Status"},
        {R"(C:\bin\SVN.EXE info)", "info"},
        {"cvs update\n", std::nullopt},
        {"r42 | alice\nsvn log\n", std::nullopt},
        {"svn --version\n", std::nullopt},
        {"\xEF\xBB\xBFsvn log\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(svn_echoed_command(read_vcs_block_input(c.text, kVcsToolRoutes)), c.subcommand)
            << ::testing::PrintToString(c.text);
        // Read without routes, even a text that opens with a command line gives no subcommand.
        EXPECT_EQ(svn_echoed_command(read_vcs_block_input(c.text, std::nullopt)), std::nullopt);
        // The plain text form is compared only when the helper says that it reads no capability;
        // otherwise no answer is fixed for it here.
        if (testing::text_forms_read_no_capability()) {
            EXPECT_EQ(svn_echoed_command(c.text), std::nullopt) << ::testing::PrintToString(c.text);
        }
    }
}

// Content does not count here: the "M" and "?" rows are refused without a command above them.
// Spelling and case must match, so "stat" and "STATUS" fail where "st" and "status" pass.
TEST(SvnBlocks, StatusBlockIsTheEchoedCommandAlone) {
    expect_block_answers("is_svn_status_block", [](const auto& in) { return is_svn_status_block(in); },
                         {
                             {"svn st\nM       src/a.c\n", false, true},
                             {"svn status\n", false, true},
                             {"svn update\nUpdated to revision 42.\n", false, true},
                             {"svn switch ^/branches/b\n", false, true},
                             {"svn lock a.c\n", false, true},
                             {"svn unlock a.c\n", false, true},
                             {"svn revert a.c\n", false, true},
                             {"svn export ^/trunk out\n", false, true},
                             {"svn resolve a.c\n", false, true},
                             {"svn cleanup\n", false, true},
                             {"svn stat\n", false, false},
                             {"svn STATUS\n", false, false},
                             {"M       src/a.c\n?       notes.txt\n", false, false},
                             {"\xEF\xBB\xBFsvn status\n", false, false},
                             {"", false, false},
                         });
}

// Besides an accepted command, a line passes that starts with "r" after its indent and contains "
// | ". So "svn LOG" fails as a command, yet its text passes once "  r42 | alice" follows, while
// "r42 |alice" fails for want of the blank after the bar.
TEST(SvnBlocks, LogBlock) {
    expect_block_answers("is_svn_log_block", [](const auto& in) { return is_svn_log_block(in); },
                         {
                             {"svn log -l 1\nr42 | alice | 2024-01-02 | 1 line\n", true, true},
                             {"svn log -l 1\nnothing yet\n", false, true},
                             {"svn commit -m x\n", false, true},
                             {"svn merge ^/trunk\n", false, true},
                             {"svn switch ^/b\n", false, true},
                             {"svn import . ^/x\n", false, true},
                             {"svn propset p v a.c\n", false, true},
                             {"svn relocate ^/y\n", false, true},
                             {"svn LOG\nnothing\n", false, false},
                             {"svn LOG\n  r42 | alice\n", true, true},
                             {"-----\nrev | x\n", true, true},  // only the first byte must be "r"
                             {"R42 | alice\n", false, false},
                             {"r42 |alice\n", false, false},
                             {"\xEF\xBB\xBFsvn log\nr7 | bo | date\n", true, true},
                             {"", false, false},
                         });
}

TEST(SvnBlocks, InfoListPropAndBlameBlocks) {
    // A label counts on any line, indented or not, but needs its exact case and the blank after
    // the colon.
    expect_block_answers("is_svn_info_block", [](const auto& in) { return is_svn_info_block(in); },
                         {
                             {"svn info\n", false, true},
                             {"Path: .\nWorking Copy Root Path: /w\n", true, true},
                             {"  URL: https://svn.example.org/r\n", true, true},
                             {"x\nRelative URL: ^/trunk\n", true, true},
                             {"Repository Root: https://svn.example.org/r\n", true, true},
                             {"Path: \n", true, true},  // trimmed at the start only: the blank stays
                             {"Path:\n", false, false},
                             {"path: .\n", false, false},
                             {"Repository UUID: 1-2-3\n", false, false},
                         });
    // An entry passes by its closing slash, with blanks after it ignored, or by a leading number
    // with enough fields: the six of "42 alice 1024 Jan 02 a.c" will do.
    expect_block_answers("is_svn_list_block", [](const auto& in) { return is_svn_list_block(in); },
                         {
                             {"svn list\n", false, true},
                             {"src/\n", true, true},
                             {"src/   \n", true, true},
                             {"  42 alice 1024 Jan 02 a.c\n", true, true},
                             {"42 alice Jan a.c\n", false, false},  // four fields
                             {"r42 alice 1024 Jan a.c\n", false, false},
                             {"README\n", false, false},
                             {"svn ls\n", false, false},
                         });
    // The header may be indented, but needs its capital and something after "Properties on".
    expect_block_answers("is_svn_prop_block", [](const auto& in) { return is_svn_prop_block(in); },
                         {
                             {"svn proplist a.c\n", false, true},
                             {"svn propget svn:eol-style a.c\n", false, true},
                             {"   Properties on 'a.c':\n  svn:eol-style\n", true, true},
                             {"properties on 'a.c':\n", false, false},
                             {"Properties on\n", false, false},
                             {"svn pl a.c\n", false, false},
                         });
    // The first field must be all digits or a single "-", with more after it. This keeps out a
    // bare "42" and also the diff header "--- a.c", whose first field has three dashes.
    expect_block_answers("is_svn_blame_block", [](const auto& in) { return is_svn_blame_block(in); },
                         {
                             {"svn blame a.c\n", false, true},
                             {"    42      alice int main() {\n", true, true},
                             {"     -          - uncommitted\n", true, true},
                             {"42\talice x\n", true, true},
                             {"4a2 alice x\n", false, false},
                             {"-\n", false, false},
                             {"42\n", false, false},
                             {"--- a.c\n", false, false},
                             {"svn annotate a.c\n", false, false},
                         });
}

}  // namespace
}  // namespace zantibrel
