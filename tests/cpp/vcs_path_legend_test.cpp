/*
 * Checks how short path tokens such as $P1 in a text are either written out again or explained by
 * a [paths] line. Each test interns its paths first, then passes the dictionary to
 * compact_vcs_paths through a context. Tokens are numbered in the order of interning, so the
 * expected texts depend on that order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "plugins/vcs/plugin/path_legend.hpp"

namespace zantibrel {
namespace {

// In these cases a path used three times is listed and one used twice is written out. A token
// counts only when a slash, a blank or the end follows, so $P12 and $P1x are not $P1, and the
// unknown $P9 stays. The legend goes below an echoed command or else opens the text, and its
// entries follow their numbers, not their first use. A plain depot path is shortened by a listed
// entry on whole components only, which spares srcx.
TEST(VcsPathLegend, RarePathsAreWrittenOutAndFrequentOnesListedOnce) {
    const auto manager = std::make_shared<DictionaryManager>();
    ASSERT_EQ(manager->intern_path("/srv/app/one"), "$P1");
    ASSERT_EQ(manager->intern_path("/srv/app/two/long"), "$P2");
    ASSERT_EQ(manager->intern_path("//depot/main/src"), "$P3");
    const PluginContext context{manager};
    const std::pair<const char*, const char*> cases[] = {
        {"git status\nM $P1/a.c\n", "git status\nM /srv/app/one/a.c\n"},
        {"x $P1/a $P12/b", "x /srv/app/one/a $P12/b"},
        {"$P1x $P1- $P1", "$P1x $P1- /srv/app/one"},
        {"$P9 $P9 $P9", "$P9 $P9 $P9"},
        {"git status\nM $P2/a.c\nM $P2/b.c\nM $P2/c.c\n",
         "git status\n[paths] $P2=/srv/app/two/long\nM $P2/a.c\nM $P2/b.c\nM $P2/c.c\n"},
        {"\r\nM $P2/a.c\nM $P2/b.c\nM $P2/c.c", "[paths] $P2=/srv/app/two/long\nM $P2/a.c\nM $P2/b.c\nM $P2/c.c"},
        {"git status\nM $P2/a.c\nM $P2/b.c\n", "git status\nM /srv/app/two/long/a.c\nM /srv/app/two/long/b.c\n"},
        {"\n$P1 $P1 $P12", "/srv/app/one /srv/app/one $P12"},
        {"$P2 $P1 $P2 $P1 $P2 $P1 $P2", "[paths] $P1=/srv/app/one; $P2=/srv/app/two/long\n$P2 $P1 $P2 $P1 $P2 $P1 $P2"},
        {"p4 opened\n$P3/x.c\n$P3/y.c\n$P3/z.c\n//depot/main/src/a.c\n//depot/main/srcx/a.c\n//depot/main/src\n",
         "p4 opened\n[paths] $P3=//depot/main/src\n$P3/x.c\n$P3/y.c\n$P3/z.c\n$P3/a.c\n//depot/main/srcx/a.c\n$P3\n"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(compact_vcs_paths(text, context), expected) << text;
}

// Both entries match the first depot path, and the longer one must win to give $P2/a.c instead of
// $P1/src/lib/a.c.
TEST(VcsPathLegend, TheLongestListedPathTakesADepotPath) {
    const auto manager = std::make_shared<DictionaryManager>();
    ASSERT_EQ(manager->intern_path("//depot/main"), "$P1");
    ASSERT_EQ(manager->intern_path("//depot/main/src/lib"), "$P2");
    const PluginContext context{manager};
    EXPECT_EQ(compact_vcs_paths("$P1 $P1 $P2 $P2 //depot/main/src/lib/a.c //depot/main/doc/b.md", context),
              "[paths] $P1=//depot/main; $P2=//depot/main/src/lib\n$P1 $P1 $P2 $P2 $P2/a.c $P1/doc/b.md");
}

// An entry may itself contain a token. Folding is plain text replacement: /srv/$P1/deep with $P1
// as /srv/app/one gives /srv//srv/app/one/deep, double slash included.
TEST(VcsPathLegend, AnEntryTheTextNoLongerUsesFoldsIntoTheOnePathUsingIt) {
    const auto manager = std::make_shared<DictionaryManager>();
    ASSERT_EQ(manager->intern_path("/srv/app/one"), "$P1");
    ASSERT_EQ(manager->intern_path("/srv/$P1/deep"), "$P2");
    ASSERT_EQ(manager->intern_path("src/components/a"), "$P3");
    ASSERT_EQ(manager->intern_path("src/components/b"), "$P4");
    ASSERT_EQ(manager->intern_path("/opt/$P1/other"), "$P5");
    const PluginContext context{manager};
    // The rare $P3 and $P4 are written back right after $P1, which then no
    // longer ends on a token boundary anywhere in the text.
    EXPECT_EQ(compact_vcs_paths("$P1$P3 $P1$P4 $P2 $P2 $P2", context),
              "[paths] $P2=/srv//srv/app/one/deep\n$P1src/components/a $P1src/components/b $P2 $P2 $P2");
    // Used inside two listed paths, it stays listed.
    EXPECT_EQ(compact_vcs_paths("$P1$P3 $P1$P4 $P2 $P2 $P2 $P2 $P5 $P5 $P5 $P5", context),
              "[paths] $P1=/srv/app/one; $P2=/srv/$P1/deep; $P5=/opt/$P1/other\n"
              "$P1src/components/a $P1src/components/b $P2 $P2 $P2 $P2 $P5 $P5 $P5 $P5");
}

// Without a dictionary no token can be resolved, so even frequent tokens and depot paths are left
// alone.
TEST(VcsPathLegend, WithoutADictionaryTheTextStays) {
    const PluginContext no_dictionary{nullptr};
    EXPECT_EQ(compact_vcs_paths("$P1 $P1 $P1 //depot/a", no_dictionary), "$P1 $P1 $P1 //depot/a");
}

}  // namespace
}  // namespace zantibrel
