#include "core/dictionary_manager/input_placeholders.hpp"

#include <gtest/gtest.h>

#include <string>

#include "base/utils/thread_stop_check.hpp"
#include "core/dictionary_manager/dictionary_manager.hpp"
#include "counting_stop.hpp"

namespace zantibrel {
namespace {

TEST(InputPlaceholders, CollectsWholePlaceholderLikeWordsPerPrefix) {
    const struct {
        std::string text;
        std::string prefix;
        std::uint64_t id;
        bool occurs;
    } cases[] = {
        {"cost $M1 here", "$M", 1, true},
        {"cost $M1 here", "$M", 2, false},
        {"cost $M1 here", "$P", 1, false},
        {"$P12/main.c", "$P", 12, true},
        {"$PK7,", "$PK", 7, true},
        {"$PK7,", "$P", 7, false},
        {"$C3\n$D40", "$C", 3, true},
        {"$C3\n$D40", "$D", 40, true},
        // Restores that look for "$M" and digits read "$M1" here.
        {"$M1x", "$M", 1, true},
        {"$M1_", "$M", 1, true},
        {"$M1\xC3\xA9", "$M", 1, true},
        {"$P1abc", "$P", 1, true},
        // Renumbering by number would take these for "$M1" and "$P7".
        {"$M01", "$M", 1, true},
        {"$P007x", "$P", 7, true},
        {"$P007x", "$P", 70, false},
        // Cleaning out escape sequences joins these words.
        {"note $P\x1b[0m1 here", "$P", 1, true},
        {"$M\x1b[1;31m4\x1b[0m5", "$M", 45, true},
        {"$PK\x1b(2", "$PK", 2, false},
        {"$PK\x1bM2", "$PK", 2, true},
        {"a\n$M\x1b[0m\n3", "$M", 3, false},  // a line feed is never cleaned out
        {"$m1 $M", "$M", 1, false},
        {"$X5 $PL $FL", "$P", 5, false},  // prefixes never handed out
        {"$$M2", "$M", 2, true},
        {"$M99999999999999999999999", "$M", 0, false},
        {"end $M5", "$M", 5, true},
    };
    for (const auto& c : cases) {
        InputPlaceholders placeholders;
        placeholders.collect(c.text);
        EXPECT_EQ(placeholders.occurs(c.prefix, c.id), c.occurs) << c.text << " " << c.prefix << c.id;
        // A large text is read in pieces of whole lines on all cores: the
        // text across the first piece's end, opening the next and closing
        // the last is read the same.
        const std::string large = std::string((1 << 20) - 3, 'x') + " " + c.text + "\n" + c.text + "\n" +
                                  std::string(1 << 20, 'y') + "\n" + c.text;
        InputPlaceholders in_pieces;
        in_pieces.collect(large);
        EXPECT_EQ(in_pieces.occurs(c.prefix, c.id), c.occurs) << "large: " << c.text << " " << c.prefix << c.id;
    }
}

TEST(InputPlaceholders, ManagerSkipsIdsTheInputHoldsForEveryPrefix) {
    DictionaryManager manager;
    manager.avoid_placeholders_of("$P1 $P2 $PK1 $M1 $M3 $C1 $D1 $M2x $M05");
    EXPECT_EQ(manager.intern_path("/first/path"), "$P3");
    EXPECT_EQ(manager.intern_package("package-a"), "$PK2");
    EXPECT_EQ(manager.intern_macro("macro value one"), "$M4");
    EXPECT_EQ(manager.intern_macro("macro value two"), "$M6");
    manager.intern_commands({"gcc -c first.c"});
    std::vector<std::string> paths;
    for (int i = 0; i < 11; ++i) paths.push_back(manager.intern_path("/home/user/project/a/f" + std::to_string(i)));
    for (int i = 0; i < 11; ++i) paths.push_back(manager.intern_path("/home/user/project/b/f" + std::to_string(i)));
    const Dictionary dict = manager.build_dictionary();
    EXPECT_EQ(dict.flags.find("$C1"), nullptr);
    EXPECT_EQ(*dict.flags.find("$C2"), "gcc -c first.c");
    EXPECT_EQ(dict.directories.find("$D1"), nullptr);
    ASSERT_NE(dict.directories.find("$D2"), nullptr);
    EXPECT_EQ(*dict.directories.find("$D2"), "/home/user/project");
    EXPECT_EQ(dict.paths.find("$P1"), nullptr);
    EXPECT_EQ(dict.macros.find("$M1"), nullptr);
}

// A line of nothing but placeholders is read before any chunk is: each
// word read and each comparison sorting them is a step of long work, and a
// stop wanted midway ends the reading.
TEST(InputPlaceholders, ReadingALineOfPlaceholdersAsksTheStopCheck) {
    std::string line;
    for (int i = 0; i < 60'000; ++i) line += "$P" + std::to_string(i) + " $M" + std::to_string(i % 7) + " ";
    testing::CountingStop never(0);
    {
        const ScopedStopCheck asked(&never);
        InputPlaceholders placeholders;
        placeholders.collect(line);
        EXPECT_TRUE(placeholders.occurs("$P", 59'999));
    }
    EXPECT_GT(never.questions(), 12);
    testing::CountingStop stop(never.questions() / 2);
    const ScopedStopCheck asked(&stop);
    EXPECT_THROW(InputPlaceholders().collect(line), CallStopped);
}

}  // namespace
}  // namespace zantibrel
