#include "base/utils/error_words.hpp"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/utils/text_search.hpp"
#include "random_text.hpp"

namespace zantibrel {
namespace {

TEST(ErrorWords, EveryErrorWordInAnyCaseAndInsideLongerWords) {
    const std::pair<std::string_view, bool> cases[] = {
        {"ERROR: disk full", true},
        {"job failed", true},
        {"Fatal signal 11", true},
        {"kernel panic", true},
        {"NullPointerException at main", true},
        {"Traceback (most recent call last):", true},
        {"permission Denied", true},
        {"connection REFUSED", true},
        {"ERRORS: 3", true},
        {"an errand, a refusal, a fall", false},
        {"all steps passed", false},
        {"", false},
        // At the edges of sixteen-byte blocks, and in the last bytes.
        {"0123456789abcdeFAIL", true},
        {"0123456789abcdef0123456789abcdEXCEPTION", true},
        {"0123456789abcdef0123456789abcdepanic", true},
        {"0123456789abcdef0123456789abcdefdenie", false},
        {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9refUsed", true},
        {"eRrOr", true},
        {"E R R O R, f-a-i-l, pan ic", false},
        {std::string_view("x\0traceback", 11), true},
    };
    for (const auto& [text, holds] : cases) EXPECT_EQ(holds_error_word(text), holds) << text;
}

// Whether the text holds an error word, each word looked for on its own.
bool holds_error_word_one_by_one(std::string_view text) {
    constexpr std::array<std::string_view, 8> kWords = {"error",     "fail",      "fatal",  "panic",
                                                        "exception", "traceback", "denied", "refused"};
    for (const std::string_view word : kWords) {
        if (contains_ignoring_ascii_case(text, word)) return true;
    }
    return false;
}

// The word is found where it starts, in every place of a block read at once
// and of the last block, which ends with the text.
TEST(ErrorWords, FoundWhereItStartsInEveryPlaceOfTheBlocks) {
    for (const std::string_view word : {"error", "Refused", "FAIL"}) {
        for (std::size_t size = word.size(); size <= 100; ++size) {
            for (std::size_t at = 0; at + word.size() <= size; ++at) {
                std::string text(size, '.');
                text.replace(at, word.size(), word);
                ASSERT_EQ(find_error_word(text), at) << text;
            }
        }
    }
}

TEST(ErrorWords, AgreesWithLookingForEachWord) {
    const std::vector<std::string> pieces = {
        "err",
        "or",
        "ERR",
        "OR",
        "fa",
        "il",
        "tal",
        "FA",
        "IL",
        "pa",
        "nic",
        "PANI",
        "C",
        "exc",
        "ept",
        "ion",
        "EX",
        "tr",
        "ace",
        "back",
        "BA",
        "ck",
        "den",
        "ied",
        "ref",
        "used",
        "FU",
        "r",
        "e",
        "x",
        " ",
        "\n",
        "\xc3\xa9",
        "0123456789abcde",
        std::string(1, '\0'),
        "\x12",
    };
    std::mt19937 random(36);
    for (int round = 0; round < 20000; ++round) {
        const std::string text = testing::random_text(random, pieces, 16);
        ASSERT_EQ(holds_error_word(text), holds_error_word_one_by_one(text)) << text;
    }
}

}  // namespace
}  // namespace zantibrel
