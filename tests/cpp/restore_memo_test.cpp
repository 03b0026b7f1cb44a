#include "core/rehydration_pipeline/restore_memo.hpp"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace zantibrel
