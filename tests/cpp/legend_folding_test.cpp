#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/path_optimizer/legend_folding.hpp"

namespace zantibrel {
namespace {

std::vector<std::string> written(const std::vector<LegendEntry>& legend) {
    std::vector<std::string> entries;
    for (const LegendEntry& entry : legend) entries.push_back(entry.placeholder + "=" + entry.value);
    return entries;
}

// An entry goes only where the text does not use it and one other value
// refers to it; the first that can goes first, and each fold may let an
// earlier entry go too.
TEST(LegendFolding, EachUnusedEntryReferredToOnceIsWrittenIntoItsReferrer) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<LegendEntry> legend;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"a chain folds into its last link",
         "$P3/x\n",
         {{"$P1", "a"}, {"$P2", "$P1/b"}, {"$P3", "$P2/c"}},
         {"$P3=a/b/c"}},
        {"two referrers keep an entry",
         "$P2/x $P3/y\n",
         {{"$P1", "a"}, {"$P2", "$P1/b"}, {"$P3", "$P1/c"}},
         {"$P1=a", "$P2=$P1/b", "$P3=$P1/c"}},
        // $P1 has two referrers until $P2 is folded into $P4.
        {"a fold lets an earlier entry go",
         "$P4/x\n",
         {{"$P1", "a"}, {"$P2", "$P1/b"}, {"$P4", "$P2/$P1"}},
         {"$P4=a/b/a"}},
        {"a fold leaves a later entry one referrer",
         "$P2/x\n",
         {{"$P1", "$P3/a"}, {"$P2", "$P1/$P3/b"}, {"$P3", "/d"}},
         {"$P2=/d/a//d/b"}},
        {"entries the text uses stay", "$P1 $P2\n", {{"$P1", "a"}, {"$P2", "$P1/b"}}, {"$P1=a", "$P2=$P1/b"}},
        {"a placeholder the legend lacks is carried along",
         "$P2\n",
         {{"$P1", "$P9/a"}, {"$P2", "$P1/b"}},
         {"$P2=$P9/a/b"}},
        {"a placeholder inside a word of the text is no use",
         "x$P1y $P2\n",
         {{"$P1", "a"}, {"$P2", "$P1/b"}},
         {"$P2=a/b"}},
        {"an unused entry no value refers to stays", "$P2\n", {{"$P1", "a"}, {"$P2", "b"}}, {"$P1=a", "$P2=b"}},
    };
    for (const Case& c : cases) {
        std::vector<LegendEntry> legend = c.legend;
        fold_unused_legend_entries(legend, c.text);
        EXPECT_EQ(written(legend), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace zantibrel
