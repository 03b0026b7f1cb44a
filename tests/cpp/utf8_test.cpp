/*
 * Checks the UTF-8 helpers against literal byte strings: repair and validation are judged
 * together, then truncation, then encoding with decoding as its inverse. Each test builds its own
 * input and shares no state with the others.
 */
#include "base/utils/utf8.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

namespace zantibrel {
namespace {

TEST(Utf8, RepairReplacesEachIllFormedSequence) {
    struct Case {
        std::string input;
        std::string expected;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {"a\xFF"
         "b",
         "a\xEF\xBF\xBD"
         "b"},
        {"\xE2\x82", "\xEF\xBF\xBD"},                              // truncated three-byte sequence: one replacement
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate: each byte
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong
    };
    for (const auto& c : cases) {
        EXPECT_EQ(repair_utf8(c.input), c.expected) << c.input;
        // Ties the two functions together: a string is valid exactly when its repaired form equals
        // the input.
        EXPECT_EQ(is_valid_utf8(c.input), c.input == c.expected) << c.input;
    }
}

TEST(Utf8, ValidityIsJudgedAtEveryPlaceInALongAsciiRun) {
    struct Case {
        std::string inserted;
        bool valid;
    };
    const Case cases[] = {
        {"\xC3\xA9", true}, {"\xF0\x9F\x98\x80", true}, {"\xFF", false}, {"\xE2\x82", false}, {"\x80", false},
    };
    // Nineteen letters give 20 insertion points, so each sequence also stands first and last, with
    // nothing after it.
    const std::string ascii(19, 'a');
    for (const auto& c : cases) {
        for (std::size_t at = 0; at <= ascii.size(); ++at) {
            const std::string text = ascii.substr(0, at) + c.inserted + ascii.substr(at);
            EXPECT_EQ(is_valid_utf8(text), c.valid) << at;
            EXPECT_EQ(repair_utf8(text) == text, c.valid) << at;
        }
    }
}

TEST(Utf8, TruncationBacksOffToACharacterBoundary) {
    // The literal is split because "c" is a hex digit and would otherwise extend the \xA9 escape.
    const std::string text =
        "ab\xC3\xA9"
        "c";
    // A limit of 3 falls between the two bytes of the accented letter, so both go and 2 bytes
    // remain.
    EXPECT_EQ(truncate_utf8(text, 3), "ab");
    EXPECT_EQ(truncate_utf8(text, 4), "ab\xC3\xA9");
    EXPECT_EQ(truncate_utf8(text, 99), text);
}

TEST(Utf8, AppendsEachCodePointAsItsUtf8Form) {
    const std::pair<char32_t, std::string_view> cases[] = {
        {U'M', "M"}, {0xE9, "\xC3\xA9"}, {0x7FF, "\xDF\xBF"}, {0x20AC, "\xE2\x82\xAC"}, {0x1F600, "\xF0\x9F\x98\x80"},
    };
    for (const auto& [code_point, expected] : cases) {
        std::string text = "x";
        append_utf8(text, code_point);
        EXPECT_EQ(text, std::string("x").append(expected)) << static_cast<unsigned>(code_point);
        std::size_t length = 0;
        // Decoding starts at offset 1, just past the "x".
        EXPECT_EQ(decode_code_point(text, 1, &length), code_point);
        EXPECT_EQ(length, expected.size());
    }
}

}  // namespace
}  // namespace zantibrel
