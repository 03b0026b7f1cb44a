/*
 * Runs lists of texts through a fresh MemoByText per case, with a function that counts its own
 * calls, so that both the returned values and the number of computations are checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "plugins/web_log_plugin/memo_by_text.hpp"

namespace zantibrel::web_log {
namespace {

TEST(WebLogMemoByText, WorksOutEachDistinctTextOnceAndGivesWhatTheFunctionGives) {
    struct Case {
        std::vector<std::string_view> texts;
        std::size_t distinct;
    };
    const std::vector<Case> cases = {
        {{}, 0},
        {{"/a"}, 1},
        {{"/a", "/a", "/a"}, 1},
        {{"/a", "/b", "/a", "/c", "/b"}, 3},
        {{"", "/a", ""}, 2},
        // Texts equal byte for byte share an entry wherever they stand.
        {{std::string_view("/a/b").substr(0, 2), "/a"}, 1},
    };
    for (const Case& c : cases) {
        MemoByText<std::string> memo;
        std::size_t computed = 0;
        const auto shout = [&computed](std::string_view text) {
            ++computed;
            return std::string(text) + "!";
        };
        // Each answer is compared with a newly built string, so an entry returned for the wrong
        // text shows even when the count is right.
        for (const std::string_view text : c.texts) EXPECT_EQ(memo.of(text, shout), std::string(text) + "!");
        EXPECT_EQ(computed, c.distinct) << c.texts.size();
    }
}

}  // namespace
}  // namespace zantibrel::web_log
