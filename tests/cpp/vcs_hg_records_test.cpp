/*
 * Checks how hg log output becomes one line per changeset, from the text repair before parsing to
 * the finished rendering. The repair puts a "changeset:" that stands in mid-line on a line of its
 * own; the log parser then gathers the fields below it into one record, and lines that belong to
 * no record pass through beside it. The helpers for field prefixes and author names are also
 * tested alone, since their edge cases show up in the rendered records.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/vcs/tools/hg/parser_history.hpp"
#include "plugins/vcs/tools/hg/parser_records.hpp"
#include "vcs_hg_parser_test_support.hpp"

namespace zantibrel::vcs_hg {
namespace {

using testing::expect_hg_renderings;

// The repair inserts a line feed directly before "changeset:" and removes nothing, so the blank in
// "x changeset:" stays at the end of the first line. It acts when the next word is a revision, a
// ":" and a hexadecimal hash, and when the occurrence is not already at the start of the text or
// behind a line feed or carriage return.
TEST(HgRecords, BoundaryRepairGivesARecordItsOwnLineBeforeARevHashWord) {
    struct Case {
        std::string_view text;
        std::string_view repaired;
    };
    // In "changeset:changeset:changeset: 1:a" the word after the first occurrence has "changeset:"
    // as its hash and the word after the second has an empty one, so neither counts; the third is
    // followed by 1:a and gets the line feed.
    const Case cases[] = {
        {"x changeset:   5:abc123", "x \nchangeset:   5:abc123"},
        {"x changeset:\n  5:ABC123\n", "x \nchangeset:\n  5:ABC123\n"},  // the word may stand on a later line
        {"x changeset: 5:xyz", "x changeset: 5:xyz"},                    // no hexadecimal hash
        {"x changeset: tip", "x changeset: tip"},
        {"x changeset: 5:", "x changeset: 5:"},
        {"x changeset: :ab", "x changeset: :ab"},
        {"x changeset: 5:ab:cd", "x changeset: 5:ab:cd"},  // the hash is all after the first ":"
        {"x changeset: 5:abc,", "x changeset: 5:abc,"},
        {"x changeset:", "x changeset:"},
        {"changeset: 5:ab", "changeset: 5:ab"},  // the text's start needs no line feed
        {"a\nchangeset: 5:ab", "a\nchangeset: 5:ab"},
        {"a\rchangeset: 5:ab", "a\rchangeset: 5:ab"},
        {"xchangeset:5:ab changeset:6:cd", "x\nchangeset:5:ab \nchangeset:6:cd"},
        // Every occurrence is looked at once, past its ten bytes.
        {"changeset:changeset:changeset: 1:a", "changeset:changeset:\nchangeset: 1:a"},
        {"x CHANGESET: 5:ab", "x CHANGESET: 5:ab"},
        {"x changeset:\xE3\x80\x80"
         "5:ab",
         "x \nchangeset:\xE3\x80\x80"
         "5:ab"},  // U+3000 separates words too
        {"", ""},
    };
    for (const Case& c : cases) {
        // PrintToString escapes control characters, so a failure message shows where the line
        // feeds stand.
        EXPECT_EQ(enforce_hg_changeset_boundaries(c.text), c.repaired) << ::testing::PrintToString(std::string(c.text));
    }
}

// The run is one word of a million bytes. Reading that word to its end again for each occurrence
// would take time quadratic in the length of the run.
TEST(HgRecords, BoundaryRepairReadsAHugeRunOfOccurrencesInOnePass) {
    std::string text;
    for (int i = 0; i < 100000; ++i) text += "changeset:";
    text += " 1:ab";
    const std::string repaired = enforce_hg_changeset_boundaries(text);
    // The last occurrence alone is followed by a fitting word, so exactly one byte is added.
    EXPECT_EQ(repaired.size(), text.size() + 1);
    EXPECT_TRUE(repaired.ends_with("\nchangeset: 1:ab"));
}

// A record opens at "changeset:" and is written out when the next one opens, when a foreign line
// closes it or when the text ends. "phase: draft" is such a foreign line, which is why the "user:
// ann" after it stands alone instead of becoming OW.
TEST(HgRecords, LogOutputGivesOneLinePerRecordAndOneForEveryOtherLine) {
    // Dates that cannot be read are kept as written: an hour of one digit is refused, while a day
    // of one digit is accepted and padded, so "Jan 1" gives 1970-01-01.
    expect_hg_renderings(
        kHgLogParser,
        {
            {"hg log -l 1\nchangeset:   3:a1b2c3\nuser:        Ann Lee <ann@x>\n"
             "date:        Thu Jan 01 00:00:00 1970 +0000\nsummary:     fix parser\n",
             "CH:3:a1b2c3 OW:@ann DT:1970-01-01 00:00:00 CM:fix parser\n"},
            {"changeset: 3:a1\nbranch: dev\ntag: tip\nparent: 2:b2\nbookmark: feat\n",
             "CH:3:a1 BR:dev tag:tip parent:2:b2 bookmark:feat\n"},
            // A blank line neither emits nor closes; each "changeset:" emits the last record.
            {"changeset: 1:a\n\nsummary: one\nchangeset: 2:b\nsummary: two\n\nchangeset: 3:c\n",
             "CH:1:a CM:one\nCH:2:b CM:two\nCH:3:c\n"},
            // Fields before any record, and fields of no record, are lines of their own.
            {"branch: dev\nsummary: x\n", "branch: dev\nsummary: x\n"},
            {"changeset: 1:a\nphase: draft\nuser: ann\n", "CH:1:a\nphase: draft\nuser: ann\n"},
            // Only the first line is the echoed command.
            {"HG LOG -l 3\nhg logs\nchangeset: 1:a\n", "hg logs\nCH:1:a\n"},
            {"hg log\n\n  \r\n", std::nullopt},
            // Mended: transfer chatter leaves an open record open and stands
            // after its line, counted or as written; other lines close it.
            {"changeset: 1:a\nsearching for changes\ncomparing with ../other\nsummary: s\nno changes found\n",
             "CH:1:a CM:s\nsearching for changes\ncomparing with ../other\nno changes found\n"},
            {"changeset: 1:a\ndate: yesterday\n", "CH:1:a DT:yesterday\n"},
            {"changeset: 1:a\ndate: Thu Jan 01 0:00:00 1970 +0000\n", "CH:1:a DT:Thu Jan 01 0:00:00 1970 +0000\n"},
            {"changeset: 1:a\ndate: Jan 1 00:00:00 1970 +0000\n", "CH:1:a DT:1970-01-01 00:00:00\n"},
            {"changeset: 1:a\nuser: <>\n", "CH:1:a OW:<>\n"},
            {"changeset: 1:a\nuser: Ann <@x>\n", "CH:1:a OW:@Ann <\n"},
            {"changeset: 1:a\nuser:   Ann Lee  \n", "CH:1:a OW:Ann Lee\n"},
            {"changeset:\nuser: ann@x\n", "CH: OW:@ann\n"},
            {"x changeset:   5:abc123\nsummary: s\n", "x\nCH:5:abc123 CM:s\n"},
            {"changeset: 1:a\r\nsummary: s\r\n", "CH:1:a CM:s\n"},
        });
}

TEST(HgRecords, OtherLinesKeepDiffHeadersShortAndPathsAsPaths) {
    // The path has to be the last word of a "diff -r" header for the short form. The revisions are
    // dropped here, whereas the diff parser keeps them in brackets.
    expect_hg_renderings(kHgLogParser, {
                                           {"diff -r 1a2b -r 3c4d src/lib.c\n", "DIFF://src/lib.c\n"},
                                           {"diff -r 1a2b -r 3c4d\n", "diff -r 1a2b -r 3c4d\n"},
                                           {"diff -r 1a2b src/a.c -r 3c4d\n", "diff -r 1a2b src/a.c -r 3c4d\n"},
                                           {"--- a/f.c\tThu Jan 01 00:00:00 1970\n", "--- a/f.c\n"},
                                           {"--- a/f.c   Thu Jan 01 00:00:00 1970\n", "--- a/f.c\n"},
                                           {"+++\n", "+++\n"},
                                           {"src/main.c\n", "src/main.c\n"},
                                       });
    constexpr std::string_view kEcho = "hg log";
    // Four bytes of "src/" and 195 of "a" make 199, the longest length still taken for a path
    // here; one more byte gives a raw line.
    const std::string path199 = "src/" + std::string(195, 'a');
    const std::string path200 = path199 + "b";
    using Lines = std::vector<VcsDocLine>;
    // The line values are compared because a StatusPath without a status and a Raw line render to
    // the same text.
    EXPECT_EQ(parse_hg_changeset_like_records(path199, kEcho), (Lines{VcsDocLine::StatusPath{"", path199}}));
    EXPECT_EQ(parse_hg_changeset_like_records(path200, kEcho), Lines{VcsDocLine::Raw{path200}});
    EXPECT_EQ(parse_hg_changeset_like_records("src/a.c: x\n", kEcho), Lines{VcsDocLine::Raw{"src/a.c: x"}});
}

TEST(HgRecords, FieldPrefixAndAuthor) {
    // The blanks before the value go and those after it stay; the caller has to trim the end
    // itself.
    EXPECT_EQ(strip_hg_field_prefix("user:   ann ", "user:"), "ann ");
    EXPECT_EQ(strip_hg_field_prefix("User: ann", "user:"), std::nullopt);
    EXPECT_EQ(strip_hg_field_prefix("use", "user:"), std::nullopt);
    struct Case {
        std::string_view value;
        std::string_view author;
    };
    // The name in angle brackets is cut at its "@" and wins over the text before it. In "Ann <@x>"
    // nothing stands before that "@", so the whole value is cut there instead, which leaves "@Ann
    // <". Values that yield no name, such as "<>" and "@x", come back as they are.
    const Case cases[] = {
        {"Ann Lee <ann@x>", "@ann"}, {"Bob <bob>", "@bob"}, {"ann@x", "@ann"},
        {" Ann Lee ", "Ann Lee"},    {"<>", "<>"},          {"Ann <@x>", "@Ann <"},
        {"a > b <c", "a > b <c"},    {"@x", "@x"},          {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(extract_hg_author(c.value), c.author) << c.value;
}

}  // namespace
}  // namespace zantibrel::vcs_hg
