#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/dictionary_engine/placeholder_expander.hpp"
#include "core/dictionary_engine/placeholder_index.hpp"

namespace zantibrel {
namespace {

// A dictionary holding names as the dictionary writes them and names it
// never writes: leading zeros, numbers far past the entry count, a key in
// another family's map, letters after the number, digits of another script.
Dictionary mixed_dictionary() {
    Dictionary dict;
    for (int n = 1; n <= 40; ++n) dict.macros.insert_or_assign("$M" + std::to_string(n), "macro " + std::to_string(n));
    dict.macros.insert_or_assign("$M0", "macro zero");
    dict.macros.insert_or_assign("$M007", "leading zeros");
    dict.macros.insert_or_assign("$M123456789", "far past the count");
    dict.macros.insert_or_assign("$M5x", "letters after");
    dict.macros.insert_or_assign("$M\xD9\xA3", "arabic-indic three");
    dict.macros.insert_or_assign("$PK3", "a package in the macros");
    dict.paths.insert_or_assign("$P1", "/usr/lib");
    dict.paths.insert_or_assign("$P2", "/srv/app");
    dict.paths.insert_or_assign("$PK1", "a package in the paths");
    dict.packages.insert_or_assign("$PK1", "com.example");
    dict.packages.insert_or_assign("$PK2", "org.sample");
    dict.directories.insert_or_assign("$D1", "/var/log");
    dict.flags.insert_or_assign("$C1", "-O2 -g");
    dict.flags.insert_or_assign("$C4000000000", "past the number's range");
    return dict;
}

TEST(PlaceholderIndex, AnswersAsTheDictionaryForEveryName) {
    const Dictionary dict = mixed_dictionary();
    const PlaceholderIndex index(dict);
    const std::vector<std::string> names = {
        "$M1",          "$M40", "$M41",        "$M0",        "$M00", "$M007", "$M7",  "$M123456789",
        "$M1234567890", "$M5x", "$M5",         "$M\xD9\xA3", "$PK3", "$PK1",  "$PK2", "$PK",
        "$P1",          "$P2",  "$P3",         "$P",         "$D1",  "$D2",   "$C1",  "$C4000000000",
        "$X1",          "$M",   "M1",          "",           "$",    "$$M1",  "$M1 ", " $M1",
        "$M-1",         "$M+1", "$M1\xC3\xA9", "$m1",        "$D01"};
    // Asked twice: the second answer comes from what the first looked up.
    for (int round = 0; round < 2; ++round) {
        for (const std::string& name : names) {
            EXPECT_EQ(index.whole_placeholder_value(name), whole_placeholder_value(dict, name)) << name;
        }
    }
}

TEST(PlaceholderIndex, FindsEveryKeyOfEveryMapThatNamesItsOwnFamily) {
    const Dictionary dict = mixed_dictionary();
    const PlaceholderIndex index(dict);
    std::size_t found = 0;
    for (const StringMap* map : {&dict.paths, &dict.packages, &dict.directories, &dict.macros, &dict.flags}) {
        for (const auto& [key, value] : *map) {
            const std::string* expected = whole_placeholder_value(dict, key);
            EXPECT_EQ(index.whole_placeholder_value(key), expected) << key;
            if (expected) ++found;
        }
    }
    // Names kept in another family's map are not found by either.
    EXPECT_GT(found, 45u);
}

// Lookups fill the index as they go: threads looking up the same names at
// once, each in its own order, all get the dictionary's answers.
TEST(PlaceholderIndex, ConcurrentLookupsAnswerAsTheDictionary) {
    const Dictionary dict = mixed_dictionary();
    const PlaceholderIndex index(dict);
    std::vector<std::string> names;
    for (int n = 0; n <= 120; ++n) {
        for (const char* family : {"$M", "$P", "$PK", "$D", "$C"}) names.push_back(family + std::to_string(n));
    }
    std::vector<int> mismatches(4, 0);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < mismatches.size(); ++t) {
        threads.emplace_back([&, t] {
            for (std::size_t i = 0; i < names.size(); ++i) {
                const std::string& name = names[(i * (2 * t + 1)) % names.size()];
                if (index.whole_placeholder_value(name) != whole_placeholder_value(dict, name)) ++mismatches[t];
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (const int count : mismatches) EXPECT_EQ(count, 0);
}

}  // namespace
}  // namespace zantibrel
