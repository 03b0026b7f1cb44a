/*
 * Checks how byte counts are shortened and how revision facts lost in compaction are put back. The
 * size tests go from a single number to whole texts in which only well-formed counts may change.
 * The revision tests start with one header line, then compare a raw input and its compacted form
 * with the text expected after notes are inserted. Placement matters as much as content, and text
 * that needs no note must come back byte for byte.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "plugins/vcs/plugin/size_and_revision_notes.hpp"

namespace zantibrel {
namespace {

TEST(VcsSizeNotes, HumanSizesInShortUnits) {
    // Counts below 1024 get a "B"; above that, one decimal is kept unless the fraction is
    // negligible: 2090 / 1024 = 2.04 gives 2K, 2100 / 1024 = 2.05 gives 2.1K. 1280 is exactly 1.25
    // and the tie goes down to 1.2K. Thousands commas and a leading plus are accepted, non-ASCII
    // digits are not, and a count past 64 bits gives nullopt.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"0", "0B"},
        {"512", "512B"},
        {"1023", "1023B"},
        {"1024", "1K"},
        {"1280", "1.2K"},
        {"1536", "1.5K"},
        {"2048", "2K"},
        {"2090", "2K"},
        {"2100", "2.1K"},
        {"1,048,576", "1M"},
        {"+1100", "1.1K"},
        {"1048575", "1024.0K"},
        {"18446744073709551615", "16777216T"},
        {"18446744073709551616", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"12a", std::nullopt},
        {"\xD9\xA1\xD9\xA2", std::nullopt},
    };
    for (const auto& [digits, expected] : cases) EXPECT_EQ(format_human_size(digits), expected) << digits;
}

TEST(VcsSizeNotes, ByteCountsAndSizeFieldsAreWrittenShort) {
    // Counts need word boundaries: a letter touching them, even "\xC3\xA9", blocks the change,
    // while a dash does not. Commas must group three digits, so in "1,2345 bytes" only 2345 is
    // read, giving 2.3K, and "10,240,1234" shortens just 10,240 to 10K. A size field below 1024
    // stays bare, without a "B". Literals are split where a hex escape would swallow the digits
    // after it.
    const std::pair<const char*, const char*> cases[] = {
        {"Transferred 1,048,576 bytes", "Transferred 1M"},
        {"0 bytes", "0B"},
        {"wrote 2048 bytes, 12 b and 1 byte", "wrote 2K, 12B and 1B"},
        {"99999999999999999999 bytes", "99999999999999999999 bytes"},
        {"2048 bytesx and x2048 bytes", "2048 bytesx and x2048 bytes"},
        {"\xC3\xA9"
         "2048 bytes \xE2\x80\x94"
         "2048 bytes",
         "\xC3\xA9"
         "2048 bytes \xE2\x80\x94"
         "2K"},
        {"size: 2048\xC3\xA9 size: 2048\xE2\x80\x94", "size: 2048\xC3\xA9 size: 2K\xE2\x80\x94"},
        {"1,2345 bytes", "1,2.3K"},
        {"Content-Length: 1,048,576", "Content-Length: 1M"},
        {"{\"fileSize\": 2048}", "{\"fileSize\": 2K}"},
        {"{\"blob-size\":\t1100,\"size\":1,2345}", "{\"blob-size\":\t1.1K,\"size\":1,2345}"},
        {"size=1100", "size=1.1K"},
        {"size: 100", "size: 100"},
        {"size: 2048 bytes", "size: 2K"},
        {"size: 1048575 bytes", "size: 1024.0K"},
        {"size: 1024.5", "size: 1024.5"},
        {"size: 1,2345", "size: 1,2345"},
        {"size: 10,240,1234", "size: 10K,1234"},
        {"filesizes: 2048", "filesizes: 2048"},
        {"xsize: 2048", "xsize: 2048"},
        {"File Size = 4096 and payload-size:8192", "File Size = 4K and payload-size:8K"},
        {"size: 2048x", "size: 2048x"},
        {"nothing here", "nothing here"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(compact_generic_vcs_output(text), expected) << text;
}

TEST(VcsRevisionNotes, FilePairHeadersNameTwoSidesWithARevision) {
    using Sides = std::optional<std::pair<std::string_view, std::string_view>>;
    // One side with a "#" revision is enough, as "b.c" shows, but both sides must be non-empty.
    // Blanks around the line or inside the equals signs don't matter.
    const std::pair<const char*, Sides> cases[] = {
        {"==== //depot/a.c#3 - //depot/a.c#4 ====", Sides{{"//depot/a.c#3", "//depot/a.c#4"}}},
        {"  ====//depot/a.c#3 -  b.c====  ", Sides{{"//depot/a.c#3", "b.c"}}},
        {"==== a - b ====", std::nullopt},
        {"==== //depot/a.c#3 ====", std::nullopt},
        {"==== - b#1 ====", std::nullopt},
        {"===", std::nullopt},
        {"--- a#1 - b#2", std::nullopt},
    };
    for (const auto& [line, expected] : cases) EXPECT_EQ(parse_file_pair_header(line), expected) << line;
}

TEST(VcsRevisionNotes, RevisionsOfTheRawOutputGoNearTheTop) {
    struct Case {
        const char* name;
        const char* input;
        const char* compacted;
        const char* expected;
    };
    // Notes go under the echoed command wherever it stands, compared without regard to case or
    // spacing. If the input opens with "svn diff" or "p4 diff2" and that echo is gone, they lead
    // the text; otherwise they follow its first line. Repeated revisions give one note, a note
    // already present in any case is not added again, and a single "-r" gives none. Inserting a
    // note drops the final newline.
    const Case cases[] = {
        {"svn diff, echo kept", "svn diff\nIndex: a.c\n--- a.c\t(revision 120)\n+++ a.c\t(working copy)\n@@ -1 +1 @@\n",
         "svn diff\n@@ -1 +1 @@\n", "svn diff\nold-rev: 120\nnew-rev: working-copy\n@@ -1 +1 @@"},
        {"svn diff, echo lost", "svn diff\n--- a.c (revision 120)\n+++ a.c (revision 121)\n", "a.c\n+x\n",
         "old-rev: 120\nnew-rev: 121\na.c\n+x"},
        {"echo in other spacing", "svn diff\n--- a.c (revision 120)\n", "x\nSVN   DIFF\n+x",
         "x\nSVN   DIFF\nold-rev: 120\n+x"},
        {"no echo: after the first line", "diff -r 12 -r 15 a.c\n", "a.c\n+x", "a.c\nrevs: 12 -> 15\n+x"},
        {"joined revisions", "diff -r12 -r15 a.c\n", "a.c", "a.c\nrevs: 12 -> 15"},
        {"one revision", "diff -r 12 a.c\n", "a.c", "a.c"},
        {"a trailing -r", "diff -r12 a.c -r\n", "a.c", "a.c"},
        {"already there", "svn diff\n--- a.c (revision 120)\n", "svn diff\nOLD-REV: 120\n", "svn diff\nOLD-REV: 120\n"},
        {"no notes: byte for byte", "svn diff\n", "svn diff\r\n+x\n", "svn diff\r\n+x\n"},
        {"empty compaction", "--- a.c (revision 7)\n--- a.c (revision 7)\n", " \n", "old-rev: 7"},
        {"file pair", "p4 diff2\n==== //d/a.c#3 - //d/a.c#4 ====\n", "x", "revs: //d/a.c#3 -> //d/a.c#4\nx"},
        {"labelled lines", "Old revision: 5\nNEW REVISION:  6 \nretrieving revision 1.2\nold revision:\n", "x",
         "x\nold-rev: 5\nnew-rev: 6\nrev: 1.2"},
        {"change header", "Change 42 on 2024/01/01 by bob@ws\t\t'fix'\n", "x",
         "x\nChange 42 on 2024/01/01 by bob@ws 'fix'"},
        {"empty revision", "--- a.c (revision )\n", "x", "x"},
        {"working copy in any case", "+++ a.c (Working Copy)\n", "x", "x\nnew-rev: working-copy"},
    };
    for (const Case& c : cases) EXPECT_EQ(compact_revision_lines(c.input, c.compacted), c.expected) << c.name;
}

TEST(VcsRevisionNotes, P4Diff2GetsItsRevisionsWhenTheDiffLostThem) {
    // The directory comes from a macro the build must define; the block reader needs these
    // capability files to recognise the tool.
    const auto capabilities = std::filesystem::path(ZANTIBREL_FIXTURES_DIR) / "route_capabilities" / "vcs_tools";
    const std::string diff2 = "p4 diff2 a b\n==== //d/a.c#3 (text) - //d/a.c#4 (text) ==== content\n";
    struct Case {
        const char* name;
        std::string input;
        const char* compacted;
        const char* expected;
    };
    // The note is added only for "p4 diff2", and only when the compaction names no revision:
    // "+y#1" is enough to leave the text untouched, final newline included. The header in diff2
    // ends in "content" rather than equals signs, so that tail stays in the note.
    const Case cases[] = {
        {"note after the echo", diff2, "p4 diff2 a b\n+x\n",
         "p4 diff2 a b\nrevs: //d/a.c#3 (text) -> //d/a.c#4 (text) ==== content\n+x"},
        {"revision still named", diff2, "p4 diff2 x\n+y#1\n", "p4 diff2 x\n+y#1\n"},
        {"empty compaction", diff2, "\n", "revs: //d/a.c#3 (text) -> //d/a.c#4 (text) ==== content"},
        {"p4 diff", "p4 diff\n==== //d/a.c#3 - //d/a.c#4 ====\n", "x", "x"},
        {"other tool", "svn diff2\n==== //d/a.c#3 - //d/a.c#4 ====\n", "x", "x"},
        {"no header", "p4 diff2 a b\n+x\n", "x", "x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(add_p4_diff2_revision_note(read_vcs_block_input(c.input, capabilities), c.compacted), c.expected)
            << c.name;
    }
}

}  // namespace
}  // namespace zantibrel
