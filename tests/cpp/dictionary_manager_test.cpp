/*
 * Checks how a DictionaryManager swaps long texts for numbered placeholders such as $P1, $PK1, $M1
 * and $C1, and how the texts are found again. Tests intern texts and then read them back through
 * the returned tokens, path_for_token, an entry visit or a built Dictionary. Some drive one
 * manager from several threads and join them before reading what was collected. Others empty a
 * manager, by releasing its entries or by taking its sections or entries, and check that numbering
 * restarts. The last test covers tokenize_path, which interns a path's directory and keeps the
 * file name.
 */
#include "core/dictionary_manager/dictionary_manager.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "manager_fills.hpp"

namespace zantibrel {
namespace {

// Selects the intern call in table-driven tests. Commands are left out because the tests intern
// them as a batch and read their ids from the built dictionary.
enum class Kind { Path, Package, Macro };

std::string intern(DictionaryManager& manager, Kind kind, std::string_view text) {
    switch (kind) {
        case Kind::Path:
            return manager.intern_path(text);
        case Kind::Package:
            return manager.intern_package(text);
        case Kind::Macro:
            return manager.intern_macro(text);
    }
    // The switch covers each enumerator, so only a value outside them gets here; the empty string
    // gives that path a return value too.
    return {};
}

// Counts by visiting, so entries of every family that for_each_entry reaches are included, not
// only paths.
std::size_t entry_count(const DictionaryManager& manager) {
    std::size_t count = 0;
    manager.for_each_entry([&count](const DictionaryManager::Entry&) { ++count; });
    return count;
}

TEST(DictionaryManager, InternsTextsFromTheirKindsThreshold) {
    struct Case {
        Kind kind;
        std::string text;
        std::string expected;
    };
    // One manager serves all rows, so their order fixes the ids: "/usr/x.hpp" takes $P1,
    // "$P1/main.cpp" passes unchanged and takes no id, and "/opt/second" therefore gets $P2. A
    // leading "$" exempts neither macros nor packages here: those rows are interned like other
    // text and take $M2 and $PK2.
    const Case cases[] = {
        {Kind::Path, "", ""},
        {Kind::Path, "/usr/x.hh", "/usr/x.hh"},  // 9 bytes
        {Kind::Path, "/usr/x.hpp", "$P1"},       // 10 bytes
        {Kind::Path, "$P1/main.cpp", "$P1/main.cpp"},
        {Kind::Package, "left", "left"},  // 4 bytes
        {Kind::Package, "lodash", "$PK1"},
        {Kind::Macro, "-DNDEBUG", "-DNDEBUG"},
        {Kind::Macro, "-DVERSION=3", "$M1"},
        {Kind::Macro, "$already-a-placeholder", "$M2"},
        {Kind::Package, "$PK1x", "$PK2"},
        {Kind::Path, "/opt/second", "$P2"},
    };
    DictionaryManager manager;
    for (const auto& c : cases) EXPECT_EQ(intern(manager, c.kind, c.text), c.expected) << c.text;
}

TEST(DictionaryManager, SameTextSameTokenAndKindsApart) {
    DictionaryManager manager;
    const std::string text = "/home/user/include";
    const auto path = manager.intern_path(text);
    EXPECT_EQ(manager.intern_path(text), path);
    // The same text under another kind is a separate entry with its own count, so it gets $M1 and
    // leaves the path's $P1 as it was.
    const auto macro = manager.intern_macro(text);
    EXPECT_EQ(manager.intern_macro(text), macro);
    EXPECT_EQ(path, "$P1");
    EXPECT_EQ(macro, "$M1");
    const Dictionary dict = manager.build_dictionary();
    EXPECT_EQ(*dict.paths.find("$P1"), text);
    EXPECT_EQ(*dict.macros.find("$M1"), text);
}

TEST(DictionaryManager, CommandsTakeOneIdEachAndSkipShortOrKnown) {
    DictionaryManager manager;
    // The repeat of the first command shares $C1, and "gcc -c b", 8 bytes long, is skipped without
    // using up a number. The last command is therefore $C2, not $C3 or $C4.
    manager.intern_commands({"gcc -c a.c -o", "gcc -c a.c -o", "gcc -c b", "gcc -c b.c -o"});
    const Dictionary dict = manager.build_dictionary();
    // ASSERT rather than EXPECT: with the wrong number of entries the test stops before the
    // lookups below are dereferenced.
    ASSERT_EQ(dict.flags.size(), 2u);
    EXPECT_EQ(*dict.flags.find("$C1"), "gcc -c a.c -o");
    EXPECT_EQ(*dict.flags.find("$C2"), "gcc -c b.c -o");
}

TEST(DictionaryManager, TwoThreadsGetDistinctIds) {
    DictionaryManager manager;
    std::vector<std::string> tokens[2];
    // Each thread appends only to its own tokens[t], so the vectors need no lock and the manager
    // is the one object both threads change.
    auto work = [&](int t) {
        for (int i = 0; i < 150; ++i)
            tokens[t].push_back(manager.intern_path("/thread" + std::to_string(t) + "/file" + std::to_string(i)));
    };
    std::thread a(work, 0), b(work, 1);
    a.join();
    b.join();
    std::set<std::string> distinct(tokens[0].begin(), tokens[0].end());
    distinct.insert(tokens[1].begin(), tokens[1].end());
    // Two ids that collided would shrink the set below 2 * 150 = 300, while an entry lost in
    // storage would show in the dictionary's size on the next line.
    EXPECT_EQ(distinct.size(), 300u);
    EXPECT_EQ(manager.build_dictionary().paths.size(), 300u);
}

TEST(DictionaryManager, ThreadsRacingOnOneTextShareOnePlaceholder) {
    DictionaryManager manager;
    std::vector<std::string> seen[4];
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop goes on changing it while the threads run; the
        // rest is captured by reference and outlives them, as they are joined below.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i)
                seen[t].push_back(manager.intern_macro("shared macro text " + std::to_string(i)));
        });
    }
    for (auto& thread : threads) thread.join();
    // All threads intern the same 200 texts in the same order, so whichever came first with a
    // text, the lists must match position by position. The dictionary then holds 200 entries, not
    // 800.
    for (int t = 1; t < 4; ++t) EXPECT_EQ(seen[t], seen[0]);
    EXPECT_EQ(manager.build_dictionary().macros.size(), 200u);
}

