#include "base/utils/siphash.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace zantibrel {
namespace {

// The published SipHash-2-4 test vectors (key 00..0f, message 00..len-1)
// check the shared round function, finalisation and length encoding.
TEST(SipHash, MatchesReferenceVectorsForTwoFour) {
    const std::uint64_t k0 = 0x0706050403020100ULL;
    const std::uint64_t k1 = 0x0f0e0d0c0b0a0908ULL;
    struct Case {
        std::size_t length;
        std::uint64_t expected;
    };
    const Case cases[] = {
        {0, 0x726fdb47dd0e0e31ULL},
        {1, 0x74f839c593dc67fdULL},
        {7, 0xab0200f58b01d137ULL},
        {8, 0x93f5f5799a932462ULL},
        {15, 0xa129ca6149be45e5ULL},
    };
    for (const auto& c : cases) {
        std::string message;
        for (std::size_t i = 0; i < c.length; ++i) message.push_back(static_cast<char>(i));
        SipHasher24 h(k0, k1);
        h.write(message);
        EXPECT_EQ(h.finish(), c.expected) << "length " << c.length;
    }
}

TEST(SipHash, StreamingEqualsOneShot) {
    const std::string text = "hello world line\n";
    SipHasher13 h(0, 0);
    h.write(text.substr(0, 3));
    h.write(text.substr(3));
    EXPECT_EQ(h.finish(), siphash13(text, 0, 0));
    EXPECT_NE(siphash13("a", 0, 0), siphash13("b", 0, 0));
}

// Pieces of every size, meeting whole and partial words at every offset,
// hash as the text in one piece.
TEST(SipHash, AnySplitEqualsOneShot) {
    std::string text;
    for (int i = 0; i < 27; ++i) text.push_back(static_cast<char>('a' + i % 26));
    const std::uint64_t whole = siphash13(text, 3, 5);
    for (std::size_t first = 0; first <= text.size(); ++first) {
        for (std::size_t second = first; second <= text.size(); ++second) {
            SipHasher13 h(3, 5);
            h.write(std::string_view(text).substr(0, first));
            h.write(std::string_view(text).substr(first, second - first));
            h.write(std::string_view(text).substr(second));
            EXPECT_EQ(h.finish(), whole) << first << " " << second;
        }
    }
}

}  // namespace
}  // namespace zantibrel
