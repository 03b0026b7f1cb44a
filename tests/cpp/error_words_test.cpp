#include "plugins/plugin_support/error_words.hpp"

#include <gtest/gtest.h>

#include <string_view>
#include <utility>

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
    };
    for (const auto& [text, holds] : cases) EXPECT_EQ(holds_error_word(text), holds) << text;
}

}  // namespace
}  // namespace zantibrel
