#include "plugins/web_log_plugin/field_runs.hpp"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <string_view>

namespace zantibrel::web_log {
namespace {

// The end of the run one byte at a time: what the block scans stand in for.
template <bool (*Member)(char)>
std::size_t plain_run_end(std::string_view text, std::size_t from) {
    while (from < text.size() && Member(text[from])) ++from;
    return from;
}

TEST(WebLogFieldRuns, BlockScansEndWhereTheByteTestsEnd) {
    // Members and the bytes just outside each range of both classes, white
    // space of every kind, bytes whose 0x20 bit makes a member, and bytes
    // past ASCII.
    const std::string alphabet = std::string("0123456789:.abcdefABCDEF/-gG@`[]\"") + " \t\n\v\f\r" +
                                 "\x0e\x10\x19\x1a\x1f\x08" + "\x80\xc3\xa9\xff\xe2";
    std::mt19937 random(20240515);
    for (int round = 0; round < 20000; ++round) {
        std::string text(random() % 70, ' ');
        // Address bytes only, no white space, or any byte: long runs of
        // either class as well as short ones.
        const std::size_t pool_size = std::array<std::size_t, 3>{24, 34, alphabet.size()}[random() % 3];
        for (char& c : text) {
            c = alphabet[random() % pool_size];
            if (random() % 40 == 0) c = alphabet[random() % alphabet.size()];
        }
        const std::size_t from = text.empty() ? 0 : random() % (text.size() + 1);
        EXPECT_EQ(address_run_end(text, from), plain_run_end<is_address_byte>(text, from)) << text << " @" << from;
        EXPECT_EQ(non_space_run_end(text, from), plain_run_end<is_non_space_byte>(text, from)) << text << " @" << from;
    }
}

TEST(WebLogFieldRuns, ByteClasses) {
    for (const char c : std::string_view("0189:.afAF")) EXPECT_TRUE(is_address_byte(c)) << c;
    for (const char c : std::string_view("/;-gG@` \x0e\x1a\x80")) EXPECT_FALSE(is_address_byte(c)) << c;
    for (const char c : std::string_view(" \t\n\v\f\r")) EXPECT_FALSE(is_non_space_byte(c)) << int(c);
    for (const char c : std::string_view("a-\x08\x0e\x1f\x80")) EXPECT_TRUE(is_non_space_byte(c)) << int(c);
}

}  // namespace
}  // namespace zantibrel::web_log
