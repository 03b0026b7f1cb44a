#include "core/rehydration_pipeline/restore_memo.hpp"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>

namespace zantibrel {
namespace {

constexpr char kStep = 0;
constexpr char kOtherStep = 0;

TEST(RestoreMemo, RemembersAnswersForTheCurrentTextOnlyWithinAScope) {
    const std::string text = "a text of the rehydration";
    remember_unchanged(text, &kStep);
    EXPECT_FALSE(answered_unchanged(text, &kStep));
    {
        const RestoreMemoScope scope;
        restore_text_replaced(text);
        EXPECT_FALSE(answered_unchanged(text, &kStep));
        remember_unchanged(text, &kStep);
        EXPECT_TRUE(answered_unchanged(text, &kStep));
        EXPECT_FALSE(answered_unchanged(text, &kOtherStep));
        const std::string copy = text;
        EXPECT_FALSE(answered_unchanged(copy, &kStep));
        EXPECT_FALSE(answered_unchanged(std::string_view(text).substr(1), &kStep));
        remember_unchanged(copy, &kOtherStep);
        EXPECT_FALSE(answered_unchanged(text, &kOtherStep));
        // The same memory holding another text after a replacement.
        restore_text_replaced(text);
        EXPECT_FALSE(answered_unchanged(text, &kStep));
        remember_unchanged(text, &kStep);
    }
    EXPECT_FALSE(answered_unchanged(text, &kStep));
}

// Within a scope the search of the current text walks its list of '$'; it
// must find exactly what a plain search finds, from every start, also in a
// text too dense with '$' to be listed and in a text that is not current.
TEST(RestoreMemo, FindMarkerFindsWhatAPlainSearchFinds) {
    const std::array<std::string_view, 9> pieces = {"$", "$W|", "$PY", "x", "\n", "|", "W", "P", "yyyyyyyyyyyyyyyyyyyy"};
    const std::array<std::string_view, 7> markers = {"$", "$W", "$W|", "$PY|", "$P", "$Q", "$WX"};
    std::mt19937 random(5);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        for (std::size_t n = random() % 24; n > 0; --n) text += pieces[random() % pieces.size()];
        const std::string copy = text;
        const RestoreMemoScope scope;
        restore_text_replaced(text);
        for (const std::string_view marker : markers) {
            for (std::size_t from = 0; from <= text.size() + 1; ++from) {
                ASSERT_EQ(find_marker(text, marker, from), std::string_view(text).find(marker, from)) << text << marker << from;
                ASSERT_EQ(find_marker(copy, marker, from), std::string_view(copy).find(marker, from));
            }
            // Searches going on from each find, as the restores make them.
            std::size_t listed = 0;
            for (std::size_t at = find_marker(text, marker); at != std::string_view::npos; at = find_marker(text, marker, at + 1)) ++listed;
            std::size_t plain = 0;
            for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1)) ++plain;
            ASSERT_EQ(listed, plain) << text << marker;
        }
    }
}

}  // namespace
}  // namespace zantibrel
