/*
 * Checks the small text helpers that hg parsers can be built from. The line walk splits a text,
 * skips blank lines and the echoed command, and hands each remaining line to a rule both raw and
 * trimmed. The other helpers work on one line or word list and report a mismatch through an empty
 * optional, a false result, an empty list or the unchanged text. Many rows sit just on either side
 * of a rule's limit.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "plugins/vcs/tools/hg/parser_line_helpers.hpp"
#include "plugins/vcs/tools/hg/parser_line_walk.hpp"

namespace zantibrel::vcs_hg {
namespace {

using Split = std::optional<std::pair<std::string_view, std::string_view>>;

TEST(HgLineHelpers, LineWalkSkipsBlankLinesAndTheEchoOnTheFirstLine) {
    struct Case {
        std::string_view text;
        std::vector<std::string_view> raw;  // what the rules were handed, raw then trimmed
        std::vector<std::string_view> trimmed;
    };
    // Trailing carriage returns are all stripped from the raw form, with or without a line feed: "
    // a b  \r\r\n" gives "  a b  ", and " x\r" gives " x". The echo is matched with one blank
    // between its words, so "hg  tag" is an ordinary line.
    const Case cases[] = {
        // Only the first line may be the echo, with its arguments or not.
        {"hg tag\nHG TAG\nhg tag v1.0\n", {"HG TAG", "hg tag v1.0"}, {"HG TAG", "hg tag v1.0"}},
        {"hg tag v1.0\nhg tags\n", {"hg tags"}, {"hg tags"}},
        {"\n  \t\n  a b  \r\r\n", {"  a b  "}, {"a b"}},
        {" x\r", {" x"}, {"x"}},
        {"hg  tag\n", {"hg  tag"}, {"hg  tag"}},
        {"\xE3\x80\x80y\xE3\x80\x80\n", {"\xE3\x80\x80y\xE3\x80\x80"}, {"y"}},
        {"", {}, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string_view> raw;
        std::vector<std::string_view> trimmed;
        // The views are kept after the walk returns, so the test relies on them pointing into
        // storage that outlives it, not into a buffer of the walk. Appending a line for each call
        // gives the document content, which the last check depends on.
        const auto doc = parse_hg_lines(c.text, "tag", [&](const HgLine& line, std::vector<VcsDocLine>& lines) {
            raw.push_back(line.raw);
            trimmed.push_back(line.text);
            append_raw(lines, std::string(line.text));
        });
        EXPECT_EQ(raw, c.raw) << ::testing::PrintToString(std::string(c.text));
        EXPECT_EQ(trimmed, c.trimmed) << ::testing::PrintToString(std::string(c.text));
        // A walk that appends nothing yields no document instead of an empty one.
        EXPECT_EQ(doc.has_value(), !c.trimmed.empty());
    }
}

TEST(HgLineHelpers, BranchLine) {
    // The suffix includes its leading blank, so "x(inactive)" is left alone, while " (inactive)"
    // by itself shrinks to "~".
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"stable 3:1a2b3c (inactive)", "stable 3:1a2b3c~"},
        {" (inactive)", "~"},
        {"x(inactive)", "x(inactive)"},
        {"default 5:9f8e7d", "default 5:9f8e7d"},
        {"", ""},
    };
    for (const auto& [line, compact] : cases) EXPECT_EQ(compact_hg_branch_line(line), compact) << line;
}

TEST(HgLineHelpers, StatusLineTakesTheFirstByteAsItsLetter) {
    struct Case {
        std::string_view line;
        std::optional<VcsDocLine::StatusPath> status;
    };
    // The letter column may hold one or two characters, of which the first counts: "MM" gives M,
    // "Mxy" is refused. The byte 0xFF is read as U+00FF and written in UTF-8 as C3 BF. In the row
    // with C3 A9 the same rule takes C3 alone, which becomes C3 83.
    const Case cases[] = {
        {"M src/main.rs", VcsDocLine::StatusPath{"M", "src/main.rs"}},
        {"?? notes.txt", VcsDocLine::StatusPath{"?", "notes.txt"}},
        {"A  new.c", VcsDocLine::StatusPath{"A", "new.c"}},
        {"  M src/a.c  ", VcsDocLine::StatusPath{"M", "src/a.c"}},
        {"M x", std::nullopt},
        {"M ab", std::nullopt},  // no path
        {"MM src/a.c", VcsDocLine::StatusPath{"M", "src/a.c"}},
        {"Mxy src/a.c", std::nullopt},
        // A first byte above ASCII stands for the character of that value.
        {"\xC3\xA9 src/a.c", VcsDocLine::StatusPath{"\xC3\x83", "src/a.c"}},
        {"\xFF src/a.c", VcsDocLine::StatusPath{"\xC3\xBF", "src/a.c"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse_simple_status_path(c.line), c.status) << ::testing::PrintToString(std::string(c.line));
    }
}

TEST(HgLineHelpers, SplitOnTheFirstWhiteSpacePairOnly) {
    // A pair is any two neighbouring white space characters, and the rest of the run is dropped
    // with it. The first pair decides: "  a  b" has nothing to its left, so the split fails
    // without trying the later pair. An empty right side fails as well.
    const std::pair<std::string_view, Split> cases[] = {
        {"default    5:9f8e7d", Split{{"default", "5:9f8e7d"}}},
        {"a b  c", Split{{"a b", "c"}}},
        {"a \tb", Split{{"a", "b"}}},
        {"a \xE3\x80\x80 b", Split{{"a", "b"}}},
        {"  a  b", std::nullopt},
        {"a b c", std::nullopt},
        {"a  ", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, split] : cases) {
        EXPECT_EQ(split_on_repeated_whitespace(text), split) << ::testing::PrintToString(std::string(text));
    }
}

TEST(HgLineHelpers, UpdateSummaryNeedsEveryPieceToBeACount) {
    // Pieces are split at commas and empty ones skipped, but at least one count must remain.
    // Numbers are read as unsigned 64-bit values and printed anew, so "007" becomes 7 and a plus
    // sign vanishes. 18446744073709551615 is the largest that fits; one more overflows and rejects
    // the line. One bad piece rejects the good ones too.
    const std::pair<std::string_view, std::optional<std::string>> cases[] = {
        {"3 files updated, 0 files merged, 0 files removed, 0 files unresolved",
         "3 updated, 0 merged, 0 removed, 0 unresolved"},
        {"1 file updated.", "1 updated"},
        {"+3 files updated", "3 updated"},
        {"007 files merged", "7 merged"},
        {"18446744073709551615 files removed", "18446744073709551615 removed"},
        {"18446744073709551616 files removed", std::nullopt},
        {"-1 files removed", std::nullopt},
        {"+ files removed", std::nullopt},
        {"2 files changed", std::nullopt},
        {"3 files updated, garbage", std::nullopt},
        {"3 Files updated", std::nullopt},
        {", ,", std::nullopt},
        {"", std::nullopt},
        {"1 files updated,, 2 files merged", "1 updated, 2 merged"},
    };
    for (const auto& [line, summary] : cases) EXPECT_EQ(compact_hg_update_summary_line(line), summary) << line;
}

TEST(HgLineHelpers, PatchAndStatLinesByRuleOrder) {
    struct Case {
        std::string_view raw;
        std::optional<VcsDocLine> line;
    };
    // The order of the rules shows where two could match. "  rename from a.c" starts with a blank
    // but is taken as a header first, from its trimmed text. " f.c | 2 +-" becomes a diff line
    // because its raw form starts with a blank; without that blank it is a stat line. File headers
    // are cut at the tab, which drops the timestamp.
    const Case cases[] = {
        {"index 1a2b..3c4d 100644", VcsDocLine::Raw{"index 1a2b..3c4d 100644"}},
        {"  rename from a.c", VcsDocLine::Raw{"rename from a.c"}},
        {"Binary files a and b differ", VcsDocLine::Raw{"Binary files a and b differ"}},
        {"--- a/f.c\t2024-01-01 10:00", VcsDocLine::Raw{"--- a/f.c"}},
        {"*** f.c", VcsDocLine::Raw{"*** f.c"}},
        {"@@ -1,2 +1,3 @@", VcsDocLine::Text{"@@ -1,2 +1,3 @@"}},
        {" unchanged()  ", VcsDocLine::DiffLine{" unchanged()  "}},
        {"+added", VcsDocLine::DiffLine{"+added"}},
        {" f.c | 2 +-", VcsDocLine::DiffLine{" f.c | 2 +-"}},
        {"f.c | 2 +-", VcsDocLine::Stat{"f.c | 2 +-"}},
        {"---", std::nullopt},
        {"+++", std::nullopt},
        {"3 files changed, 1 insertion(+)", std::nullopt},
        {"f.c | 2", std::nullopt},
    };
    for (const Case& c : cases) {
        std::vector<VcsDocLine> lines;
        const bool appended = parse_generic_patch_or_stat_line(c.raw, trim_unicode_space(c.raw), lines);
        EXPECT_EQ(appended, c.line.has_value()) << c.raw;
        // A refused line must leave the vector empty, so that a false result means nothing was
        // added.
        EXPECT_EQ(lines, c.line ? std::vector<VcsDocLine>{*c.line} : std::vector<VcsDocLine>{}) << c.raw;
    }
}

TEST(HgLineHelpers, RevisionArguments) {
    using Words = std::vector<std::string_view>;
    // The word after "-r" is taken whatever it is, and the scan then moves on by one word, not
    // two. In {"-r", "-r", "5"} the second "-r" is first a value and then an option itself, giving
    // both "-r" and "5".
    const std::pair<Words, Words> cases[] = {
        {{"diff", "-r", "a1", "-r", "b2", "f.c"}, {"a1", "b2"}},
        {{"diff", "-r"}, {}},
        {{"-r", "-r", "5"}, {"-r", "5"}},
        {{}, {}},
    };
    for (const auto& [words, revisions] : cases) EXPECT_EQ(collect_hg_revision_args(words), revisions);
}

}  // namespace
}  // namespace zantibrel::vcs_hg
