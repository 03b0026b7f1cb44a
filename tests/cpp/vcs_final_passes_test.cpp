/*
 * Checks two string steps of VCS output compaction, each driven by a table of literal input and
 * expected output: one shortens timestamps, the other chooses between the input and its compacted
 * form.
 */
#include <gtest/gtest.h>

#include <string>

#include "plugins/vcs/plugin/finishing_steps.hpp"

namespace zantibrel {
namespace {

// The date separators and the seconds go together, but a date with no time, no gap before the time
// or a two-digit year stays. Changed lines inside a hunk stay byte for byte, and the line after
// them is shortened again.
TEST(VcsFinalPasses, DateTimesAreWrittenShort) {
    const std::pair<const char*, const char*> cases[] = {
        {"2024-01-15 10:30:45", "20240115 10:30"},
        {"2024/01/15 10:30", "20240115 10:30"},
        {"2024-01-15T10:30:45Z", "20240115 10:30Z"},
        // A fraction keeps its seconds; a second date in a line is quoted text.
        {"at 2024-01-15  10:30:45.123 +0200 and 2023-12-31 23:59",
         "at 20240115 10:30:45.123 +0200 and 2023-12-31 23:59"},
        {"2024-01-15 10:30:45,5\n2023-12-31 23:59", "20240115 10:30:45,5\n20231231 23:59"},
        {"@@ -1 +1 @@\n-TS = \"2024-01-15 10:30:45\"\n+TS = \"2024-01-15 10:31:45\"\n2024-01-15 10:30:45",
         "@@ -1 +1 @@\n-TS = \"2024-01-15 10:30:45\"\n+TS = \"2024-01-15 10:31:45\"\n20240115 10:30"},
        {"2024-01-15", "2024-01-15"},
        {"2024-01-1510:30", "2024-01-1510:30"},
        {"24-01-15 10:30", "24-01-15 10:30"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(compact_vcs_timestamps(text), expected) << text;
}

// Trailing line ends do not count in the comparison: "abc\n" against "abc\n\n\n" is a 3 to 3 tie,
// which the compacted text wins, while "abcd" loses by 4 to 3.
TEST(VcsFinalPasses, InputIsKeptWhenTheResultCameOutLonger) {
    struct Case {
        const char* input;
        const char* compacted;
        const char* expected;
    };
    const Case cases[] = {
        {"abc\n", "abcd", "abc\n"},
        {"abc\n", "abc\n\n\n", "abc\n\n\n"},
        {"abc\r\n", "abc\r\r", "abc\r\r"},
        {"abc", "ab\n", "ab\n"},
        {"ab", "abc", "ab"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keep_input_if_result_longer(c.input, c.compacted), c.expected) << c.input << "|" << c.compacted;
    }
}

}  // namespace
}  // namespace zantibrel
