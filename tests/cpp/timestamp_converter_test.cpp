/*
 * Checks how log lines are shortened and how RFC 3339 parsing behaves at its edges. A
 * TimestampConverter keeps state: the first leading timestamp it can read becomes the base, and
 * later ones are written as [T+Nms], the milliseconds from that base, negative for earlier times.
 * What a line converts to therefore depends on the lines fed before it, until reset() clears the
 * base. The Rfc3339 tests call the parser, the formatter and the distance function directly,
 * without a converter.
 */
#include "core/timestamp_converter/rfc3339.hpp"
#include "core/timestamp_converter/timestamp_converter.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace zantibrel {
namespace {

// Expected values are worked from the run's first readable timestamp: with base 10:00:00,
// 09:59:58.5 gives -1500, and 09:59:59.9991, 0.9 ms earlier, truncates to 0 rather than -1. A line
// that fails to convert comes back byte for byte and leaves the base alone, so in the fourth run
// 10:00:05 still gives 5000 after three rejected lines. A numeric offset such as +02:00 is left as
// it stands here, although parse_rfc3339 accepts one.
TEST(TimestampConverter, ConvertsLinesOfOneRun) {
    struct Case {
        std::string line;
        std::string expected;  // after the lines above it in the same run
    };
    // Each group is one run, starting with a fresh converter.
    const std::vector<std::vector<Case>> runs = {
        {{"[2024-01-01T10:00:00Z] Starting build", "[T+0ms] Starting build"},
         {"[2024-01-01T10:00:01.250Z] [Pipeline] Compiling", "[T+1250ms] $PL Compiling"},
         {"[2024-01-01T09:59:58.5Z] earlier", "[T+-1500ms] earlier"},
         {"[2024-01-01T10:00:00.0009Z] below a millisecond", "[T+0ms] below a millisecond"},
         {"[2024-01-01T09:59:59.9991Z] just before", "[T+0ms] just before"},
         {"[2024-01-02T10:00:00Z]", "[T+86400000ms]"},
         {"[2024-01-01T10:00:00+02:00] x", "[2024-01-01T10:00:00+02:00] x"}},
        {{"[Pipeline] Finishing", "$PL Finishing"},
         {"[Pipeline]", "$PL"},
         // Shortened only where the restore writes the tag back as it stood:
         // alone, or with one blank before the rest.
         {"[Pipeline]\xC2\xA0\tspaced", "[Pipeline]\xC2\xA0\tspaced"},
         {"[Pipeline]  two blanks", "[Pipeline]  two blanks"},
         {"[Pipeline]x", "[Pipeline]x"},
         {"[Pipeline] ", "[Pipeline] "},
         {"[Pipeline]\r", "[Pipeline]\r"},
         {"[pipeline] lower case", "[pipeline] lower case"},
         {"note: [Pipeline] later on", "note: [Pipeline] later on"},
         {"[INFO] a message of some length", "[INFO] a message of some length"},
         {"[Test] something quite long here", "[Test] something quite long here"},
         {"[Tuesday afternoon] and some more", "[Tuesday afternoon] and some more"},
         {"", ""}},
        {{"[2024-01-01T10:00:00][Pipeline] x", "[T+0ms] $PL x"}},
        {{"[2024-01-01T10:00:00] msg", "[T+0ms] msg"},
         {"[2024-01-01T10:00Z] x", "[2024-01-01T10:00Z] x"},  // 19 bytes before " x", no seconds
         {"[2024-02-30T10:00:00Z] bad day", "[2024-02-30T10:00:00Z] bad day"},
         // Without a capital T the bracket is not taken for a timestamp.
         {"[2024-01-01 10:00:05Z] blank separator", "[2024-01-01 10:00:05Z] blank separator"},
         {"[2024-01-01T10:00:05Z] later", "[T+5000ms] later"}},
        {{"[2024-01-01T10:00Z]", "[2024-01-01T10:00Z]"},  // 19 bytes: never a timestamp line
         {"[2024-01-01T10:00:00.1234Z]  x", "[T+0ms] x"}},
        {{"[\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9T:] multi-byte text",
          "[\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9T:] multi-byte text"},
         // The closing bracket at byte 30 is too far.
         {"[2024-01-01T10:00:00.12345678Z] x", "[2024-01-01T10:00:00.12345678Z] x"},
         // At byte 29 it is still found.
         {"[2024-01-01T10:00:00.1234567Z] x", "[T+0ms] x"}},
    };
    for (const auto& run : runs) {
        TimestampConverter converter;
        for (const auto& c : run) {
            EXPECT_EQ(converter.convert_line(c.line).text(), c.expected) << c.line;
        }
    }
}

TEST(TimestampConverter, KeepsTheFirstBaseAndBorrowsUnchangedLines) {
    TimestampConverter converter;
    const std::string plain = "[INFO] nothing to convert here";
    const auto unchanged = converter.convert_line(plain);
    EXPECT_FALSE(unchanged.is_owned());
    // Equal data pointers prove that no copy was made: the result points into plain, so it may be
    // read only while plain lives unchanged.
    EXPECT_EQ(unchanged.text().data(), plain.data());
    EXPECT_FALSE(converter.base().has_value());
    EXPECT_FALSE(converter.base_timestamp().has_value());

    // The capital T makes this bracket a timestamp candidate, yet a failed parse must not set a
    // base.
    converter.convert_line("[bad-T:stamp] not a date at all");
    EXPECT_FALSE(converter.base().has_value());

    converter.convert_line("[2024-01-01T10:00:01.250Z] first");
    converter.convert_line("[2023-01-01T00:00:00Z] older");
    EXPECT_EQ(converter.base_timestamp(), "2024-01-01T10:00:01.250+00:00");

    // From the base at 01.250 s to 02.250 s is 1000 ms. The blanks right after the bracket are
    // dropped, but [Pipeline] is not shortened here, and its two blanks and the trailing one stay
    // in rest.
    const auto parsed = converter.parse_leading_timestamp("[2024-01-01T10:00:02.250Z]   [Pipeline]  rest ");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->prefixes, (std::vector<std::string>{"[T+1000ms]"}));
    EXPECT_EQ(parsed->rest, "[Pipeline]  rest ");

