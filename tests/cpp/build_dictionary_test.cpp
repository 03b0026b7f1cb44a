/*
 * Checks what build_dictionary makes of the texts interned before it: which shared directories
 * become $D entries, how paths are written with them, and how other kinds are copied over. The
 * folding cases run through fold, which interns the paths, builds the dictionary and uses the
 * placeholders from intern_path to look up the written form of each path. The remaining tests call
 * the manager directly to check numbering, repeated builds and a path with a very large number of
 * slashes.
 */
#include <gtest/gtest.h>

#include <map>

#include "core/dictionary_manager/dictionary_manager.hpp"

namespace zantibrel {
namespace {

// `count` files named f0.c, f1.c, ... in `directory`.
std::vector<std::string> files_in(const std::string& directory, int count) {
    // Numbering starts at 0, so a count of 11 ends at f10.c.
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(directory + "/f" + std::to_string(i) + ".c");
    return out;
}

std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> lists) {
    std::vector<std::string> out;
    for (const auto& list : lists) out.insert(out.end(), list.begin(), list.end());
    return out;
}

// Compares by content in key order, whatever order StringMap iterates in.
std::map<std::string, std::string> as_map(const StringMap& map) {
    return std::map<std::string, std::string>(map.begin(), map.end());
}

struct Folded {
    Dictionary dict;
    // Path text -> what the dictionary writes for it.
    std::map<std::string, std::string> written;
};

Folded fold(const std::vector<std::string>& paths) {
    DictionaryManager manager;
    std::map<std::string, std::string> placeholder_of;
    // The placeholders are kept until after the build, since they are the keys under which
    // dict.paths holds the written forms.
    for (const auto& path : paths) placeholder_of[path] = manager.intern_path(path);
    Folded out{manager.build_dictionary(), {}};
    for (const auto& [path, placeholder] : placeholder_of) out.written[path] = *out.dict.paths.find(placeholder);
    return out;
}

TEST(BuildDictionary, FoldsSharedDirectories) {
    struct Case {
        std::string name;
        std::vector<std::string> paths;
        std::map<std::string, std::string> directories;
        std::map<std::string, std::string> written;  // a sample of paths and their written form
    };
    // A directory is folded here when at least two of its subdirectories are busy: 11 files make
    // one busy, 3 do not. Files lying directly in it do not help, as the 40 in lib show. The
    // lengths in the two case names fit the directory without its leading slash: "home/user/abcde"
    // has 15 characters. Numbers follow whole components, so library-sources precedes
    // library-sources-x, although "-" sorts before "/" in a plain comparison of full paths. With
    // nested directories the deepest one is used for a path, and its own entry is written through
    // its parent's, as in "$D1/component-alpha-one".
    const Case cases[] = {
        {"no absolute paths",
         files_in("relative/dir/name", 30),
         {},
         {{"relative/dir/name/f3.c", "relative/dir/name/f3.c"}}},
        {"two busy subdirectories",
         joined({files_in("/home/user/project/src/a", 11), files_in("/home/user/project/src/b", 11)}),
         {{"$D1", "/home/user/project/src"}},
         {{"/home/user/project/src/a/f0.c", "$D1/a/f0.c"}, {"/home/user/project/src/b/f10.c", "$D1/b/f10.c"}}},
        {"many files directly, one busy subdirectory",
         joined({files_in("/home/user/project/lib", 40), files_in("/home/user/project/lib/sub", 11)}),
         {},
         {{"/home/user/project/lib/f1.c", "/home/user/project/lib/f1.c"}}},
        {"15 bytes is too short",
         joined({files_in("/home/user/abcde/x", 11), files_in("/home/user/abcde/y", 11)}),
         {},
         {{"/home/user/abcde/x/f0.c", "/home/user/abcde/x/f0.c"}}},
        {"16 bytes is enough",
         joined({files_in("/home/user/abcdef/x", 11), files_in("/home/user/abcdef/y", 11)}),
         {{"$D1", "/home/user/abcdef"}},
         {{"/home/user/abcdef/x/f0.c", "$D1/x/f0.c"}}},
        {"a directory is no prefix of its longer sibling",
         joined({files_in("/p/library-sources/a", 11),
                 files_in("/p/library-sources/b", 11),
                 files_in("/p/library-sources2/a", 11),
                 files_in("/p/library-sources2/b", 11),
                 {"/p/library-sources"}}),
         {{"$D1", "/p/library-sources"}, {"$D2", "/p/library-sources2"}},
         {{"/p/library-sources2/a/f0.c", "$D2/a/f0.c"},
          {"/p/library-sources/b/f0.c", "$D1/b/f0.c"},
          {"/p/library-sources", "$D1"}}},
        {"siblings are numbered by component, quiet ones between them take no number",
         joined({files_in("/p/library-sources-x/a", 11), files_in("/p/library-sources-x/b", 11),
                 files_in("/p/library-sources-quiet/a", 3), files_in("/p/library-sources/a", 11),
                 files_in("/p/library-sources/b", 11)}),
         {{"$D1", "/p/library-sources"}, {"$D2", "/p/library-sources-x"}},
         {{"/p/library-sources-x/a/f0.c", "$D2/a/f0.c"},
          {"/p/library-sources-quiet/a/f1.c", "/p/library-sources-quiet/a/f1.c"},
          {"/p/library-sources/b/f3.c", "$D1/b/f3.c"}}},
        {"nested directories",
         joined({files_in("/home/user/project/src/component-alpha-one/x", 11),
                 files_in("/home/user/project/src/component-alpha-one/y", 11),
                 files_in("/home/user/project/src/b", 11)}),
         {{"$D1", "/home/user/project/src"}, {"$D2", "$D1/component-alpha-one"}},
         {{"/home/user/project/src/component-alpha-one/y/f2.c", "$D2/y/f2.c"},
          {"/home/user/project/src/b/f2.c", "$D1/b/f2.c"}}},
        {"drive letters take no part",
         joined({files_in("C:/home/user/project/src/a", 11), files_in("C:/home/user/project/src/b", 11)}),
         {},
         {{"C:/home/user/project/src/a/f0.c", "C:/home/user/project/src/a/f0.c"}}},
    };
    for (const auto& c : cases) {
        const Folded folded = fold(c.paths);
        EXPECT_EQ(as_map(folded.dict.directories), c.directories) << c.name;
        for (const auto& [path, written] : c.written)
            EXPECT_EQ(folded.written.at(path), written) << c.name << ": " << path;
        // No case repeats a path, so equal sizes mean that folding neither dropped nor merged one.
        EXPECT_EQ(folded.dict.paths.size(), c.paths.size()) << c.name;
    }
}

TEST(BuildDictionary, CopiesOtherKindsInIdOrderAndRepeats) {
    DictionaryManager manager;
    // package-b is interned first and sorts last, so $PK1 and $PK2 must come from the order of
    // interning and not from the text.
    manager.intern_package("package-b");
    manager.intern_package("package-a");
    manager.intern_macro("-DFIRST_MACRO=1");
    manager.intern_commands({"gcc -c first.c"});
    const Dictionary dict = manager.build_dictionary();
    std::vector<std::string> package_keys;
    for (const auto& entry : dict.packages) package_keys.push_back(entry.first);
    EXPECT_EQ(package_keys, (std::vector<std::string>{"$PK1", "$PK2"}));
    EXPECT_EQ(*dict.macros.find("$M1"), "-DFIRST_MACRO=1");
    EXPECT_EQ(*dict.flags.find("$C1"), "gcc -c first.c");
    EXPECT_TRUE(dict.files.empty() && dict.custom.empty() && dict.aliases.empty());
    // A second build gives an equal dictionary, so building must not use up or renumber what the
    // manager holds.
    EXPECT_EQ(manager.build_dictionary(), dict);
}

TEST(BuildDictionary, DeepPathsCostNoRecursion) {
    DictionaryManager manager;
    // This makes 400001 slashes in a row. Code that called itself once per directory level could
    // run out of stack here. With no other path to share a directory, the text must come back
    // unchanged.
    const std::string deep = "/" + std::string(400000, '/') + "x";
    manager.intern_path(deep);
    const Dictionary dict = manager.build_dictionary();
    EXPECT_EQ(*dict.paths.find("$P1"), deep);
}

}  // namespace
}  // namespace zantibrel
