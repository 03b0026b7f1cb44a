/*
 * Checks how annotate output is recognised from its columns alone, for seven version-control
 * tools. Each row gives a tool, a text and the expected answer, and one loop asks the detector
 * about it with no echoed command to help. The negative rows are near misses: logs, status tables
 * and a diff whose lines partly resemble annotate columns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugins/vcs/plugin/annotate_listing.hpp"

namespace zantibrel {
namespace {

struct ListingCase {
    const char* name;
    VcsKind tool;
    std::string text;
    // True where the text must be taken for an annotate listing of `tool`.
    bool listing;
};

// A listing is told by two lines in a row of its tool's annotate columns,
// with no echoed command; one such line, another tool's columns or another
// command's output is none.
TEST(VcsAnnotateListing, IsToldByARunOfItsToolsColumns) {
    // The hg diff row is the closest miss: its context lines " step 1: a" and " step 2: b" are two
    // in a row that fit hg's name, number and colon, yet the answer must be no because they belong
    // to a diff. The bzr row shows the opposite: a second line with blank revision and author
    // columns still counts towards the run.
    const std::vector<ListingCase> cases = {
        {"git blame", VcsKind::Git,
         "1a2b3c4d (Dev Example 2024-01-05 14:03:09 +0100 1) int a;\n"
         "^5e6f7a8 src/x.c (Dev Example 2024-01-06 09:12:44 +0100 2) int b;\n",
         true},
        {"svn blame", VcsKind::Svn, "     2      alice int a;\n    12        bob \n", true},
        {"hg annotate", VcsKind::Hg, "alice 0: int a;\n  bob 3: int b;\n", true},
        {"cvs annotate", VcsKind::Cvs, "1.1          (alice    13-Dec-26): int a;\n1.3 (bob 14-Dec-26): \n", true},
        {"bzr annotate", VcsKind::Bzr, "1   alice@ | int a;\n            | int b;\n", true},
        {"darcs annotate", VcsKind::Darcs, "1:   alice@example.com   #1 | int a; \n2:                           | \n",
         true},
        {"fossil annotate", VcsKind::Fossil, "96579c3583 2024-01-02     1: int a;\n2bd9759f4c 2024-01-05     2: \n",
         true},
        {"one annotated line", VcsKind::Hg, "alice 0: int a;\nadded 1 changesets\n", false},
        {"another tool's columns", VcsKind::Git, "alice 0: int a;\n  bob 3: int b;\n", false},
        {"git blame -s", VcsKind::Git, "1a2b3c4d  9) int a;\n1a2b3c4d 10) int b;\n", true},
        {"git log", VcsKind::Git, "1a2b3c4 Fix the parser (#42)\n5e6f7a8 Add tests (#43)\n", false},
        {"svn status -v", VcsKind::Svn,
         "                 5        2 alice        parser.c\nM                5        5 bob  a.c\n", false},
        {"hg log", VcsKind::Hg, "changeset:   7:12345678901b\nuser:        alice\n", false},
        {"cvs log", VcsKind::Cvs, "revision 1.2\ndate: 2024/01/15 10:30:45;  author: alice;  state: Exp;\n", false},
        {"hg diff of lines in hg's columns", VcsKind::Hg,
         "diff -r 1a2b3c4d5e6f notes.txt\n--- a/notes.txt\n+++ b/notes.txt\n@@ -1,3 +1,3 @@\n step 1: a\n step 2: b\n"
         "-step 3: c\n+step 3: d\n",
         false},
        {"darcs log", VcsKind::Darcs, "1: patch 7afd8f23\n2: patch 0396d09b\n", false},
    };
    for (const ListingCase& c : cases) {
        // The nullopt stands for no echoed command, so the answer has to come from the tool and
        // the text.
        EXPECT_EQ(is_vcs_annotate_listing(c.tool, std::nullopt, c.text), c.listing) << c.name;
    }
}

}  // namespace
}  // namespace zantibrel