TEST(DictionaryManager, EachManagerNumbersFromOne) {
    for (int round = 0; round < 12; ++round) {
        // Managers made and dropped one after another often share an address.
        DictionaryManager manager;
        // Nothing may carry over between rounds: a counter that outlived its manager would give
        // $P3 here in the second round.
        EXPECT_EQ(manager.intern_path("/first/path"), "$P1");
        EXPECT_EQ(manager.intern_path("/second/path"), "$P2");
    }
    // Two managers alive at once are used in turn by one thread, so numbering kept per thread
    // instead of per manager would give the second one $M2 for its first text.
    DictionaryManager first;
    DictionaryManager second;
    EXPECT_EQ(first.intern_macro("macro value one"), "$M1");
    EXPECT_EQ(second.intern_macro("macro value one"), "$M1");
    EXPECT_EQ(first.intern_macro("macro value two"), "$M2");
    EXPECT_EQ(second.intern_macro("macro value two"), "$M2");
}

// A manager whose entries went holds none, and one interned afterwards is
// numbered afresh, still apart from the input's own words.
TEST(DictionaryManager, ReleasedEntriesAreGoneAndTheInputsWordsStillAvoided) {
    DictionaryManager manager;
    // Must come before the first intern: $P1 and $M1 already occur in the input, so handing them
    // out would make them ambiguous. Paths and macros both start at 2 below.
    manager.avoid_placeholders_of("the input names $P1 and $M1");
    // Neither the input's words nor a text too short to intern take an id.
    EXPECT_EQ(manager.intern_macro("short"), "short");
    EXPECT_TRUE(manager.has_given_no_id());
    EXPECT_EQ(manager.intern_path("/usr/lib/first/a.so"), "$P2");
    EXPECT_EQ(manager.intern_path("/usr/lib/second/a.so"), "$P3");
    EXPECT_EQ(manager.intern_macro("a repeated macro value"), "$M2");
    EXPECT_FALSE(manager.has_given_no_id());
    // Releasing drops the entries and restarts the count but keeps the words to avoid. The next
    // path is $P2 again, neither $P4, which would follow on, nor $P1, which the input names.
    manager.release_entries();
    EXPECT_EQ(entry_count(manager), 0u);
    EXPECT_TRUE(manager.has_given_no_id());
    EXPECT_EQ(manager.build_dictionary(), Dictionary{});
    // $P2 stood for a path before the release; now it resolves to nothing until the next path
    // takes it.
    EXPECT_EQ(manager.path_for_token("$P2"), std::nullopt);
    EXPECT_EQ(manager.intern_path("/usr/lib/third/a.so"), "$P2");
    EXPECT_EQ(manager.intern_macro("another macro value"), "$M2");
}

