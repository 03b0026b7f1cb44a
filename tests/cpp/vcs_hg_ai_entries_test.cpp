/*
 * Checks how Mercurial output is recognised, routed to a parser and shortened. Some cases call
 * process_parser directly; the others first read the text into a block input, with kVcsToolRoutes
 * or with std::nullopt. That choice matters: with the routes an entry can go by the echoed
 * command, and without them it has the content alone to judge by. The block tests answer whether a
 * text looks like one kind of output, and the log family entry relies on their order when a text
 * fits several.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "plugins/vcs/tools/hg/hg_ai_compactors.hpp"
#include "plugins/vcs/tools/hg/parser_history.hpp"
#include "plugins/vcs/tools/hg/parser_other.hpp"
#include "vcs_block_test_support.hpp"

namespace zantibrel::vcs_hg {
namespace {

using testing::expect_block_answers;
using testing::kVcsToolRoutes;

// A parser whose document renders as white space only.
class BlankParser final : public VcsCommandParser {
public:
    // Ignores its input and returns a document that has lines but no visible text. This differs
    // from returning no document: it reaches the case where parsing succeeds and trimming the
    // rendering leaves nothing, for which process_parser must hand back the input, line ending
    // included.
    std::optional<VcsDocument> parse(std::string_view) const override {
        return VcsDocument{{VcsDocLine::Raw{" \t"}, VcsDocLine::Raw{""}}};
    }
};

// process_parser takes the first line that is not blank, drops its carriage return and puts it
// above the rendering unless the rendering already begins with it. The comparison is exact: for
// "\n  hg id\n1a2b tip\n" the rendering begins with "hg id", not "  hg id", so the command appears
// twice.
TEST(HgAiEntries, ProcessParserPutsTheFirstLineOnTopOnce) {
    struct Case {
        // Held by reference so that the parser's own override of parse is called. The parser must
        // therefore outlive the table, which is why blank is declared before it.
        const VcsCommandParser& parser;
        std::string_view text;
        std::string_view compacted;
    };
    const BlankParser blank;
    const Case cases[] = {
        // The parser drops the echoed line: it comes back on top.
        {kHgLogParser, "hg log -l 2\nchangeset: 1:a\n", "hg log -l 2\nCH:1:a"},
        // The parser keeps it: the rendering already begins with it.
        {kHgIdentifyParser, "hg id\n1a2b tip\n", "hg id\n1a2b tip"},
        // The first line is compared as written, its indent included.
        {kHgIdentifyParser, "\n  hg id\n1a2b tip\n", "  hg id\nhg id\n1a2b tip"},
        {kHgIdentifyParser, "\r\n\thg id\r\n1a2b tip\r\n", "\thg id\nhg id\n1a2b tip"},
        {kHgCloneParser,
         "hg clone ../src proj\ndestination directory: proj\nrequesting all changes\nadding changesets\n"
         "adding manifests\nadding file changes\nadded 5 changesets with 9 changes to 4 files\n"
         "updating to branch default\n4 files updated, 0 files merged, 0 files removed, 0 files unresolved\n",
         "hg clone ../src proj\ndest: proj\n(4 hg transfer note lines suppressed)\n"
         "added 5 changesets with 9 changes to 4 files\nbranch: default\n4 updated, 0 merged, 0 removed, 0 unresolved"},
        // Nothing recognised, or nothing left once trimmed: the input as it was.
        {kHgLogParser, "hg log\n\n", "hg log\n\n"},
        {blank, "hg x\r\n", "hg x\r\n"},
    };
    for (const Case& c : cases) {
        // PrintToString shows the input quoted and with its control characters escaped, so rows
        // that differ by a tab or a carriage return can be told apart in a failure message.
        EXPECT_EQ(process_parser(c.parser, c.text), c.compacted) << ::testing::PrintToString(std::string(c.text));
    }
}

// The phrases are looked for in the output, not in the command: "hg tag v1", "hg merge" and "hg
// rollback" by themselves are refused. Case is ignored, as TAG and ROLLBACK COMPLETED show. The
// two answers within a row agree throughout this test, unlike for is_hg_other_like_block below.
TEST(HgAiEntries, PhraseBlockTests) {
    expect_block_answers("is_hg_tag_like_block", [](const auto& in) { return is_hg_tag_like_block(in); },
                         {{"x\nTAG 'v1' created\n", true, true}, {"hg tag v1\n", false, false}});
    expect_block_answers("is_hg_merge_like_block", [](const auto& in) { return is_hg_merge_like_block(in); },
                         {
                             {"Merging with 4:5e6f\n", true, true},
                             {"x auto-merging f.c\n", true, true},
                             {"merge completed\n", true, true},
                             {"hg merge\n", false, false},
                         });
    // A phase needs something before its parenthesis: "3:1a2b (Draft)" counts, a bare "(draft)"
    // does not.
    expect_block_answers(
        "is_hg_phase_like_block", [](const auto& in) { return is_hg_phase_like_block(in); },
        {{"3:1a2b (Draft)\n", true, true}, {"3:1a2b (public)\n", true, true}, {"(draft)\n", false, false}});
    expect_block_answers("is_hg_shelve_like_block", [](const auto& in) { return is_hg_shelve_like_block(in); },
                         {{"Shelved as default\n", true, true}, {"shelved\n", false, false}});
    // The phrase may stand in the middle of a line, but its word order counts, so "changeset
    // backed out" is refused.
    expect_block_answers("is_hg_backout_like_block", [](const auto& in) { return is_hg_backout_like_block(in); },
                         {
                             {"backing out changeset 3:ef01\n", true, true},
                             {"x Backed out changeset 3:ef01\n", true, true},
                             {"changeset backed out\n", false, false},
                         });
    expect_block_answers("is_hg_rollback_like_block", [](const auto& in) { return is_hg_rollback_like_block(in); },
                         {
                             {"ROLLBACK COMPLETED\n", true, true},
                             {"rolling back to 3\n", true, true},
                             {"hg rollback\n", false, false},
                         });
    // Either a star at the start of a line, after its indent, or an @ with blanks around it marks
    // a bookmark; user@host has none and is refused. The three bytes before *feature are the UTF-8
    // form of U+3000, a wide space, so the indent is not limited to ASCII blanks.
    expect_block_answers("is_hg_bookmarks_like_block", [](const auto& in) { return is_hg_bookmarks_like_block(in); },
                         {
                             {"hg bookmarks\n   * feature  3:1a2b\n", true, true},
                             {"x\n\xE3\x80\x80*feature\n", true, true},
                             {"hg bookmarks\n", false, false},
                             {"feature @ 3\n", true, true},
                             {"user@host\n", false, false},
                         });
}

// Here the echo decides and the output does not: "hg transplant" with nothing after it is
// accepted, while "copying a to b" without its command is refused. The command is matched in lower
// case, so "hg COPY" fails, and annotate is not among the commands taken.
TEST(HgAiEntries, OtherLikeBlockNeedsAnEchoedRepositoryCommand) {
    expect_block_answers("is_hg_other_like_block", [](const auto& in) { return is_hg_other_like_block(in); },
                         {
                             {"hg copy\ncopying a to b\n", false, true},
                             {"hg transplant\n", false, true},
                             {"hg summarize\n", false, true},
                             {"hg annotate\n", false, false},
                             {"hg COPY\n", false, false},
                             {"copying a to b\n", false, false},
                         });
}

// The command on the first line selects the parser, and the rest is shortened by that parser's
// rules. When the command is not one of those handled, or there is none, the text comes back
// untouched with its final newline, which the shortened results lack.
TEST(HgAiEntries, OtherEntryPicksTheParserOfTheEchoedCommand) {
    struct Case {
        std::string_view text;
        std::string_view compacted;
    };
    const Case cases[] = {
        {"hg copy\ncopying a.txt to b.txt\n", "hg copy\ncopy a.txt -> b.txt"},
        {"hg move\nmoving a.c to b.c\n", "hg move\nmove a.c -> b.c"},
        {"hg purge\nremoved: build/out.o\n", "hg purge\nD build/out.o"},
        {"hg paths\ndefault = ../up\n", "hg paths\ndefault=../up"},
        {"hg verify\nchecking changesets\nverified 6 changesets\n",
         "hg verify\nchecking changesets\nverified 6 changesets"},
        {"hg config\nui.editor = vi\n", "hg config\nui.editor=vi"},
        {"hg archive\narchive created: ../p.tar\n", "hg archive\narchive:../p.tar"},
        {"hg identify\n1a2b tip\n", "hg identify\n1a2b tip"},
        {"hg summarize\ncommit: (clean)\n", "hg summarize\ncommit=(clean)"},
        {"hg transplant\ntransplanting 3:1a2b\n", "hg transplant\ntransplant 3"},
        // A damaged repository keeps its findings beside the summary.
        {"hg verify\nchecking changesets\nverified 6 changesets\n2 integrity errors encountered!\n",
         "hg verify\nchecking changesets\nverified 6 changesets\n2 integrity errors encountered!"},
        {"hg annotate\n1: line\n", "hg annotate\n1: line\n"},
        {"copying a.txt to b.txt\n", "copying a.txt to b.txt\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(compact_hg_other_for_ai(read_vcs_block_input(c.text, kVcsToolRoutes)), c.compacted)
            << ::testing::PrintToString(std::string(c.text));
        // Without a capability naming hg no command is echoed.
        EXPECT_EQ(compact_hg_other_for_ai(read_vcs_block_input(c.text, std::nullopt)), c.text);
    }
}

// Rows that hold two kinds of output fix the order of the tests. The kind tested first has its
// line shortened and the other stays nearly as written: "rolling back to 3" with "shelved as x"
// gives "rollback 3" and leaves the shelve line alone. The rows put rollback before shelve,
// backout and shelve before phase, phase before bookmarks, and bookmarks before tag. Swapping such
// a pair changes the result.
TEST(HgAiEntries, LogFamilyTakesTheFirstBlockTestThatHolds) {
    struct Case {
        std::string_view text;
        std::string_view compacted;
    };
    // In the first row four labelled lines fold into one record: the owner is the part of the
    // address before its @, and the date is rewritten as 1970-01-01 00:00:00 without its zone.
    const Case cases[] = {
        {"hg log -l 1\nchangeset:   3:a1b2c3\nuser:        Ann Lee <ann@x>\n"
         "date:        Thu Jan 01 00:00:00 1970 +0000\nsummary:     fix parser\n",
         "hg log -l 1\nCH:3:a1b2c3 OW:@ann DT:1970-01-01 00:00:00 CM:fix parser"},
        {"hg bookmarks\n * feature                 3:1a2b\n   stable                   2:3c4d\n",
         "hg bookmarks\n*feature 3:1a2b\nstable 2:3c4d"},
        // Merge-like before shelve-like.
        {"hg merge\nmerging with 4:5e6f.\nAuto-merging src/a.c\n"
         "1 files updated, 0 files merged, 0 files removed, 0 files unresolved\nshelved as default\n",
         "hg merge\nmerge 4:5e6f\nAuto-merging src/a.c\n1 updated, 0 merged, 0 removed, 0 unresolved\nshelved as "
         "default"},
        // Output opening with a record is read as heads, which keeps a later echo-like line.
        {"changeset: 1:a\nhg log -v\n", "changeset: 1:a\nCH:1:a\nhg log -v"},
        {"hg log\nsearching for changes\nchangeset: 1:a\n", "hg log\nsearching for changes\nCH:1:a"},
        {"hg log\nrolling back to 3\nshelved as x\n", "hg log\nrollback 3\nshelved as x"},
        {"hg log\nbacked out changeset 3:ef01\n3:1a2b (draft)\n", "hg log\nbacked out\n3:1a2b (draft)"},
        {"hg log\nshelved as x\n3:1a2b (draft)\n", "hg log\nshelved: x\n3:1a2b (draft)"},
        {"hg log\n3:1a2b (draft)\n* feature  3:1a2b\n", "hg log\n3:1a2b draft\n* feature 3:1a2b"},
        {"hg log\n* feature  3:1a2b\ntag 'v1' created\n", "hg log\n*feature 3:1a2b\ntag 'v1' created"},
        {"hg log\ntag 'v1' created\n", "hg log\ntag: v1 created"},
        {"hg log\nno record\n", "hg log\nno record"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(compact_hg_log_family_for_ai(read_vcs_block_input(c.text, std::nullopt)), c.compacted)
            << ::testing::PrintToString(std::string(c.text));
        // The text overload is held to the same result just when it reads no capability, as the
        // block above was read without one. Otherwise an echoed command could steer it to another
        // parser.
        if (testing::text_forms_read_no_capability()) {
            EXPECT_EQ(compact_hg_log_family_for_ai(c.text), c.compacted)
                << ::testing::PrintToString(std::string(c.text));
        }
    }
}

// With the routes, the echoed command leads the choice, so "hg paths" reaches a parser that the
// content tests above do not cover. For annotate the text is kept but loses its final newline,
// whereas compact_hg_other_for_ai returns such a text unchanged.
TEST(HgAiEntries, LogFamilyReadsTheEchoedCommand) {
    struct Case {
        std::string_view text;
        std::string_view compacted;
    };
    const Case cases[] = {
        {"hg heads\nhg log -v\nchangeset: 1:a\n", "hg heads\nhg log -v\nCH:1:a"},
        {"hg outgoing\nchangeset: 1:a\n", "hg outgoing\nCH:1:a"},
        {"hg paths\ndefault = ../up\n", "hg paths\ndefault=../up"},
        {"hg annotate\nno record\n", "hg annotate\nno record"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(compact_hg_log_family_for_ai(read_vcs_block_input(c.text, kVcsToolRoutes)), c.compacted)
            << ::testing::PrintToString(std::string(c.text));
    }
}

TEST(HgAiEntries, SingleParserEntries) {
    struct Case {
        // The pointer's type picks the overload that takes a block input; compact_hg_status_for_ai
        // can also be called with plain text.
        std::string (*entry)(const VcsBlockInput&);
        std::string_view text;
        std::string_view compacted;
    };
    // The last row has an echo and no entries, so there is nothing to shorten and the input comes
    // back with its newline.
    const Case cases[] = {
        {compact_hg_log_for_ai, "hg log\nchangeset: 1:a\nsummary: s\n", "hg log\nCH:1:a CM:s"},
        {compact_hg_heads_for_ai, "hg heads\nchangeset: 1:a\n", "hg heads\nCH:1:a"},
        {compact_hg_parents_for_ai, "hg parents\nchangeset: 1:a\n", "hg parents\nCH:1:a"},
        {compact_hg_incoming_for_ai, "hg incoming\ncomparing with x\nchangeset: 1:a\n",
         "hg incoming\ncomparing with x\nCH:1:a"},
        {compact_hg_outgoing_for_ai, "hg outgoing\nsearching for changes\nchangeset: 1:a\n",
         "hg outgoing\nsearching for changes\nCH:1:a"},
        {compact_hg_diff_for_ai, "hg diff\ndiff -r 1a2b src/a.c\n+x\n", "hg diff\nDIFF://src/a.c (1a2b)\n+x"},
        {compact_hg_status_for_ai, "hg status\nM src/a.c\n", "hg status\nM src/a.c"},
        {compact_hg_status_for_ai, "hg status\n", "hg status\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.entry(read_vcs_block_input(c.text, kVcsToolRoutes)), c.compacted)
            << ::testing::PrintToString(std::string(c.text));
    }
    // Without an echo the first line is itself an entry. The rendering already begins with it, so
    // it is not put on top a second time.
    EXPECT_EQ(compact_hg_status_for_ai("M src/a.c\n"), "M src/a.c");
}

}  // namespace
}  // namespace zantibrel::vcs_hg
