#include "base/utils/whole_word_run.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace zantibrel {
namespace {

bool is_lower_hex(char c) { return is_ascii_digit(c) || (c >= 'a' && c <= 'f'); }

const Regex& short_id_pattern() {
    static const Regex pattern("[0-9a-f]{4,8}");
    return pattern;
}

const Regex& long_run_pattern() {
    static const Regex pattern("[0-9a-fA-F]{6,}");
    return pattern;
}

bool holds_short_id(std::string_view text) {
    return contains_whole_word_run(text, short_id_pattern, 4, 8, is_lower_hex);
}

bool holds_long_run(std::string_view text) {
    return contains_whole_word_run(text, long_run_pattern, 6, std::string_view::npos, is_ascii_hex_digit);
}

struct RunCase {
    std::string text;
    bool short_id;
    bool long_run;
};

TEST(WholeWordRun, DecidesAsThePatternWithWordBoundariesDoes) {
    const std::vector<RunCase> cases = {
        {"", false, false},
        {"id 0a1b2c here", true, true},
        {"0a1b2c", true, true},
        {"abc", false, false},
        {"x0a1b2c", false, false},    // a word byte before the run
        {"0a1b2c_", false, false},    // the underscore is a word byte
        {"0a1b2cg", false, false},    // a letter that is no digit ends the run off a boundary
        {"0a1b2c3d4e", false, true},  // longer than the short pattern takes
        {"0A1B2C3D", false, true},    // upper case: no run of the short pattern, one of the long
        {"-0a1b2c-", true, true},
        {"abcd efabcdef0", true, true},  // the first run is long enough for one pattern only
        {"\xC3\xA9"
         "0a1b2c",
         false, false},                    // a Latin letter before it
        {"0a1b2c\xC3\xA9", false, false},  // and after it
        {"\xC2\xA0"
         "0a1b2c\xC2\xA0",
         true, true},  // no-break spaces on both sides
        {"\xFF"
         "0a1b2c",
         true, true},                    // a stray byte is no character
        {"0a1b2c\xE2\x80", true, true},  // a cut character after it
        {std::string("0a1b2c\0", 7), true, true},
        {"x0a1b2c 0a1b", true, false},  // the second run is the whole word
    };
    for (const RunCase& c : cases) {
        EXPECT_EQ(holds_short_id(c.text), c.short_id) << c.text;
        EXPECT_EQ(holds_long_run(c.text), c.long_run) << c.text;
        EXPECT_EQ(holds_short_id(c.text), short_id_pattern().contains_whole_word(c.text)) << c.text;
        EXPECT_EQ(holds_long_run(c.text), long_run_pattern().contains_whole_word(c.text)) << c.text;
    }
}

TEST(WholeWordRun, AgreesWithThePatternOnRandomText) {
    // Digits, hexadecimal and other letters, separators, and the bytes of
    // characters past ASCII (whole and cut) in random order.
    const std::vector<std::string> pieces = {"0", "7", "a",  "f",        "A",        "F",        "g",   "_",
                                             " ", "-", "\n", "\xC3\xA9", "\xC2\xA0", "\xE2\x80", "\xFF"};
    std::mt19937 random(11);
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    std::uniform_int_distribution<int> length(0, 40);
    std::bernoulli_distribution hex_heavy(0.8);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int count = length(random);
        for (int i = 0; i < count; ++i) text += hex_heavy(random) ? pieces[pick(random) % 6] : pieces[pick(random)];
        EXPECT_EQ(holds_short_id(text), short_id_pattern().contains_whole_word(text)) << text;
        EXPECT_EQ(holds_long_run(text), long_run_pattern().contains_whole_word(text)) << text;
    }
}

}  // namespace
}  // namespace zantibrel