// A manager whose call reads it no more gives the sections it would have
// built, directories folded alike, and keeps nothing after.
TEST(DictionaryManager, TakenSectionsAreTheBuiltOnesAndLeaveTheManagerEmpty) {
    // Both managers get the same calls in the same order, so any difference between the results
    // comes from how the sections are read out, not from the contents.
    const auto filled = [](DictionaryManager& manager) {
        // Avoiding $P3 leaves a gap in the path ids, so the comparison also covers sections whose
        // numbers are not an unbroken run.
        manager.avoid_placeholders_of("the input names $P3 and $D1");
        for (int module = 0; module < 3; ++module) {
            // Twelve files in each of three directories give the folding of directories something
            // to work on.
            for (int file = 0; file < 12; ++file) {
                manager.intern_path("/home/user/project/src/module" + std::to_string(module) + "/file" +
                                    std::to_string(file) + ".py");
            }
        }
        manager.intern_path("relative/dir/of/a/file.c");
        manager.intern_package("com.example.package.name");
        manager.intern_macro("a repeated macro value");
        manager.intern_commands({"gcc -O2 -Wall -c src/main.c -o build/main.o"});
    };
    DictionaryManager built;
    filled(built);
    DictionaryManager taken;
    filled(taken);

    Dictionary expected;
    fill_numbered_sections(expected, built.build_section_entries());
    // Without directories in the expected result, the comparison below would say nothing about
    // folding.
    ASSERT_FALSE(expected.directories.empty());
    Dictionary got;
    fill_numbered_sections(got, taken.take_section_entries());
    EXPECT_EQ(got, expected);
    EXPECT_EQ(entry_count(taken), 0u);
    EXPECT_TRUE(taken.has_given_no_id());
    EXPECT_EQ(taken.build_dictionary(), Dictionary{});
}

// A manager's entries taken once more: every entry is visited once, as
// stored, and each text visited reads whole until the block it lies in is
// said to go, across block ends, texts larger than a block and ids far
// apart; the manager is left with none, still apart from the input's words.
TEST(DictionaryManager, TakenEntriesAreEveryEntryEachReadableUntilItsBlockGoes) {
    using Entry = DictionaryManager::Entry;
    using Key = std::pair<DictionaryManager::EntryFamily, std::uint64_t>;
    for (const testing::ManagerFill& c : testing::manager_fills()) {
        DictionaryManager manager;
        testing::fill_manager(manager, c, [](int, const std::string&, const std::string&) {});
        // Keyed by family and id together, since ids of different families overlap. The texts are
        // stored as strings of the test's own, which stay readable after the manager's blocks are
        // gone.
        std::map<Key, std::string> expected;
        manager.for_each_entry([&](const Entry& entry) { expected[{entry.family, entry.id}] = entry.text; });

        std::map<Key, std::string> taken;
        // Keeps the visited entries themselves, so that their texts are read again when the block
        // goes and not just at the visit.
        std::vector<Entry> since_last_block;
        std::size_t blocks_gone = 0;
        // Runs at each notice that a block is about to go: it rereads every entry visited since
        // the previous notice, then forgets them, because their texts must not be read afterwards.
        const auto still_readable = [&] {
            for (const Entry& entry : since_last_block) {
                const Key key{entry.family, entry.id};
                EXPECT_EQ(entry.text, expected[key]) << c.name;
            }
            since_last_block.clear();
            ++blocks_gone;
        };
        std::move(manager).take_each_entry(
            [&](const Entry& entry) {
                // try_emplace reports false when the key is already there, so a second visit to an
                // entry fails here even if its text is the same.
                EXPECT_TRUE(taken.try_emplace({entry.family, entry.id}, entry.text).second)
                    << c.name << ": visited twice";
                since_last_block.push_back(entry);
            },
            still_readable);
        EXPECT_EQ(taken, expected) << c.name;
        // An entry still pending here was visited without any later notice for its block.
        EXPECT_TRUE(since_last_block.empty()) << c.name << ": a block went unsaid";
        // Notices come exactly when there were entries: a fill that leaves the manager empty must
        // cause none.
        EXPECT_EQ(blocks_gone > 0, !expected.empty()) << c.name;
        EXPECT_EQ(entry_count(manager), 0u) << c.name;
        EXPECT_TRUE(manager.has_given_no_id()) << c.name;
        EXPECT_EQ(manager.build_dictionary(), Dictionary{}) << c.name;
        EXPECT_EQ(manager.intern_path("/usr/lib/after/a.so"), "$P1") << c.name;
        // The avoided ids still lie between the two paths: with skipped_ids of 0 this is $P2, with
        // 5 it would be $P7.
        EXPECT_EQ(manager.intern_path("/usr/lib/after/b.so"), "$P" + std::to_string(c.skipped_ids + 2)) << c.name;
    }
}

