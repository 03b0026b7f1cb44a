/*
 * Checks a search that reports which groups of fixed words a text holds, as a mask with one bit
 * for each group. A hand-written table pins exact masks, and random texts are compared with a
 * plain search for one word after another. Word lists that break the rules must be refused at
 * construction.
 */
#include "plugins/gcc_log_plugin/words_by_anchor.hpp"

#include <gtest/gtest.h>

#include <string>

#include "base/utils/fatal_error.hpp"
#include "random_text.hpp"

namespace zantibrel::gcc_log {
namespace {

// Group n becomes bit n of the mask, so groups 0, 1 and 2 give 1, 2 and 4. Words of one group
// can't be told apart in the result: "fatal error:" also holds "error:", and both set bit 2.
constexpr WordsByAnchor::Word kWords[] = {
    {"Configuring done", 0},
    {"Errors while running CTest", 0},
    {"Test #", 0},
    {"] Linking CXX", 1},
    {"error:", 2},
    {"fatal error:", 2},
    {"note:", 2},
};

// The groups of the words the text holds, each word looked for on its own.
std::uint32_t groups_word_by_word(std::string_view text) {
    std::uint32_t groups = 0;
    for (const WordsByAnchor::Word& word : kWords) {
        if (text.find(word.text) != std::string_view::npos) groups |= std::uint32_t{1} << word.group;
    }
    return groups;
}

TEST(GccLogWordsByAnchor, FindsTheGroupsOfTheWordsTheTextHolds) {
    const WordsByAnchor words(kWords);
    const struct {
        std::string text;
        std::uint32_t groups;
    } cases[] = {
        {"", 0},
        {"Configuring done", 1},
        {"Configuring don", 0},
        {"12:30:01 C G # ] :", 0},
        {"3 Errors while running CTest", 1},
        {"rrors while running CTest", 0},
        {"Test #1 ok", 1},
        {"[1/2] Linking CXX executable", 2},
        {"a.c:1:2: error: x", 4},
        {"note:", 4},
        // Words across the edges of sixteen- and thirty-two-byte steps, and in the last bytes.
        {"0123456789abcdef0123456789ab] Linking CXX x", 2},
        {"0123456789abcdef0123456789abcdef012345678Test #", 1},
        {"0123456789abcdefnote: Test # and error:", 5},
        {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9 ] Linking CXX\n Configuring done", 3},
        {std::string("x\0error:", 8), 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(words.groups_in(c.text), c.groups) << c.text;
        // The yes-or-no answer must agree with the mask: true exactly when some bit is set.
        EXPECT_EQ(words.contains_any(c.text), c.groups != 0) << c.text;
    }
}

TEST(GccLogWordsByAnchor, AgreesWithLookingForEachWord) {
    const WordsByAnchor words(kWords);
    // The words are cut up here, so "fatal ", "error" and ":" in a row spell a whole word, while
    // "error" without ":" is a near miss.
    const std::vector<std::string> pieces = {
        "error",
        ":",
        "fatal ",
        "note",
        "Errors while running ",
        "CTest",
        "Test ",
        "#",
        "]",
        " Linking CXX",
        "Configuring",
        " done",
        "C",
        "G",
        "x",
        "0123456789abcde",
        "\n",
        "\xc3\xa9",
        std::string(1, '\0'),
    };
    std::mt19937 random(11);
    for (int round = 0; round < 6000; ++round) {
        const std::string text = testing::random_text(random, pieces, 12);
        ASSERT_EQ(words.groups_in(text), groups_word_by_word(text)) << text;
    }
}

TEST(GccLogWordsByAnchor, AWordWithoutAnAnchorByteIsAProgrammingError) {
    const WordsByAnchor::Word unanchored[] = {{"warning", 0}};
    EXPECT_THROW(WordsByAnchor{unanchored}, FatalError);
    // The word itself is accepted in kWords; its group is what fails, as a 32-bit mask has bits 0
    // to 31 only.
    const WordsByAnchor::Word past_groups[] = {{"error:", 32}};
    EXPECT_THROW(WordsByAnchor{past_groups}, FatalError);
}

}  // namespace
}  // namespace zantibrel::gcc_log
