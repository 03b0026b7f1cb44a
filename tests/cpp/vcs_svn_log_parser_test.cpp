/*
 * Checks how SvnLogParser turns svn log output into document lines, and how compact_log_date_value
 * shortens the date in an entry's header. The parser reads a header, then optional changed paths,
 * then the message, and writes the message on the header's line with the paths below it.
 * Separators end entries and leave no line of their own. Each table row names the kind of every
 * line expected, or no document at all.
 */
#include <gtest/gtest.h>

#include <string>

#include "plugins/vcs/tools/svn/parser_log.hpp"
#include "vcs_block_test_support.hpp"
#include "vcs_svn_test_support.hpp"

namespace zantibrel::vcs_svn {
namespace {

using testing::expect_parses;

// Ends in a newline so that a body can follow directly.
constexpr const char* kSeparator = "------------------------------------------------------------------------\n";

// The body must end in a newline, or the closing separator would become part of its last line.
std::string entry(const std::string& body) { return kSeparator + body + kSeparator; }

// In these rows a message line that begins with "r" opens a "CM:" part of its own, while others
// join the part before: "Fix", "refactor x", "more" give "CM:Fix | CM:refactor x more". "r9 |
// carol" inside a message therefore does not start a new entry. Text without any header still
// parses, as a message or a path, but separators alone give no document.
TEST(SvnLogParser, EachEntryBecomesOneLine) {
    const std::string plain = entry(
        "r123 | alice | 2024-01-15 10:30:45 +0000 (Mon, 15 Jan 2024) | 2 lines\n\nFix the parser\n"
        "and its tests\n");
    const std::string verbose = entry(
        "r123 | alice | 2024-01-15 10:30:45 +0000 (Mon, 15 Jan 2024) | 2 lines\nChanged paths:\n"
        "   M /trunk/src/parser.c\n   A /trunk/src/lexer.c\n\nFix the parser\nand its tests\n");
    // Shared by the plain, verbose and CRLF rows: neither the paths nor the line endings may
    // change the entry's own line.
    const char* kEntry = "Text:r123 | alice | 2024-01-15 10:30 | CM:Fix the parser and its tests";
    expect_parses(
        SvnLogParser{},
        {
            {plain, {{kEntry}}},
            // A blank line ends the changed paths: the message after it is
            // kept. Mended: the changed paths stand after the entry's line.
            {verbose, {{kEntry, "Text:Changed paths:", "Text:M /trunk/src/parser.c", "Text:A /trunk/src/lexer.c"}}},
            {zantibrel::testing::with_crlf(verbose),
             {{kEntry, "Text:Changed paths:", "Text:M /trunk/src/parser.c", "Text:A /trunk/src/lexer.c"}}},
            {entry("r7 | bob | 2024-02-01 08:00:00 +0000 (Thu, 01 Feb 2024) | 0 lines\n"),
             {{"Text:r7 | bob | 2024-02-01 08:00"}}},
            {entry("r5 | bob | 2024-02-01 08:00:00 +0000 (Thu, 01 Feb 2024) | 3 lines\n\nFix\n"
                   "refactor x\nmore\n"),
             {{"Text:r5 | bob | 2024-02-01 08:00 | CM:Fix | CM:refactor x more"}}},
            {entry("r1 | a | 2024-01-01 00:00:00 +0000 | 1 line\n\nr9 | carol\n"
                   "r | dave | 2024-01-01 00:00:00 +0000\n"),
             {{"Text:r1 | a | 2024-01-01 00:00 | CM:r9 | carol | CM:r | dave | 2024-01-01 00:00:00 +0000"}}},
            {entry("r0 | (no author) | (no date) | 1 line\n"), {{"Text:r0 | (no author) | (no date)"}}},
            {entry("r2 | ann | 2024-01-01 00:00:00 +0000 | 1 line\n\n----- note -----\nlater words\n"),
             // Mended: the message goes on the entry's own line.
             {{"Text:r2 | ann | 2024-01-01 00:00 | CM:later words", "Text:----- note -----"}}},
            {"svn: E155007: not a working copy\nsrc/main.c\n",
             {{"Message:svn: E155007: not a working copy", "StatusPath:|src/main.c"}}},
            {std::string(kSeparator) + "\n" + kSeparator, std::nullopt},
            {"", std::nullopt},
        });
}

// Only a blank line starts the message, so without one "Fix" stays among the paths and gets no
// "CM:". The heading is matched in either case and kept as written. In the second row r4 has no
// closing separator, and the end of the input finishes the entry.
TEST(SvnLogParser, PathsBeforeTheNextSeparatorGoWithoutABlankLine) {
    expect_parses(SvnLogParser{},
                  {
                      // Mended: the paths stand as written, every line of them.
                      {entry("r3 | ann | 2024-01-01 00:00:00 +0000 | 1 line\nChanged paths:\n   M /trunk/a.c\n"
                             "Fix\n"),
                       {{"Text:r3 | ann | 2024-01-01 00:00", "Text:Changed paths:", "Text:M /trunk/a.c", "Text:Fix"}}},
                      {entry("r3 | ann | 2024-01-01 00:00:00 +0000 | 1 line\nCHANGED PATHS:\n   M /trunk/a.c\n") +
                           "r4 | bob | 2024-01-02 00:00:00 +0000 | 1 line\n\nNext\n",
                       {{"Text:r3 | ann | 2024-01-01 00:00", "Text:CHANGED PATHS:", "Text:M /trunk/a.c",
                         "Text:r4 | bob | 2024-01-02 00:00 | CM:Next"}}},
                  });
}

// ISO-like dates are cut after the minutes, which also removes fraction, zone and weekday. Dates
// that begin with a month name are rebuilt with the year first and keep their seconds: "Jan 5
// 10:30:45 2024" gives "2024-01-05 10:30:45", the day padded to two digits. Without a clock the
// zone stays, as in "2024-01-15 -0500", and "v1.2 10:30:45" shows that the cut depends on the
// clock, not on a valid date.
TEST(SvnLogParser, DatesLoseZoneFractionAndSeconds) {
    const struct {
        const char* date;
        const char* compact;
    } cases[] = {
        {"2024-01-15 10:30:45 +0000 (Mon, 15 Jan 2024)", "2024-01-15 10:30"},
        {"2024-01-15 10:30:45.123456 -0500", "2024-01-15 10:30"},
        {"2024-01-15T10:30:45.123456Z", "2024-01-15T10:30"},
        {"2024-01-15T10:30:45Z", "2024-01-15T10:30"},
        {"Mon Jan 15 10:30:45 2024 +0000", "2024-01-15 10:30:45"},
        {"Jan 15 10:30:45 2024 +0000", "2024-01-15 10:30:45"},
        {"Jan 5 10:30:45 2024 x", "2024-01-05 10:30:45"},
        {"2024-01-15 10:30 +0000", "2024-01-15 10:30"},
        {"2024-01-15 -0500", "2024-01-15 -0500"},
        {"2024-01-15 10:30:45 -0500", "2024-01-15 10:30"},
        {"v1.2 10:30:45", "v1.2 10:30"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(compact_log_date_value(c.date), c.compact) << c.date;
}

}  // namespace
}  // namespace zantibrel::vcs_svn