// One thread's ids of a kind run 1, 2, 3, ...: each placeholder is its
// kind's prefix and its id in decimal, however many digits it has.
TEST(DictionaryManager, PlaceholdersWriteTheirIdsInDecimal) {
    const std::vector<std::pair<Kind, std::string>> kinds = {
        {Kind::Path, "$P"}, {Kind::Package, "$PK"}, {Kind::Macro, "$M"}};
    for (const auto& [kind, prefix] : kinds) {
        DictionaryManager manager;
        // Running to 1234 crosses each change of length from one to four digits: 9 to 10, 99 to
        // 100 and 999 to 1000.
        for (std::uint64_t id = 1; id <= 1234; ++id) {
            // The fixed start makes even the shortest text 12 bytes, long enough to be interned
            // under every kind, and the number keeps each text new, so each one takes the next id.
            const std::string text = "/some/text/" + std::to_string(id);
            ASSERT_EQ(intern(manager, kind, text), prefix + std::to_string(id)) << text;
        }
    }
}

TEST(DictionaryManager, PathForTokenMatchesWholeTokensOnly) {
    DictionaryManager manager;
    manager.intern_path("/usr/local/include");
    EXPECT_EQ(manager.path_for_token("$P1"), "/usr/local/include");
    EXPECT_EQ(manager.path_for_token("$P1/x"), std::nullopt);
    EXPECT_EQ(manager.path_for_token("$P2"), std::nullopt);
    // Near misses of $P1: a leading zero, no digits, a sign, another kind's prefix, a missing "$",
    // a trailing blank, the largest 64-bit number and one too large for 64 bits, which must not
    // wrap round to a known id.
    for (const char* other :
         {"$P01", "$P", "$P+1", "$PK1", "$M1", "P1", "$P1 ", "$P18446744073709551615", "$P99999999999999999999"}) {
        EXPECT_EQ(manager.path_for_token(other), std::nullopt) << other;
    }
}

// Readers look placeholders up while writers add thousands of paths, whose
// ids run across many storage segments.
TEST(DictionaryManager, LookupsRaceWithNewPathsConcurrently) {
    DictionaryManager manager;
    std::vector<std::vector<std::string>> tokens(4);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 3000; ++i) {
                const std::string path = "/worker" + std::to_string(t) + "/file" + std::to_string(i);
                tokens[t].push_back(manager.intern_path(path));
                // The token must resolve as soon as intern_path returns it, even while other
                // threads are adding paths of their own.
                EXPECT_EQ(manager.path_for_token(tokens[t].back()), path);
                // Ids start at 1, so $P0 must stay unknown however many paths have been added.
                EXPECT_EQ(manager.path_for_token("$P0"), std::nullopt);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    const Dictionary dict = manager.build_dictionary();
    ASSERT_EQ(dict.paths.size(), 12000u);
    for (int t = 0; t < 4; ++t) {
        EXPECT_EQ(*dict.paths.find(tokens[t][2999]), "/worker" + std::to_string(t) + "/file2999");
    }
}

TEST(TokenizePath, ReplacesTheDirectoryPart) {
    struct Case {
        std::string path;
        std::string expected;
    };
    // The rows share one manager, so their order fixes the ids. "/home/user/src/" gets $P4 of its
    // own instead of reusing $P1, because a path ending in a separator is interned whole. The two
    // "sub" rows share $P5, as the directory is the same and the separator before the file name
    // stays outside the placeholder.
    const Case cases[] = {
        {"$P9/x.c", "$P9/x.c"},
        {"/usr/x.h", "/usr/x.h"},  // directory under 10 bytes
        {"/home/user/src/main.c", "$P1/main.c"},
        {"/home/user/src/util.c", "$P1/util.c"},  // same directory, same placeholder
        {"short.txt", "short.txt"},               // no separator, under 10 bytes
        {"longer-name.txt", "$P2"},               // no separator, whole path
        {"/x.txt", "/x.txt"},                     // only separator first, short
        {"/a-long-file.txt", "$P3"},              // only separator first, long
        {"/home/", "/home/"},                     // trailing separator, short
        {"/home/user/src/", "$P4"},               // trailing separator, long
        {"C:\\work\\proj/sub\\x.c", "$P5\\x.c"},  // the later separator wins
        {"C:\\work\\proj/sub/y.c", "$P5/y.c"},
        {"", ""},
    };
    DictionaryManager manager;
    for (const auto& c : cases) EXPECT_EQ(tokenize_path(manager, c.path), c.expected) << c.path;
}

}  // namespace
}  // namespace zantibrel