    converter.reset();
    EXPECT_FALSE(converter.base().has_value());
    // With the base cleared this line sets a new one, hence 0 and not the months since January.
    EXPECT_EQ(converter.convert_line("[2024-06-01T00:00:00Z] x").text(), "[T+0ms] x");
}

TEST(Rfc3339, ParsesAndFormatsInUtc) {
    struct Case {
        std::string input;
        std::string formatted;  // empty: does not parse
    };
    const Case cases[] = {
        {"2024-01-01T10:00:00Z", "2024-01-01T10:00:00+00:00"},
        {"2024-01-01t10:00:00z", "2024-01-01T10:00:00+00:00"},
        {"2024-01-01T10:00:01.250Z", "2024-01-01T10:00:01.250+00:00"},
        {"2024-01-01T10:00:01.000250Z", "2024-01-01T10:00:01.000250+00:00"},
        {"2024-01-01T10:00:01.000000250Z", "2024-01-01T10:00:01.000000250+00:00"},
        {"2024-01-01T10:00:01.0000000009Z", "2024-01-01T10:00:01+00:00"},  // past nanoseconds: dropped
        {"2024-01-01T10:00:01.000Z", "2024-01-01T10:00:01+00:00"},
        {"2024-01-01T01:30:00+02:00", "2023-12-31T23:30:00+00:00"},
        {"2024-01-01T23:30:00-01:15", "2024-01-02T00:45:00+00:00"},
        {"2024-02-29T00:00:00Z", "2024-02-29T00:00:00+00:00"},
        {"2016-12-31T23:59:60.5Z", "2016-12-31T23:59:60.500+00:00"},
        {"0000-01-01T00:00:00Z", "0000-01-01T00:00:00+00:00"},
        {"9999-12-31T23:59:59.999999999Z", "9999-12-31T23:59:59.999999999+00:00"},
        {"2023-02-29T00:00:00Z", ""},
        {"2024-13-01T00:00:00Z", ""},
        {"2024-01-01T24:00:00Z", ""},
        {"2024-01-01T10:60:00Z", ""},
        {"2024-01-01T10:00:61Z", ""},
        {"2024-01-01T10:00:00", ""},
        {"2024-01-01T10:00:00.Z", ""},
        {"2024-01-01T10:00:00+0200", ""},
        {"2024-01-01T10:00:00+24:00", ""},
        {"2024-01-01T10:00:00+02:00Z", ""},
        {"2024-01-01T10:00:00ZZ", ""},
        {"2024-1-01T10:00:00Z", ""},
        {"2024-01-01X10:00:00Z", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        const auto instant = parse_rfc3339(c.input);
        // A failed parse is compared as an empty string, matching the empty expected value.
        // Offsets are subtracted to reach UTC: 01:30+02:00 becomes 23:30 of the day before, and
        // 23:30-01:15 becomes 00:45 of the day after.
        EXPECT_EQ(instant ? format_rfc3339(*instant) : "", c.formatted) << c.input;
    }
}

TEST(Rfc3339, MillisecondDistancesTruncateTowardZero) {
    struct Case {
        std::string later;
        std::string earlier;
        std::int64_t millis;
    };
    // Truncation shows in the swapped pair: 1999.9 ms gives 1999 and -1999, where rounding down
    // would give -2000. The widest pair spans 315569519999 s; in nanoseconds that exceeds 64 bits,
    // so a distance must not be taken through a 64-bit nanosecond count.
    const Case cases[] = {
        {"2024-01-01T10:00:01.9999Z", "2024-01-01T10:00:00Z", 1999},
        {"2024-01-01T10:00:00Z", "2024-01-01T10:00:01.9999Z", -1999},
        {"2024-01-01T10:00:00.0005Z", "2024-01-01T10:00:00.0009Z", 0},
        {"2016-12-31T23:59:60.5Z", "2016-12-31T23:59:59Z", 1500},
        // 3652425 days in ten thousand years, less one second.
        {"9999-12-31T23:59:59Z", "0000-01-01T00:00:00Z", 315569519999000},
        {"0000-01-01T00:00:00Z", "9999-12-31T23:59:59Z", -315569519999000},
    };
    for (const auto& c : cases) {
        // Both results are dereferenced unchecked, so every row must hold times that parse.
        EXPECT_EQ(milliseconds_between(*parse_rfc3339(c.later), *parse_rfc3339(c.earlier)), c.millis)
            << c.later << " - " << c.earlier;
    }
}

}  // namespace
}  // namespace zantibrel
