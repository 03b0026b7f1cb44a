#include "core/dictionary_manager/input_placeholders.hpp"

#include <gtest/gtest.h>

#include <string>

#include "core/dictionary_manager/dictionary_manager.hpp"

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
        {"$M1x", "$M", 1, false},        // a longer placeholder of its own
        {"$M1_", "$M", 1, false},
        {"$M1\xC3\xA9", "$M", 1, false},  // "é" is an identifier character
        {"$M01", "$M", 1, false},         // ids are never written with a leading zero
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
    }
}

TEST(InputPlaceholders, ManagerSkipsIdsTheInputHoldsForEveryPrefix) {
    DictionaryManager manager;
    manager.avoid_placeholders_of("$P1 $P2 $PK1 $M1 $M3 $C1 $D1 $M2x");
    EXPECT_EQ(manager.intern_path("/first/path"), "$P3");
    EXPECT_EQ(manager.intern_package("package-a"), "$PK2");
    EXPECT_EQ(manager.intern_macro("macro value one"), "$M2");
    EXPECT_EQ(manager.intern_macro("macro value two"), "$M4");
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

}  // namespace
}  // namespace zantibrel
