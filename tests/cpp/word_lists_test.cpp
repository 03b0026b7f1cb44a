#include "core/content_analyzer/word_lists.hpp"

#include <cstdint>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace zantibrel {
namespace {

TEST(WordLists, EachListFindsItsWholeWordsInItsOwnCase) {
    // The same word in a list that keeps case and in one that ignores it,
    // and a word that begins another list's word.
    const WordLists lists({{{"If", "for"}, false}, {{"if", "format"}, true}, {{"form"}, false}});
    struct Case {
        std::string_view text;
        std::uint64_t found;
    };
    const std::vector<Case> cases = {
        {"", 0b000},        {"if", 0b010},       {"If x", 0b011},     {"IF", 0b010},     {"iff", 0b000},
        {"x_if", 0b000},    {"9If", 0b000},      {"(If)", 0b011},     {"FORMAT", 0b010}, {"for form", 0b101},
        {"formats", 0b000}, {"\u00e9if", 0b000}, {"\u00a0if", 0b010}, {"a.for", 0b001},  {"Format form", 0b110},
    };
    for (const Case& c : cases) EXPECT_EQ(lists.lists_found(c.text), c.found) << c.text;
}

TEST(WordLists, SharedScanAnswersEveryListFromOneScan) {
    const WordLists lists({{{"select"}, true}, {{"class"}, false}});
    WordListScan scan("SELECT a FROM class");
    EXPECT_TRUE(scan.found(lists, 0));
    EXPECT_TRUE(scan.found(lists, 1));
    WordListScan none("Class selects");
    EXPECT_FALSE(none.found(lists, 0));
    EXPECT_FALSE(none.found(lists, 1));
}

}  // namespace
}  // namespace zantibrel
