/*
 * Checks the recognisers that decide whether a piece of text is the output of a given p4
 * subcommand. is_p4_command is tested by itself first, and the tables after it give each block
 * recogniser a text and two expected answers. Those two answers differ only in rows that open with
 * the block's own p4 command, since such a line counts only with the capability that
 * kVcsToolRoutes brings; output lines are recognised either way. The rejected rows matter as much
 * as the accepted ones, because they fix how strict each match is about blanks, letter case and
 * line ends.
 */
#include <gtest/gtest.h>

#include "plugins/vcs/tools/p4/p4_ai_compactors.hpp"
#include "vcs_block_test_support.hpp"

namespace zantibrel {
namespace {

using testing::expect_block_answers;
using testing::kVcsToolRoutes;

// A command is accepted only if the input was read with the tool routes, its first line with
// content calls p4, and the subcommand equals the given word.
TEST(P4Blocks, CommandNeedsP4AndTheExactSubcommand) {
    struct Case {
        const char* text;
        const char* word;
        bool with_capability;
    };
    // Global options are skipped with their values, so "p4 -c ws -u ann opened" yields "opened",
    // while "p4 -c" has no subcommand left. The program name may be written P4.EXE, but the
    // subcommand is compared with its exact letter case and in full, so "wher" does not match
    // "where". A command below an output line does not count, nor does one behind a byte order
    // mark.
    const Case cases[] = {
        {"p4 changes -m 2\nChange 1 on 2024/01/02 by a@b 'x'\n", "changes", true},
        {"p4 changes -m 2\n", "CHANGES", false},
        {"p4 CHANGES\n", "changes", false},
        {"\n  p4 -c ws -u ann opened  \n", "opened", true},
        {"P4.EXE where //depot/a.c\n", "where", true},
        {"p4 where\n", "wher", false},
        {"svn changes\n", "changes", false},
        {"Change 1 on 2024/01/02\np4 changes\n", "changes", false},
        {"\xEF\xBB\xBFp4 info\n", "info", false},
        {"p4 -c\n", "info", false},
        {"", "info", false},
    };
    for (const auto& c : cases) {
        // Each row runs with its own line ends and again in the form with_crlf gives, and the
        // answer must not depend on which one it is.
        for (const std::string& text : {std::string(c.text), testing::with_crlf(c.text)}) {
            // The text is printed in escaped form on failure, as blanks and line ends are what
            // many rows differ in.
            EXPECT_EQ(is_p4_command(read_vcs_block_input(text, kVcsToolRoutes), c.word), c.with_capability)
                << ::testing::PrintToString(text) << " " << c.word;
            // Without routes the answer is no for each row, even those marked true in the table.
            EXPECT_FALSE(is_p4_command(read_vcs_block_input(text, std::nullopt), c.word));
            // The overload that takes plain text is checked only when the test support says that
            // such calls read no capability; otherwise its answer could follow the routes.
            if (testing::text_forms_read_no_capability()) {
                EXPECT_FALSE(is_p4_command(text, c.word)) << ::testing::PrintToString(text) << " " << c.word;
            }
        }
    }
}

TEST(P4Blocks, FileActionBlocks) {
    // The phrase is "added for add", not "opened for add". Blanks after it are fine, but the blank
    // between the dash and the word is required.
    expect_block_answers("is_p4_add_block", [](const auto& in) { return is_p4_add_block(in); },
                         {
                             {"p4 add a.c\n", false, true},
                             {"//depot/a.c#1 - opened for add\n", false, false},
                             {"//depot/a.c#1 - added for add\n", true, true},
                             {"//depot/a.c#1 - added for add   \n", true, true},
                             {"//depot/a.c#1 -added for add\n", false, false},
                             {"", false, false},
                         });
    // The phrase must follow the dash directly and end the line, apart from blanks or tabs:
    // "currently" before it or "(locked)" after it makes the line fail.
    expect_block_answers("is_p4_edit_block", [](const auto& in) { return is_p4_edit_block(in); },
                         {
                             {"p4 edit a.c\n", false, true},
                             {"//depot/a.c#3 - opened for edit\t \n", true, true},
                             {"//depot/a.c#3 - opened for edit (locked)\n", false, false},
                             {"//depot/a.c#3 - currently opened for edit\n", false, false},
                         });
    // As with add, the wording counts: "deleted for delete" matches and "opened for delete" does
    // not.
    expect_block_answers("is_p4_delete_block", [](const auto& in) { return is_p4_delete_block(in); },
                         {
                             {"p4 delete a.c\n", false, true},
                             {"//depot/a.c#3 - deleted for delete\n", true, true},
                             {"//depot/a.c#3 - opened for delete\n", false, false},
                         });
    // "reverted" must come straight after the dash, so a line that names the earlier action first,
    // as in "was edit, reverted", is refused.
    expect_block_answers("is_p4_revert_block", [](const auto& in) { return is_p4_revert_block(in); },
                         {
                             {"p4 revert a.c\n", false, true},
                             {"//depot/a.c#3 - was edit, reverted\n", false, false},
                             {"//depot/a.c#3 - reverted\n", true, true},
                         });
    // Needs a depot path at the start, after optional indentation, and an arrow with a blank on
    // each side.
    expect_block_answers("is_p4_copy_block", [](const auto& in) { return is_p4_copy_block(in); },
                         {
                             {"p4 copy //a/... //b/...\n", false, true},
                             {"  //depot/b/a.c#1 -> //depot/c/a.c#1\n", true, true},
                             {"depot/b/a.c -> //depot/c/a.c\n", false, false},
                             {"//depot/b/a.c->//depot/c/a.c\n", false, false},
                         });
    // Letter case is ignored for "moved from", but the two words must be one blank apart.
    expect_block_answers("is_p4_move_block", [](const auto& in) { return is_p4_move_block(in); },
                         {
                             {"p4 move a.c b.c\n", false, true},
                             {"//depot/b.c#1 - MOVED FROM //depot/a.c#1\n", true, true},
                             {"//depot/b.c#1 - moved  from //depot/a.c#1\n", false, false},
                         });
    // The line must begin with two slashes, indented or not, and "resolved" is matched in lower
    // case only. In the second row the merging line comes first and the resolved line below it
    // still counts.
    expect_block_answers("is_p4_resolve_block", [](const auto& in) { return is_p4_resolve_block(in); },
                         {
                             {"p4 resolve -am\n", false, true},
                             {"//ws/a.c - merging //depot/a.c#4\n//ws/a.c - resolved using merged\n", true, true},
                             {"  //ws/a.c - skipped (conflicts)\n", true, true},
                             {"/ws/a.c - resolved using merged\n", false, false},
                             {"a.c - skipped\n", false, false},
                             {"//ws/a.c - Resolved using theirs\n", false, false},
                         });
}

TEST(P4Blocks, SyncShelveOpenedAndFilesBlocks) {
    // "updated", "added" and "deleted" must end the line, so a line that goes on with the local
    // path is refused. "SYNC COMPLETED" is accepted in capitals, whereas the subcommand in "p4
    // SYNC" is not.
    expect_block_answers("is_p4_sync_block", [](const auto& in) { return is_p4_sync_block(in); },
                         {
                             {"p4 sync\n", false, true},
                             {"p4 -c ws sync //...\n", false, true},
                             {"SYNC COMPLETED\n", true, true},
                             {"//depot/a.c#4 - updated /w/a.c\n", false, false},
                             {"//depot/a.c#4 - updated\n", true, true},
                             {"//depot/a.c#4 - added\n", true, true},
                             {"//depot/a.c#4 - deleted \n", true, true},
                             {"//depot/a.c#4 - refreshing /w/a.c\n", false, false},
                             {"p4 SYNC\n", false, false},
                         });
    // Both accepted outputs contain "shelve change", in either letter case; "Shelving files for
    // change" is not enough by itself. The third row matches through its second line, as unshelve
    // is a different subcommand.
    expect_block_answers("is_p4_shelve_block", [](const auto& in) { return is_p4_shelve_block(in); },
                         {
                             {"p4 shelve -c 12\n", false, true},
                             {"Shelving files for change 12.\nShelve change 12 done.\n", true, true},
                             {"p4 unshelve -s 12\nshelve change\n", true, true},
                             {"Shelving files for change 12.\n", false, false},
                         });
    // The prefix "... " is optional but must have exactly one blank. Of the actions tried, add,
    // edit and delete count and branch does not.
    expect_block_answers("is_p4_opened_block", [](const auto& in) { return is_p4_opened_block(in); },
                         {
                             {"p4 opened\n", false, true},
                             {"//depot/a.c#3 - edit default change (text)\n", true, true},
                             {"... //depot/a.c#3 - edit change 12 (text)\n", true, true},
                             {"...  //depot/a.c#3 - edit change 12\n", false, false},
                             {"... //depot/a.c - edit change 12\n", false, false},  // no revision
                             {"//depot/a.c#1 - add default change (text)\n", true, true},
                             {"//depot/a.c#1 - delete change 3\n", true, true},
                             {"//depot/a.c#1 - branch change 3\n", false, false},
                             {"//depot/a.c#1 - edit\n", false, false},  // " edit " needs its trailing blank
                         });
    // Wants a depot path with a revision and then a dash with a blank on both sides, so
    // "//depot/a.c#3 -edit" fails on the missing blank alone.
    expect_block_answers("is_p4_files_block", [](const auto& in) { return is_p4_files_block(in); },
                         {
                             {"p4 files //...\n", false, true},
                             {"//depot/a.c#3 - edit change 12 (text)\n", true, true},
                             {"//depot/a.c - edit change 12\n", false, false},
                             {"//depot/a.c#3 -edit\n", false, false},
                             {"depot/a.c#3 - edit\n", false, false},
                         });
}

TEST(P4Blocks, QueryAndHistoryBlocks) {
    // The field depotFile is the mark, one blank behind the dots. Another field such as clientFile
    // does not make the block by itself.
    expect_block_answers("is_p4_fstat_block", [](const auto& in) { return is_p4_fstat_block(in); },
                         {
                             {"p4 fstat //depot/a.c\n", false, true},
                             {"  ... depotFile //depot/a.c\n... headRev 3\n", true, true},
                             {"...  depotFile //depot/a.c\n", false, false},
                             {"... clientFile /w/a.c\n", false, false},
                         });
    // One known label is enough, and it may be indented, but its letter case must fit. "Server
    // address:" is such a label and "Server version:" is not.
    expect_block_answers("is_p4_info_block", [](const auto& in) { return is_p4_info_block(in); },
                         {
                             {"p4 info\n", false, true},
                             {"User name: ann\nClient name: ws\n", true, true},
                             {"\tClient name: ws\n", true, true},
                             {"Server address: ssl:perforce:1666\n", true, true},
                             {"user name: ann\n", false, false},
                             {"Server version: P4D/2024.1\n", false, false},
                         });
    // Three parts are needed: "Change " at the start, then " on " and " by ". Each refused row
    // lacks one of them.
    expect_block_answers("is_p4_changes_block", [](const auto& in) { return is_p4_changes_block(in); },
                         {
                             {"p4 changes\n", false, true},
                             {"Change 12 on 2024/01/02 by ann@ws 'fix'\n", true, true},
                             {"Change 12 on 2024/01/02 by\n", false, false},  // " by " needs a blank after it
                             {"Change 12 2024/01/02 by ann@ws\n", false, false},
                             {"Changes 12 on 2024/01/02 by ann@ws\n", false, false},
                         });
    // The line has to start with "Label " in the singular and contain "by" somewhere. "nearby"
    // satisfies that and "release" does not.
    expect_block_answers("is_p4_labels_block", [](const auto& in) { return is_p4_labels_block(in); },
                         {
                             {"p4 labels\n", false, true},
                             {"Label rel-1 2024/01/02 'Created by ann. '\n", true, true},
                             {"Label rel-1 2024/01/02 'nearby'\n", true, true},  // "by" inside a word counts
                             {"Label rel-1 2024/01/02 'release'\n", false, false},
                             {"Labels rel-1 by ann\n", false, false},
                         });
    // The match may come on a later line, here below the depot path. The revision needs its number
    // sign, and "change" must be in lower case.
    expect_block_answers("is_p4_filelog_block", [](const auto& in) { return is_p4_filelog_block(in); },
                         {
                             {"p4 filelog a.c\n", false, true},
                             {"//depot/a.c\n... #3 change 12 edit on 2024/01/02 by ann@ws (text) 'fix'\n", true, true},
                             {"... #3 Change 12 edit\n", false, false},
                             {"... 3 change 12 edit\n", false, false},
                         });
}

// Both answers agree in each row, even for a p4 command line, so the capability plays no part in
// this block.
TEST(P4Blocks, ContextDiffLooksAtTheTextOnly) {
    // The option -dc counts in any letter case. A line made up of asterisks needs at least five of
    // them and nothing else but blanks around: five pass, four fail, and five followed by a letter
    // fail.
    expect_block_answers("is_p4_context_diff_block", [](const auto& in) { return is_p4_context_diff_block(in); },
                         {
                             {"p4 diff -dc a.c\n", true, true},
                             {"P4 DIFF -DC\n", true, true},
                             {"p4 diff a.c\n", false, false},
                             {"***************\n*** 1,3 ****\n", true, true},
                             {"  *****  \n", true, true},
                             {"****\n", false, false},
                             {"***** x\n", false, false},
                             {"-dc\n", false, false},  // the blank before the option is part of it
                         });
}

}  // namespace
}  // namespace zantibrel
