#include <gtest/gtest.h>

#include <random>
#include <string>

#include "base/utils/text_search.hpp"
#include "core/text_slicer/stack_frame_words.hpp"

namespace zantibrel {
namespace {

// What the one-pass test must agree with: one plain search per word.
bool searched_word_by_word(std::string_view text) { return contains(text, "at ") || contains(text, "in "); }

TEST(AtOrInWord, EveryWordAtEveryPlaceAroundStepEdges) {
    // The words, some cut short or misspelt, each at every place of texts
    // of every length up to a little more than two sixteen-byte steps.
    const std::string_view words[] = {"at ", "in ", "at", "in", "a t", "it ", "an ", "at\t", "i n", "ain "};
    for (const std::string_view word : words) {
        for (std::size_t size = word.size(); size <= 40; ++size) {
            for (std::size_t place = 0; place + word.size() <= size; ++place) {
                std::string text(size, 'x');
                text.replace(place, word.size(), word);
                EXPECT_EQ(holds_at_or_in_word(text), searched_word_by_word(text))
                    << word << " at " << place << " of " << size;
            }
        }
    }
}

TEST(AtOrInWord, RandomTextsOfTheBytesItLooksFor) {
    const std::string_view alphabet("atin x\0\xC3\n", 9);
    std::mt19937 random(36);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<std::size_t> length(0, 70);
    for (int round = 0; round < 20000; ++round) {
        std::string text(length(random), 'x');
        for (char& c : text) c = alphabet[pick(random)];
        ASSERT_EQ(holds_at_or_in_word(text), searched_word_by_word(text)) << text;
    }
}

}  // namespace
}  // namespace zantibrel
