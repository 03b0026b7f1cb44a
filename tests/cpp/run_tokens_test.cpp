#include "result/run_tokens.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zantibrel {
namespace {

// Lists of the given sizes, each token's text its place in all of them.
std::vector<std::vector<Token>> numbered_lists(const std::vector<std::size_t>& sizes) {
    std::vector<std::vector<Token>> lists;
    std::size_t place = 0;
    for (const std::size_t size : sizes) {
        std::vector<Token>& list = lists.emplace_back();
        for (std::size_t i = 0; i < size; ++i) list.push_back(Token::text(std::to_string(place++)));
    }
    return lists;
}

// Every position reads the token at that place of the lists laid end to end,
// wherever the lists begin and end against the table's blocks of positions;
// gathered, or handed over as runs and laid end to end, they are that one list.
TEST(RunTokens, ReadEveryPositionAsTheListsLaidEndToEnd) {
    const std::vector<std::vector<std::size_t>> cases = {
        {}, {0}, {1}, {255, 1, 1, 300}, {0, 256, 0, 0, 256, 3}, {1000, 1, 1, 1, 1, 1000}, {70000},
    };
    for (const std::vector<std::size_t>& sizes : cases) {
        std::vector<Token> laid;
        for (const std::vector<Token>& list : numbered_lists(sizes)) laid.insert(laid.end(), list.begin(), list.end());
        RunTokens tokens(numbered_lists(sizes));
        ASSERT_EQ(tokens.size(), laid.size()) << ::testing::PrintToString(sizes);
        for (std::size_t i = 0; i < laid.size(); ++i) {
            ASSERT_EQ(tokens[i], laid[i]) << ::testing::PrintToString(sizes) << " at " << i;
        }
        EXPECT_EQ(std::move(tokens).gathered(), laid) << ::testing::PrintToString(sizes);
        std::vector<Token> handed;
        for (const std::vector<Token>& run : RunTokens(numbered_lists(sizes)).released_runs()) {
            handed.insert(handed.end(), run.begin(), run.end());
        }
        EXPECT_EQ(handed, laid) << ::testing::PrintToString(sizes);
    }
}

}  // namespace
}  // namespace zantibrel
