/*
 * Pins the small text helpers that read version-control output: authors, dates, blanks, path
 * tokens, echoed commands, problem lines, info fields and transfer progress. Nearly every test is
 * a table of inputs and exact results run through one helper, with the input printed on failure.
 * Many rows sit on either side of a boundary, such as a length limit, a missing word or a split
 * character. The last test differs: it feeds a stateful collector line by line and checks the
 * order of what it writes.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "plugins/vcs/shared/block_support/echo_line_rule.hpp"
#include "plugins/vcs/shared/block_support/problem_lines.hpp"
#include "plugins/vcs/shared/block_support/transfer_progress_runs.hpp"
#include "plugins/vcs/shared/document/info_fields.hpp"
#include "plugins/vcs/shared/document/inline_whitespace.hpp"
#include "plugins/vcs/shared/document/vcs_authors.hpp"
#include "plugins/vcs/shared/document/vcs_dates.hpp"
#include "plugins/vcs/shared/document/vcs_path_token.hpp"

namespace zantibrel {
namespace {

struct TextCase {
    std::string input;
    std::string expected;
};

struct OptionalTextCase {
    std::string input;
    std::optional<std::string> expected;
};

struct FlagCase {
    std::string input;
    bool expected;
};

TEST(VcsAuthors, ExtractAuthorLocalTakesTheAddressLocalPart) {
    // The part between the angle brackets wins and is cut at "@"; without an "@" it is taken
    // whole, and an empty local part gives an empty result rather than falling back to the name.
    // Without brackets the label-free, trimmed name is returned.
    const TextCase cases[] = {
        {"Author: Release Bot <release-bot@example.com>", "release-bot"},
        {"Author: Release Bot", "Release Bot"},
        {"Author: Release Bot <release-bot>", "release-bot"},
        {"Author:Author: Release Bot", "Release Bot"},
        {"Ann <@x>", ""},
        {"", ""},
        {"  Ann <ann@x> (Ann) ", "ann"},
        {"Ann <>", ""},
        // A ">" before the first "<" makes no address: the text stays whole.
        {"Author: a> b <c@d", "a> b <c@d"},
        {"x>y<z>", "x>y<z>"},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(extract_author_local(input), expected) << input;
}

TEST(VcsAuthors, StripAuthorLabelTakesOffOnlyBackToBackLabels) {
    // A second label goes only when it follows the first with no blank between: "Author: Author:
    // dev1" keeps one. The label is matched with its case, so "author:" stays.
    const TextCase cases[] = {
        {"Author:  dev1 ", "dev1"},
        {"Author:Author:dev1", "dev1"},
        {"Author: Author: dev1", "Author: dev1"},
        {"author: dev1", "author: dev1"},
        {"\t", ""},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(strip_author_label(input), expected) << input;
}

TEST(VcsDates, NormalizeGitDatetimeReadsTheWordsByPosition) {
    // Words are placed by position, not checked: "Thu, 15 Feb 2024 10:00:00" takes 15 as the
    // month, Feb as the day, 2024 as the time and 10:00:00 as the year, giving "10:00:00-15-Feb
    // 2024". Fewer than five words leave the text as it is, less its label. An unknown month such
    // as Sept is kept as written. The day loses its trailing commas and is padded to two
    // characters, not bytes, so the two-byte "\xC3\xA9" still gets a zero.
    const TextCase cases[] = {
        {"Date:   Mon Jan 5 14:03:09 2024 +0100", "2024-01-05 14:03:09"},
        {"Jan 15 09:00:00 2024 +0000", "2024-01-15 09:00:00"},
        {"Date: 2024-01-05 14:03:09 +0100", "2024-01-05 14:03:09 +0100"},
        {"Date: Mon Jan 5 14:03:09", "Mon Jan 5 14:03:09"},
        {"Mon Sept 5 14:03:09 2024", "2024-Sept-05 14:03:09"},
        {"Thu, 15 Feb 2024 10:00:00 +0000", "10:00:00-15-Feb 2024"},
        {"Mon Jan 5, 14:03:09 2024", "2024-01-05 14:03:09"},
        {"Mon Jan 5,, 14:03:09 2024", "2024-01-05 14:03:09"},
        {"Mon Jan 123 14:03:09 2024", "2024-01-123 14:03:09"},
        {"Mon jan 5 14:03:09 2024", "2024-jan-05 14:03:09"},
        {"Date:Date: Mon Dec 31 23:59:59 1999 -0800", "1999-12-31 23:59:59"},
        {"Mon Jan \xC3\xA9 14:03:09 2024", "2024-01-0\xC3\xA9 14:03:09"},
        {"  ", ""},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(normalize_git_datetime(input), expected) << input;
}

TEST(VcsDates, TheSvnDateRuleKeepsADateLabelAsAWord) {
    // With "Date:" kept as the first word, every later word shifts by one place: Mon becomes the
    // month, Jan the day, 5 the time and 14:03:09 the year.
    const TextCase cases[] = {
        {"Jan 5, 14:03:09 2024 +0000", "2024-01-05 14:03:09"},
        {"Fri Mar 1 09:15:00 2024", "2024-03-01 09:15:00"},
        {" Fri Mar 1 09:15:00 ", "Fri Mar 1 09:15:00"},
        {"Date: Mon Jan 5 14:03:09 2024", "14:03:09-Mon-Jan 5"},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(normalize_vcs_datetime(input), expected) << input;
}

TEST(VcsDates, CompactHgDateValueNeedsEveryWordInShape) {
    // Unlike the two rules above, a word out of shape yields nullopt, so the caller can tell a
    // failure from a result. The day is read as an unsigned 32-bit number and written anew: "+7"
    // becomes "07", 4294967295 passes and 4294967296 overflows. No calendar range is checked,
    // hence day 123. Words after the zone are ignored, but the zone itself must be there when the
    // weekday is missing.
    const OptionalTextCase cases[] = {
        {"Thu Jan 01 00:00:00 1970 +0000", "1970-01-01 00:00:00"},
        {"Jan 1 00:00:00 1970 +0000", "1970-01-01 00:00:00"},
        {"Jan 01 00:00:00 1970", std::nullopt},
        {"yesterday", std::nullopt},
        {"Thu Jan 01 0:00:00 1970 +0000", std::nullopt},
        {"Thu jan 01 00:00:00 1970 +0000", std::nullopt},
        {"Thu Jan +7 00:00:00 1970 +0000", "1970-01-07 00:00:00"},
        {"Thu Dec 123 00:00:00 1970 +0000", "1970-12-123 00:00:00"},
        {"Thu Jan 4294967295 00:00:00 1970 +0000", "1970-01-4294967295 00:00:00"},
        {"Thu Jan 4294967296 00:00:00 1970 +0000", std::nullopt},
        {"Thu Jan -1 00:00:00 1970 +0000", std::nullopt},
        {"Thu Jan 1 00:00:00 70 +0000", std::nullopt},
        {"Thu Jan 1 00:00:00 1970 +0000 extra words", "1970-01-01 00:00:00"},
        {"Thursday Jan 1 00:00:00 1970", std::nullopt},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(compact_hg_date_value(input), expected) << input;
}

TEST(VcsDates, HgDateTokenTests) {
    const FlagCase weekdays[] = {{"Mon", true},  {"Sun", true},     {"mon", false},
                                 {"MON", false}, {"Monday", false}, {"", false}};
    for (const auto& [token, expected] : weekdays) EXPECT_EQ(looks_like_hg_weekday(token), expected) << token;

    const struct {
        std::string token;
        std::optional<int> expected;
    } months[] = {{"Jan", 1},        {"Sep", 9}, {"Dec", 12}, {"JAN", std::nullopt}, {"Sept", std::nullopt},
                  {"", std::nullopt}};
    for (const auto& [token, expected] : months) EXPECT_EQ(hg_month_number(token), expected) << token;

    // "12:34:5x" and "123:45:6" are eight bytes long like a valid time, so length alone can't
    // decide; the digits and colons must stand in their places.
    const FlagCase times[] = {{"12:34:56", true},  {"00:00:00", true},     {"1:23:45", false},  {"12:34", false},
                              {"12:34:5x", false}, {"12:34:56:78", false}, {"123:45:6", false}, {"", false}};
    for (const auto& [token, expected] : times) EXPECT_EQ(looks_like_hg_time_token(token), expected) << token;

    // The last token is two full-width digits in six bytes: only ASCII digits make a year.
    const FlagCase years[] = {
        {"1970", true}, {"202", false}, {"20245", false}, {"20x4", false}, {"\xEF\xBC\x92\xEF\xBC\x90", false}};
    for (const auto& [token, expected] : years) EXPECT_EQ(looks_like_hg_year(token), expected) << token;
}

TEST(VcsInlineWhitespace, CollapsesEveryRunToOneBlank) {
    // Unicode blanks count too: U+3000 and U+00A0 between "a" and "b" fold to one blank. A byte
    // order mark is not a blank and stays. The literal is split before "b" because a hex escape
    // would otherwise swallow it as another digit.
    const TextCase cases[] = {
        {"  a \t b  ", "a b"},
        {"a\r\nb\n", "a b"},
        {" \t\r\n ", ""},
        {"", ""},
        {"a\xE3\x80\x80\xC2\xA0"
         "b",
         "a b"},
        {"one", "one"},
        {"\xEF\xBB\xBFx y", "\xEF\xBB\xBFx y"},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(collapse_inline_whitespace(input), expected) << input;
}

TEST(VcsPathToken, LooksLikeVcsPathTable) {
    // Dotted numbers such as "1.5" and "1.2.3" are refused, while "v1.0" passes. A leading dot
    // followed by nothing but word characters, as in ".gitignore", is refused, but another dot or
    // a dash lets ".hidden.txt" and ".x-y" through. Quotes allow a blank inside a path, yet an
    // empty pair is no path. Characters such as "@", "(", "=", ";" and "<" rule a token out even
    // when it holds a slash.
    const FlagCase cases[] = {
        {"src/main.c", true},   {"README.md", true},     {"deps.lock", true},   {"a.b", true},
        {"1.5", false},         {".hgignore", false},    {"..", true},          {"user@host", false},
        {"https://x/y", false}, {"http://x", false},     {"f(x)", false},       {"", false},
        {"./x", true},          {"\"src/a b.c\"", true}, {".gitignore", false}, {".", false},
        {".hidden.txt", true},  {"1.2.3", false},        {"main.c", true},      {"Makefile", false},
        {"a b.c", false},       {".a b", true},          {"dir\\file", true},   {"x=y/z", false},
        {"a;b/c", false},       {"<a/b>", false},        {"notes.txt", true},   {".config_1", false},
        {".x-y", true},         {"\"\"", false},         {"v1.0", true},        {"\xC3\xA9.\xC3\xA9", false},
    };
    for (const auto& [token, expected] : cases) EXPECT_EQ(looks_like_vcs_path(token), expected) << token;
}

TEST(VcsPathToken, APathLineHasNoColonAndStaysWithinItsLength) {
    const std::string stem = "src/";
    // Builds a path of exactly the given length: for 199, 4 bytes of stem, 193 of "a" and 2 of
    // ".c". The count must be at least 6, or the unsigned subtraction wraps.
    const auto path_of = [&](std::size_t bytes) { return stem + std::string(bytes - stem.size() - 2, 'a') + ".c"; };
    const struct {
        std::string line;
        std::size_t max;
        bool expected;
    } cases[] = {
        {path_of(199), 199, true},  {path_of(200), 199, false}, {path_of(219), 219, true}, {path_of(220), 219, false},
        {"src/a.c:12", 219, false}, {"C:\\x\\y", 219, false},   {"README", 219, false},    {"", 219, false},
    };
    // The limit is inclusive: 199 bytes pass at 199 and 200 fail. The size is printed instead of
    // the long line.
    for (const auto& [line, max, expected] : cases) {
        EXPECT_EQ(is_vcs_path_line(line, max), expected) << line.size() << " bytes, max " << max;
    }
}

TEST(VcsEchoLineRule, KeepsTheEchoedCommandOnceAtTheTop) {
    // The echo is the input's first non-blank line, trimmed. It is put on top only when the result
    // has content and doesn't open with it already; blanks at the front of the result, Unicode
    // ones included, then go. A blank input or an empty result changes nothing. The reverse case
    // still gets a line: "svn update" in the result does not cover an echoed "svn update -r 3".
    const struct {
        std::string input;
        std::string result;
        std::string expected;
    } cases[] = {
        {"svn update\nU  a.c\n", "  \nU a.c", "svn update\nU a.c"},
        {"svn update\nU  a.c\n", "", ""},
        {" \n\t\n", "U a.c", "U a.c"},
        {"svn update\nU  a.c\n", "svn update\nU  a.c\n", "svn update\nU  a.c\n"},
        {"svn update\nU  a.c\n", "svn update\nU a.c", "svn update\nU a.c"},
        {"svn update\nx\n", "svn updated 2", "svn updated 2"},
        {"\n  p4 opened  \r\n//a\n", "//a edit", "p4 opened\n//a edit"},
        // Mended: a result that opens with the echoed words, spaced otherwise,
        // holds the line already and gets no second one.
        {"svn update\nx\n", " svn update\nx", " svn update\nx"},
        {"svn  update -r 3\nx\n", "svn update -r 3\nx", "svn update -r 3\nx"},
        {"svn update -r 3\nx\n", "svn update\nx", "svn update -r 3\nsvn update\nx"},
        {"cvs up\n", "\xE3\x80\x80M a.c", "cvs up\nM a.c"},
    };
    for (const auto& [input, result, expected] : cases) {
        EXPECT_EQ(apply_echo_line_rule(input, result), expected) << input << " | " << result;
    }
}

TEST(VcsProblemLines, AProblemLineHoldsATroubleWordInAnyCase) {
    // The rows ending in false guard near misses: "svn: Exported revision 3" opens like "svn:
    // E155007:" but carries no error code, and "cvs update: Updating ." shares its prefix with
    // "nothing known about a.c".
    const FlagCase cases[] = {
        {"abort: no repository found", true},
        {"CONFLICT (content): Merge conflict in a.c", true},
        {"svn: warning: W155010", true},
        {"cannot lock ref", true},
        {"3 errors", true},
        {"! [rejected] main -> main", true},
        {"Push FAILED", true},
        // Mended: the words and the tools' own forms it once missed.
        {"fatal: index file corrupt", true},
        {"Permission denied (publickey).", true},
        {"ssh: connect to host x port 22: Connection refused", true},
        {"unable to access 'x'", true},
        {"error: pathspec 'x' did not match", true},
        {"remote: Repository not found.", true},
        {"cvs server: x: No such file or directory", true},
        {"darcs failed:  Not a repository: ../streaming", true},
        {"svn: E155007: '/tmp/x' is not a working copy", true},
        {"cvs update: nothing known about a.c", true},
        {"svn: Exported revision 3", false},
        {"cvs update: Updating .", false},
        {"Updated 3 paths from the index", false},
        {"", false},
    };
    for (const auto& [line, expected] : cases) EXPECT_EQ(is_vcs_problem_line(line), expected) << line;
}

TEST(VcsProblemLines, AToolsReportOfTroubleIsKnownByItsShape) {
    // Here the place of the word matters, not just its presence. "error:" at the start or behind
    // "remote: " counts, while the same word inside an indented message, a diff line or an
    // annotated source line does not. A rejected ref may be indented before its "!".
    const FlagCase cases[] = {
        {"fatal: index file corrupt", true},
        {"error: failed to push some refs to 'x'", true},
        {"CONFLICT (modify/delete): notes.txt deleted in del", true},
        {"Automatic merge failed; fix conflicts and then commit the result.", true},
        {" ! [rejected]        main -> main (fetch first)", true},
        {"brz: ERROR: Not a branch", true},
        {"darcs failed:  Not a repository: ../streaming", true},
        {"cvs server: Permission denied in repository /cvsroot/x", true},
        {"cvs [update aborted]: no repository", true},
        {"svn: E170013: Unable to connect", true},
        {"abort: no repository found", true},
        {"remote: error: hook declined", true},
        {"Permission denied (publickey).", true},
        // Lines that only quote a word of trouble: content, advice, fields.
        {"    Fix the error in the parser", false},
        {"+    return error;", false},
        {" error = 1;", false},
        {"summary:     fix error handling", false},
        {"hint: Updates were rejected because the remote contains work", false},
        {"1a2b3c4 (Ann 2024-01-15 1) error();", false},
        {"cvs update: Updating .", false},
        {"darcs log", false},
        {"", false},
    };
    for (const auto& [line, expected] : cases) EXPECT_EQ(reports_vcs_trouble(line), expected) << line;
}

TEST(VcsProblemLines, MarkProblemLineNeverMarksTwice) {
    // Marking puts one "!" in front, and a line that has it already is returned unchanged, so a
    // second pass does no harm. The rule is narrower than is_vcs_problem_line: a warning stays
    // unmarked, and "error" needs its colon.
    const TextCase cases[] = {
        {"C a.c conflict", "!C a.c conflict"},
        {"ERROR: x", "!ERROR: x"},
        {"!failed to push", "!failed to push"},
        {"error without its colon", "error without its colon"},
        {"Rejected by hook", "!Rejected by hook"},
        {"warning: x", "warning: x"},
        {"", ""},
    };
    for (const auto& [line, expected] : cases) EXPECT_EQ(mark_problem_line(line), expected) << line;
}

TEST(VcsInfoFields, PushJoinedTextLineLeavesBlankPartsOut) {
    const struct {
        std::vector<std::string> parts;
        std::optional<std::string> expected;
    } cases[] = {
        {{"User: dev1", " ", "Client: ws1"}, "User: dev1 | Client: ws1"},
        {{"  a", "b "}, "  a | b "},
        {{"only"}, "only"},
        {{"", " \t"}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& [parts, expected] : cases) {
        // The marker already in the list shows that the joined line is appended and that nothing
        // is pushed when every part is blank. Parts that are kept are not trimmed: "  a" and "b "
        // join as "  a | b ".
        std::vector<VcsDocLine> lines{VcsDocLine::Marker{"before"}};
        push_joined_text_line(lines, parts);
        // An ASSERT, not an EXPECT, because lines[1] below would be read out of range if no line
        // had been pushed.
        ASSERT_EQ(lines.size(), expected ? 2U : 1U);
        if (expected) {
            EXPECT_EQ(lines[1], VcsDocLine(VcsDocLine::Text{*expected}));
        }
    }
}

TEST(VcsInfoFields, CompactInfoTimestampKeepsTheFirstNineteenBytesOfADateTime) {
    // The cut is made only when the first nineteen bytes have the full date, blank and time shape.
    // The "T" form therefore keeps its "Z", and eighteen bytes followed by "\xC3\xA9" stay whole,
    // where a cut at nineteen would split the character.
    const TextCase cases[] = {
        {"2024-03-01 09:15:00 +0100 (Fri, 01 Mar 2024)", "2024-03-01 09:15:00"},
        {"2024-03-01T09:15:00Z", "2024-03-01T09:15:00Z"},
        {"2024/05/06 07:08:09 +0200 PDT", "2024/05/06 07:08:09"},
        {"2024-05/06 07:08:09", "2024-05/06 07:08:09"},
        {"2024-05-06 07:08:09", "2024-05-06 07:08:09"},
        {" 2024-05-06 07:08:0 ", "2024-05-06 07:08:0"},
        {"2024-05-06 07:08:0\xC3\xA9", "2024-05-06 07:08:0\xC3\xA9"},
        {"  x  ", "x"},
        {"", ""},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(compact_info_timestamp(input), expected) << input;
}

TEST(VcsInfoFields, FormatSizeFieldReadsACountOfASizeKey) {
    // The key must name a size or bytes, in any case, and the value must be a plain count with at
    // most a byte unit behind it. Below 1024 the digits come back as written, "0001" included.
    // 1536 / 1024 gives 1.5K. The unit is picked before rounding, so 1048575, just under 1M,
    // becomes 1024.0K. The largest 64-bit count still passes; one more gives nullopt.
    const struct {
        std::string key;
        std::string value;
        std::optional<std::string> expected;
    } cases[] = {
        {"fileSize", "512", "512"},
        {"fileSize", "0001", "0001"},
        {"fileSize", "1024", "1K"},
        {"fileSize", "1536 bytes", "1.5K"},
        {"fileSize", "2048b", "2K"},
        {"fileSize", " 2048 BYTES ", "2K"},
        {"fileSize", "1 byte", "1"},
        {"fileSize", "1048576", "1M"},
        {"fileSize", "1048575", "1024.0K"},
        {"fileSize", "12 KB", std::nullopt},
        {"fileSize", "", std::nullopt},
        {"fileSize", "bytes", std::nullopt},
        {"fileSize", "+1024", std::nullopt},
        {"fileSize", "18446744073709551615", "16777216T"},
        {"fileSize", "18446744073709551616", std::nullopt},
        {"Owner", "1024", std::nullopt},
        {"Total bytes", "2048", "2K"},
        {" SIZE ", "2090", "2K"},
    };
    for (const auto& [key, value, expected] : cases) {
        EXPECT_EQ(format_size_field(key, value), expected) << key << ": " << value;
    }
}

TEST(VcsInfoFields, CompactInfoFieldValueShortensDatesAndSizes) {
    // "Date" and "timestamp" must be whole words of the key, split at blanks, "_" or "-":
    // "Update-Date" counts, while "Text Last Updated" does not although it contains the letters. A
    // key naming both date and size gets no date cut. A value that format_size_field turns down,
    // such as "12 kB", is passed through unchanged.
    const struct {
        std::string key;
        std::string value;
        std::string expected;
    } cases[] = {
        {"Commit Date", "2024-03-01 09:15:00 +0100 (Fri, 01 Mar 2024)", "2024-03-01 09:15:00"},
        {"date", "2024-03-01 09:15:00 +0100", "2024-03-01 09:15:00"},
        {"build_timestamp", "2024-01-15 10:30:45 UTC", "2024-01-15 10:30:45"},
        {"Update-Date", "2024-01-15 10:30:45 UTC", "2024-01-15 10:30:45"},
        {"Text Last Updated", "2024-03-01 09:15:00 +0100 (...)", "2024-03-01 09:15:00 +0100 (...)"},
        {"Date size", "2024-01-15 10:30:45 x", "2024-01-15 10:30:45 x"},
        {"Size", "2048 bytes", "2K"},
        {"Size", "12 kB", "12 kB"},
        {"ServerID", "main", "main"},
    };
    for (const auto& [key, value, expected] : cases) {
        EXPECT_EQ(compact_info_field_value(key, value), expected) << key << ": " << value;
    }
}

// A progress state is a phase's label, a percentage and its count, as git
// prints it alone or behind the remote's "remote: ", a terminal's last
// state of a rewritten line read; a total is none.
TEST(VcsTransferProgress, AStateIsALabelAPercentageAndItsCount) {
    const struct {
        std::string line;
        std::optional<std::string> phase;
    } cases[] = {
        {"Counting objects:  50% (2/4)", "Counting objects"},
        {"remote: Compressing objects: 100% (3/3), done.        ", "remote: Compressing objects"},
        {"Receiving objects: 100% (45/45), 1.20 MiB | 2.00 MiB/s, done.", "Receiving objects"},
        {"Resolving deltas:   0% (0/14)\rResolving deltas: 100% (14/14), done.", "Resolving deltas"},
        {"Updating files: 100% (120/120), done.", "Updating files"},
        {"Enumerating objects: 45, done.", std::nullopt},
        {"Total 3 (delta 0), reused 0 (delta 0), pack-reused 0", std::nullopt},
        {"Counting objects: 100%", std::nullopt},
        {"disk usage: 90% (9/10) of quota", std::nullopt},
        {"50% (2/4)", std::nullopt},
    };
    for (const auto& [line, phase] : cases) {
        const std::optional<TransferProgressState> state = read_transfer_progress(line);
        // The phase is copied into a string so both sides of the comparison are optionals of one
        // type. It keeps a "remote: " prefix, which sets the remote's states apart from local ones
        // with the same label.
        EXPECT_EQ(state ? std::optional<std::string>(state->phase) : std::nullopt, phase) << line;
    }
}

// Of each run of one phase's states the last stands, the ones before it are
// counted; a line of another kind ends the run.
TEST(VcsTransferProgress, EachPhaseKeepsItsLastState) {
    std::vector<std::string> written;
    TransferProgressRuns runs;
    const auto keep = [&](std::string_view shown) { written.emplace_back(shown); };
    const auto count = [&](std::string_view shown) { written.push_back("(" + std::string(shown) + ")"); };
    for (const std::string_view line : {"Counting objects:  50% (1/2)", "Counting objects: 100% (2/2), done.",
                                        "Writing objects: 100% (1/1), done.", "To origin"}) {
        // take() holds back the newest state. The 100% line of the same phase pushes the 50% line
        // to count; "Writing objects" starts a new phase and sends the held 100% line to keep. "To
        // origin" is no state, so the held line must go to keep before take() returns false, or
        // the caller would write the two in the wrong order.
        if (!runs.take(line, keep, count)) written.emplace_back(line);
    }
    // Writes out a state still held at the end of the input; without this call, output that ends
    // in a progress line would lose it. Here "To origin" has already ended the run, so nothing is
    // added.
    runs.finish(keep);
    EXPECT_EQ(written,
              (std::vector<std::string>{"(Counting objects:  50% (1/2))", "Counting objects: 100% (2/2), done.",
                                        "Writing objects: 100% (1/1), done.", "To origin"}));
}

}  // namespace
}  // namespace zantibrel
