#include "base/utils/keyword_openings.hpp"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/utils/ascii_classes.hpp"
#include "base/utils/fatal_error.hpp"
#include "base/utils/text_search.hpp"

namespace zantibrel {
namespace {

using Match = AhoCorasick::Match;

// Keywords with a capital, opening with a letter, a '[' (whose case bit
// makes it a '{'), a '|' and a byte past ASCII; two open alike.
constexpr std::array<std::string_view, 5> kKeywords = {"logs ", "loAd\"", "[in", "| t", "\xC3\xA9t"};

// A byte of the texts: keyword bytes in either case, bytes that differ from
// them only in the case bit, line ends, NUL and bytes past ASCII.
constexpr char kAlphabetBytes[] = "lLoOgGsSaAdD\"[{in|\\ tT@`\xC3\xA9\xE3\x89\r\n\0xyz";
constexpr std::string_view kAlphabet(kAlphabetBytes, sizeof(kAlphabetBytes) - 1);

std::string random_text(std::mt19937& random, std::size_t size) {
    std::uniform_int_distribution<std::size_t> pick(0, kAlphabet.size() + kKeywords.size() - 1);
    std::string text;
    while (text.size() < size) {
        const std::size_t at = pick(random);
        if (at < kAlphabet.size()) {
            text.push_back(kAlphabet[at]);
        } else {
            // A keyword in the case it is listed in, or with letters of the other case.
            for (const char c : kKeywords[at - kAlphabet.size()]) {
                text.push_back(is_ascii_letter(c) && random() % 3 == 0 ? static_cast<char>(c ^ 0x20) : c);
            }
        }
    }
    return text;
}

std::vector<Match> matches_with(const AhoCorasick& search, const KeywordOpenings<4, 4>* openings, std::string_view text,
                                std::size_t most) {
    std::vector<Match> found;
    const auto report = [&](const Match& match) {
        found.push_back(match);
        return found.size() < most;
    };
    if (openings != nullptr) {
        search.for_each_match(text, openings->scan(), report);
    } else {
        search.for_each_match(text, report);
    }
    return found;
}

// Hands `check` a search of the keywords and its openings, in each case mode.
template <class Check>
void in_both_case_modes(Check check) {
    for (const auto mode : {AhoCorasick::CaseMode::Sensitive, AhoCorasick::CaseMode::AsciiInsensitive}) {
        const AhoCorasick search(kKeywords, mode);
        const KeywordOpenings<4, 4> openings(search, kKeywords);
        check(search, openings);
    }
}

// The walk that skips by openings reports exactly what the walk that skips
// one byte at a time reports, in either case mode, also when it is stopped
// early, on texts of every length around the sixteen-byte steps and the
// thirty-two-byte ones a processor with AVX2 takes.
TEST(KeywordOpenings, AWalkSkippingByOpeningsReportsWhatTheByteWalkReports) {
    std::mt19937 random(7);
    in_both_case_modes([&](const AhoCorasick& search, const KeywordOpenings<4, 4>& openings) {
        for (int round = 0; round < 3000; ++round) {
            const std::string text = random_text(random, static_cast<std::size_t>(round % 90));
            for (const std::size_t most : {std::size_t{1}, std::size_t{3}, text.size() + 1}) {
                ASSERT_EQ(matches_with(search, &openings, text, most), matches_with(search, nullptr, text, most))
                    << "mode " << static_cast<int>(search.case_mode()) << " text " << text;
            }
        }
    });
}

// The place a scan gives is never past the first keyword at or after where
// it was asked, and holds a byte that begins a keyword (or is the end).
TEST(KeywordOpenings, AScanStopsAtOrBeforeEveryKeyword) {
    std::mt19937 random(11);
    in_both_case_modes([&](const AhoCorasick& search, const KeywordOpenings<4, 4>& openings) {
        for (int round = 0; round < 300; ++round) {
            const std::string text = random_text(random, 70);
            const std::string_view view = text;
            auto scan = openings.scan();
            for (std::size_t from = 0; from <= view.size(); ++from) {
                std::size_t first = view.size();
                for (std::size_t at = from; at < view.size() && first == view.size(); ++at) {
                    for (const std::string_view keyword : kKeywords) {
                        const std::string_view here = view.substr(at, keyword.size());
                        const bool equal = search.case_mode() == AhoCorasick::CaseMode::Sensitive
                                               ? here == keyword
                                               : equals_ignoring_ascii_case(here, keyword);
                        if (equal) first = at;
                    }
                }
                const std::size_t given = scan(view, from);
                ASSERT_GE(given, from) << text;
                ASSERT_LE(given, first) << text << " from " << from;
                if (given < view.size()) {
                    ASSERT_TRUE(search.starts_keyword(view[given])) << text;
                }
            }
        }
    });
}

TEST(KeywordOpenings, RefusesKeywordsItWasNotMadeFor) {
    const AhoCorasick search(kKeywords);
    EXPECT_NO_THROW((KeywordOpenings<4, 4>(search, kKeywords)));
    EXPECT_THROW((KeywordOpenings<5, 4>(search, kKeywords)), FatalError);
    EXPECT_THROW((KeywordOpenings<4, 3>(search, kKeywords)), FatalError);
    const std::array<std::string_view, 2> short_keyword = {"ab", "c"};
    const AhoCorasick short_search(short_keyword);
    EXPECT_THROW((KeywordOpenings<2, 1>(short_search, short_keyword)), FatalError);
    // Searched in one case, first bytes of eight high halves are looked up
    // in one step; those of nine are refused.
    const std::array<std::string_view, 9> nine_halves = {"\x01z", "\x11z", "!z", "1z", "Az", "Qz", "az", "qz", "\x81z"};
    const std::span<const std::string_view> eight_halves(nine_halves.data(), 8);
    EXPECT_NO_THROW((KeywordOpenings<8, 1>(AhoCorasick(eight_halves), eight_halves)));
    EXPECT_THROW((KeywordOpenings<9, 1>(AhoCorasick(nine_halves), nine_halves)), FatalError);
}

}  // namespace
}  // namespace zantibrel
