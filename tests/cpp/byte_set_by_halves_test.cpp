/*
 * Holds ByteSetByHalves against a std::bitset of all 256 byte values while bytes are added and
 * removed at random, then checks its limit of eight different high halves, the upper four bits of
 * a byte. Where wide steps are compiled in and the processor has AVX2, the lookup of thirty-two
 * bytes at once must give the same answers as the bitset.
 */
#include "base/utils/byte_set_by_halves.hpp"

#include <gtest/gtest.h>

#include <array>
#include <bitset>
#include <random>

namespace zantibrel {
namespace {

#if defined(ZANTIBREL_WIDE_BYTE_STEPS)
// What the wide lookup says of thirty-two bytes, byte by byte.
__attribute__((target("avx2"))) std::array<unsigned char, 32> outside_of(const ByteSetByHalves& set,
                                                                         const std::array<unsigned char, 32>& bytes) {
    // The unaligned load and store are needed because std::array of bytes promises no 32-byte
    // alignment. The function is built for AVX2, so callers must check the processor first.
    std::array<unsigned char, 32> outside{};
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(outside.data()),
                        set.outside(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes.data()))));
    return outside;
}
#endif

// The bytes of random sets of few high halves, added and removed, agree
// with a plain set, one byte at a time and, where the processor has AVX2,
// thirty-two at once.
TEST(ByteSetByHalves, AgreesWithAPlainSetAsBytesComeAndGo) {
    std::mt19937 random(5);
    for (int round = 0; round < 300; ++round) {
        ByteSetByHalves set;
        std::bitset<256> plain;
        // At most eight high halves are drawn, and repeats only lower the number of different
        // ones, so each add below has to succeed.
        const unsigned halves = 1 + random() % 8;
        std::array<unsigned, 8> high_halves{};
        for (unsigned& half : high_halves) half = random() % 16;
        for (int change = 0; change < 40; ++change) {
            // High half 10 and low half 3 give 0xA3.
            const auto byte = static_cast<unsigned char>(high_halves[random() % halves] << 4 | random() % 16);
            if (random() % 4 == 0) {
                // The byte may not be in the set, so removing an absent byte is exercised too.
                set.remove(byte);
                plain.reset(byte);
            } else {
                ASSERT_TRUE(set.add(byte));
                plain.set(byte);
            }
        }
        for (unsigned byte = 0; byte < 256; ++byte) {
            ASSERT_EQ(set.contains(static_cast<unsigned char>(byte)), plain.test(byte)) << byte;
        }
#if defined(ZANTIBREL_WIDE_BYTE_STEPS)
        // Skips just the wide check; the bytes were already compared one by one above.
        if (__builtin_cpu_supports("avx2") == 0) continue;
        for (unsigned first = 0; first < 256; first += 32) {
            std::array<unsigned char, 32> bytes{};
            for (unsigned i = 0; i < 32; ++i) bytes[i] = static_cast<unsigned char>(first + i);
            const std::array<unsigned char, 32> outside = outside_of(set, bytes);
            for (unsigned i = 0; i < 32; ++i) {
                // The lookup marks absent bytes with 0xFF, hence the negation.
                ASSERT_EQ(outside[i] == 0xFF, !plain.test(first + i)) << first + i;
            }
        }
#endif
    }
}

TEST(ByteSetByHalves, RefusesANinthHighHalfAndKeepsTheSet) {
    ByteSetByHalves set;
    // Adds 0x00, 0x11 and so on to 0x77, which takes up all eight high halves.
    for (unsigned half = 0; half < 8; ++half) EXPECT_TRUE(set.add(static_cast<unsigned char>(half << 4 | half)));
    EXPECT_FALSE(set.add(0x9A));
    EXPECT_FALSE(set.contains(0x9A));
    EXPECT_TRUE(set.add(0x7F));  // a high half it has
    EXPECT_TRUE(set.contains(0x77));
    EXPECT_TRUE(set.contains(0x7F));
    // Shares its high half with 0x77 and 0x7F but was never added, so the low half must count as
    // well.
    EXPECT_FALSE(set.contains(0x70));
}

}  // namespace
}  // namespace zantibrel
