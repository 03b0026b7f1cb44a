/*
 * Checks reading_words, which reduces a text to lower-case words between single spaces so that
 * texts can be compared by their wording. A table states the rules, and a plain byte-by-byte
 * reader serves as the reference for random texts. A change to the rules has to be made in both
 * readers.
 */
#include "core/plugin_dispatcher/reading_words.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "base/utils/ansi.hpp"

namespace zantibrel {
namespace {

// The words read one byte at a time, as a reader would: the road the
// sixteen-byte steps must match.
std::string words_byte_by_byte(std::string_view text) {
    // The leading space keeps back() valid at the first gap, and it is why an empty text reads as
    // one space.
    std::string words = " ";
    const auto gap = [&] {
        if (words.back() != ' ') words.push_back(' ');
    };
    for (std::size_t at = 0; at < text.size();) {
        const char byte = text[at];
        if ((byte >= 'a' && byte <= 'z') || static_cast<unsigned char>(byte) >= 0x80) {
            words.push_back(byte);
            ++at;
        } else if (byte >= 'A' && byte <= 'Z') {
            words.push_back(static_cast<char>(byte - 'A' + 'a'));
            ++at;
        } else if (byte == '\x1b') {
            gap();
            // At least one byte is consumed, even where the measured length is 0; otherwise the
            // loop would stand still.
            at += std::max<std::size_t>(escape_sequence_length(text, at), 1);
        } else {
            gap();
            // A backslash takes the next byte with it, so the n of an escaped line feed joins no
            // word. At the end of the text this steps past the size, which the loop's less-than
            // test allows for.
            at += byte == '\\' ? 2 : 1;
        }
    }
    gap();
    return words;
}

TEST(ReadingWords, ReadsAsAReaderCompares) {
    struct Case {
        std::string_view text;
        std::string_view words;
    };
    const Case cases[] = {
        {"", " "},
        {"Error: expected ';' before '}' token", " error expected before token "},
        {"\x1b[31mFAILED\x1b[0m tests/test_a.py::test_b - AssertionError",
         " failed tests test a py test b assertionerror "},
        {"\"msg\":\"line one\\nline two\"", " msg line one line two "},
        {"caf\xc3\xa9 1234567890123456789 Stra\xc3\x9f"
         "e",
         " caf\xc3\xa9 stra\xc3\x9f"
         "e "},
    };
    for (const Case& c : cases) EXPECT_EQ(reading_words(c.text), c.words) << c.text;
}

TEST(ReadingWords, SixteenByteStepsReadAsOneByteAtATime) {
    // Runs of letters, gaps, escapes and colour codes across every place of
    // a step, in texts of every length around a step's.
    constexpr std::string_view kPieces[] = {"a",    "Zq",       "word", " ",  ": ",
                                            "0",    "\n",       "\\n",  "\\", "\x1b[1;31m",
                                            "\x1b", "\xc3\xa9", "\x80", "-_", "LongerWordThanAStep"};
    // The fixed seed gives the same texts on each run, so a mismatch can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        const std::size_t pieces = random() % 24;
        for (std::size_t i = 0; i < pieces; ++i) text += kPieces[random() % std::size(kPieces)];
        ASSERT_EQ(reading_words(text), words_byte_by_byte(text)) << text;
    }
}

}  // namespace
}  // namespace zantibrel
