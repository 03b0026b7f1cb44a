/*
 * Checks how byte counts are written with K, M, G and T, and that a document is built only from a
 * non-empty list of lines.
 */
#include <gtest/gtest.h>

#include "plugins/vcs/shared/document/document.hpp"
#include "plugins/vcs/shared/document/size_units.hpp"

namespace zantibrel {
namespace {

struct SizeCase {
    std::uint64_t bytes;
    const char* expected;
};

// 1280 / 1024 is exactly 1.25, a tie that goes to the even 1.2; no unit follows T, so 2^50 bytes
// read 1024T.
TEST(VcsSizeUnits, StepsThroughTheUnitsAndRoundsHalfToEven) {
    const SizeCase cases[] = {
        {1024, "1K"},
        {1100, "1.1K"},
        {1280, "1.2K"},
        {1536, "1.5K"},
        {2048, "2K"},
        {2090, "2K"},
        {2100, "2.1K"},
        {1048575, "1024.0K"},
        {1048576, "1M"},
        {1073741824, "1G"},
        {1099511627776ULL, "1T"},
        {1125899906842624ULL, "1024T"},
        {18446744073709551615ULL, "16777216T"},
    };
    for (const auto& [bytes, expected] : cases) {
        EXPECT_EQ(format_size_units(bytes), expected) << bytes;
    }
}

TEST(VcsDocument, AnEmptyLineListIsNoDocument) {
    EXPECT_FALSE(to_doc_if_any({}).has_value());
    const auto doc = to_doc_if_any({VcsDocLine::Branch{"main"}, VcsDocLine::Raw{"x"}});
    ASSERT_TRUE(doc.has_value());
    EXPECT_EQ(doc->lines.size(), 2U);
    EXPECT_EQ(doc->lines[0], VcsDocLine(VcsDocLine::Branch{"main"}));
    // Equality covers the kind of line too: Raw and Text differ though both hold "x".
    EXPECT_NE(doc->lines[1], VcsDocLine(VcsDocLine::Text{"x"}));
}

}  // namespace
}  // namespace zantibrel
