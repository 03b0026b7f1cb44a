#include "base/json/string_object_members.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <string_view>

namespace zantibrel {
namespace {

struct Case {
    std::string_view text;
    std::size_t pos;
    std::size_t members;
};

TEST(StringObjectMembers, CountsToTheClosingBraceOutsideStrings) {
    const Case cases[] = {
        {"{}", 0, 0},
        {" \n\t{\"a\":\"b\"}", 0, 1},
        {"{ \"a\" : \"b\" ,\r\n\"c\":\"d\" }", 0, 2},
        {R"({"a\"}":"\\","b}":"\u007d\/"})", 0, 2},
        {R"({"\\\"}\\":"}}"})", 0, 1},
        {R"({"key":{"a":"b","c":"d"}})", 7, 2},
        {R"({"a":"b"}, {"c":"d"})", 0, 1},
        {R"({"a":"b")", 0, 0},
        {R"({"a":"b\)", 0, 0},
        {R"({"a":"b\"})", 0, 0},
        {R"({"a":"}")", 0, 0},
        {R"(["a","b"])", 0, 0},
        {R"("a")", 0, 0},
        {"", 0, 0},
        {"   ", 0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(string_object_members(c.text, c.pos), c.members) << c.text;
}

// A string of the bytes that could pass for structure, long enough at times
// to cross the blocks the scan reads at once; escapes (quotes and
// backslashes among them) only where asked for.
std::string random_string(std::mt19937& random, bool with_escapes) {
    static constexpr std::string_view kPieces[] = {
        "a",    "}",    ":",   ",",   "{",       " ",      "\xc3\xa9", "0123456789abcdef",
        "\\\"", "\\\\", "\\/", "\\n", "\\u0022", "\\u005c"};
    constexpr std::size_t kPlainPieces = 8;
    const std::size_t last = with_escapes ? std::size(kPieces) - 1 : kPlainPieces - 1;
    std::string text = "\"";
    const std::size_t pieces = std::uniform_int_distribution<std::size_t>(0, 12)(random);
    for (std::size_t piece = 0; piece < pieces; ++piece) {
        text += kPieces[std::uniform_int_distribution<std::size_t>(0, last)(random)];
    }
    return text + "\"";
}

std::string random_blanks(std::mt19937& random) {
    static constexpr std::string_view kBlanks[] = {"", "", "", " ", "\n", "\t ", "\r\n"};
    return std::string(kBlanks[std::uniform_int_distribution<std::size_t>(0, std::size(kBlanks) - 1)(random)]);
}

TEST(StringObjectMembers, AgreesWithTheMembersWrittenOnRandomObjects) {
    std::mt19937 random(29);
    for (int round = 0; round < 2000; ++round) {
        const std::size_t members = std::uniform_int_distribution<std::size_t>(0, 20)(random);
        const bool with_escapes = round % 2 == 0;
        std::string text = random_blanks(random) + "{";
        for (std::size_t member = 0; member < members; ++member) {
            if (member > 0) text += random_blanks(random) + ",";
            text += random_blanks(random) + random_string(random, with_escapes) + random_blanks(random) + ":";
            text += random_blanks(random) + random_string(random, with_escapes) + random_blanks(random);
        }
        text += "}" + random_blanks(random) + "]";
        ASSERT_EQ(string_object_members(text, 0), members) << text;
        // Cut anywhere before its closing brace, the object is not counted.
        const std::size_t cut = std::uniform_int_distribution<std::size_t>(0, text.rfind('}'))(random);
        ASSERT_EQ(string_object_members(text.substr(0, cut), 0), 0u) << text.substr(0, cut);
    }
}

// The quotes of thousands of blocks without a backslash or a brace are all
// counted, however many of them are summed at once.
TEST(StringObjectMembers, CountsLongObjectsOfPlainStrings) {
    std::mt19937 random(31);
    for (const std::size_t members : {1000u, 5000u}) {
        std::string text = "{";
        for (std::size_t member = 0; member < members; ++member) {
            if (member > 0) text += ',';
            text += "\"$M" + std::to_string(member) + "\":\"";
            text += std::string(std::uniform_int_distribution<std::size_t>(0, 40)(random), 'x') + '"';
        }
        text += '}';
        EXPECT_EQ(string_object_members(text, 0), members);
    }
    // Members of sixteen bytes each put their quotes into the same places of
    // every block, thousands of times.
    std::string same_places = "{";
    for (int member = 0; member < 3000; ++member) same_places += R"("k":"vvvvvvvvv",)";
    same_places += R"("k":"v"})";
    EXPECT_EQ(string_object_members(same_places, 0), 3001u);
}

}  // namespace
}  // namespace zantibrel
