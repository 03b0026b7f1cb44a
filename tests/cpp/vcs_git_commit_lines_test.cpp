/*
 * Tests the small helpers for git output that work on single lines and ids. One group recognises
 * and shortens diffstat lines. The other collects commit ids from a text, maps each to a short
 * form no other id in the list shares, and looks it up again. The order matters: an abbreviation
 * is unique just among the ids that were collected before the map was built.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "plugins/vcs/tools/git/parser_commit_ids.hpp"
#include "plugins/vcs/tools/git/parser_diffstat.hpp"

namespace zantibrel::vcs_git {
namespace {

// Kept at file scope so that the string views into it in the tables below stay valid for as long
// as the tests run.
const std::string kId40 = "0123456789abcdef0123456789abcdef01234567";

struct TextCase {
    std::string input;
    std::string expected;
};

// A phrase is shortened when a count stands before it, so a bare "files changed" stays. Trimming
// takes the leading blank as well as a carriage return left from a CRLF line.
TEST(VcsGitCommitLines, DiffstatPhrasesShortenInOrderAndTrim) {
    const TextCase cases[] = {
        {" 3 files changed, 10 insertions(+), 2 deletions(-)", "3 files, 10 ins, 2 del"},
        {" 1 file changed, 1 insertion(+)", "1 file, 1 ins"},
        {" 1 file changed, 1 deletion(-)\r", "1 file, 1 del"},
        {"files changed", "files changed"},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(compact_diffstat_phrases(input), expected) << input;
}

// The digit at the start is what separates a summary from prose and from changed lines: "+a file
// changed" has the phrase but no count in front.
TEST(VcsGitCommitLines, ADiffstatSummaryOpensWithItsCount) {
    const std::pair<std::string_view, bool> cases[] = {
        {"3 files changed, 10 insertions(+), 2 deletions(-)", true},
        {"1 file changed, 1 insertion(+)", true},
        {"12 files changed", true},
        {"This file changed twice", false},
        {"+a file changed", false},
        {"3 commits changed", false},
        {"", false},
    };
    for (const auto& [line, expected] : cases) EXPECT_EQ(is_diffstat_summary_line(line), expected) << line;
}

// The bar needs blanks around it, so "a|b+c" fails in spite of its sign. For the binary file the
// sign is the minus of the arrow.
TEST(VcsGitCommitLines, ADiffstatFileLineHasABarAndASign) {
    const std::pair<std::string_view, bool> cases[] = {
        {"src/x.c | 2 +-", true}, {"src/x.c | 4 ++++", true}, {"bin.png | Bin 0 -> 12 bytes", true},
        {"a | b", false},         {"a|b+c", false},
    };
    for (const auto& [line, expected] : cases) EXPECT_EQ(is_diffstat_file_line(line), expected) << line;
}

struct IdsCase {
    std::string text;
    std::vector<std::string_view> expected;
};

// A hex first word needs seven digits: a1b2c3d is an id, a1b2c3 is not. With --oneline in the
// echoed command, in any case, the first word is taken whatever it is, hence "Merged". Repeated
// ids are kept in the order of the text, and removing them is left to the abbreviation step.
TEST(VcsGitCommitLines, CommitIdsComeFromHeadersReflogAndHexFirstWords) {
    const IdsCase cases[] = {
        {"commit abc12\n", {}},
        {"commit " + kId40 + " (HEAD -> main)\n", {kId40}},
        {"deadbeef Fix the parser\n", {"deadbeef"}},
        {"a1b2c3d HEAD@{0}: commit: fix\n", {"a1b2c3d"}},
        {"Merged pull request\n", {}},
        {"git log --ONELINE\nMerged pull request\n", {"Merged"}},
        {"a1b2c3\n", {}},
        {"  deadbeef one\r\n\nabcdef0 two\ndeadbeef three\n", {"deadbeef", "abcdef0", "deadbeef"}},
        {"abcdeg1 not hex\n", {}},
        {"commit abcdef12\n", {"abcdef12"}},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(collect_commit_ids(text), expected) << text;
}

struct AbbreviationCase {
    std::vector<std::string_view> ids;
    std::vector<std::pair<std::string_view, std::string_view>> expected;
};

// The twins share 12 digits and so need 13. kId40 and near share exactly ten and differ in the
// next, a against f, so both need 11. An id given twice does not clash with itself and yields one
// entry. An id that is itself the start of another, like ten, is kept whole, since no longer
// prefix of it exists.
TEST(VcsGitCommitLines, ShortIdsAreTheShortestUnsharedPrefixOfTenBytesOrMore) {
    const std::string twin_a = "0123456789ab" + std::string(28, '0');
    const std::string twin_b = "0123456789ab" + std::string(28, '1');
    const std::string ten = "0123456789";
    const std::string eleven = "0123456789a";
    const std::string near = "0123456789ffff";
    // A non-ASCII first word of one-line mode: the prefix backs off to the
    // start of the character it would cut.
    const std::string accented = "abcdefghi\xC3\xA9xyz";
    const AbbreviationCase cases[] = {
        {{kId40}, {{kId40, std::string_view(kId40).substr(0, 10)}}},
        {{twin_a, twin_b, twin_a},
         {{twin_a, std::string_view(twin_a).substr(0, 13)}, {twin_b, std::string_view(twin_b).substr(0, 13)}}},
        {{"1a2b3c4d"}, {{"1a2b3c4d", "1a2b3c4d"}}},
        {{ten, eleven}, {{ten, ten}, {eleven, eleven}}},
        {{kId40, near}, {{kId40, std::string_view(kId40).substr(0, 11)}, {near, std::string_view(near).substr(0, 11)}}},
        {{accented}, {{accented, "abcdefghi"}}},
        {{}, {}},
    };
    for (const auto& [ids, expected] : cases) {
        const CommitIdAbbreviations map = abbreviate_commit_ids(ids);
        EXPECT_EQ(map.size(), expected.size());
        for (const auto& [id, short_form] : expected) {
            const auto found = map.find(id);
            ASSERT_NE(found, map.end()) << id;
            EXPECT_EQ(found->second, short_form) << id;
        }
    }
}

// The fixed cut follows the same rule for characters: byte ten would split the accented letter, so
// nine bytes remain. abbreviation_or leaves the choice of fallback to its caller instead of
// cutting the id.
TEST(VcsGitCommitLines, AnIdWithoutAnAbbreviationIsCutToTenBytes) {
    const CommitIdAbbreviations none;
    EXPECT_EQ(short_commit_id(none, kId40), "0123456789");
    EXPECT_EQ(short_commit_id(none, "abc"), "abc");
    EXPECT_EQ(short_commit_id(none, "abcdefghi\xC3\xA9xyz"), "abcdefghi");
    const std::vector<std::string_view> ids = {kId40};
    EXPECT_EQ(abbreviation_or(abbreviate_commit_ids(ids), "ffffff1", "whole"), "whole");
}

}  // namespace
}  // namespace zantibrel::vcs_git
