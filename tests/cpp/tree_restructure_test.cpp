/*
 * Checks how restructure_as_tree turns lines that each hold a path into one directory tree,
 * comparing whole outputs. The tests start from listing_options and change single settings, so a
 * difference in the tree can be traced to one option. The first test covers the layouts, the
 * second the inputs that must come back byte for byte, and the third a path so deep that walking
 * it by recursion could exhaust the stack.
 */
#include "core/tree_restructure/tree_restructure.hpp"

#include <gtest/gtest.h>

#include <string>

namespace zantibrel {
namespace {

// The options of the version-control listings.
TreeRestructureOptions listing_options() {
    TreeRestructureOptions options;
    // The group captures the path; the four backslashes in the literal are one backslash to the
    // regex, so both separators belong to a path. A space does not, which is what ends the path in
    // a line such as "src/w.rs  (new)".
    options.pattern = "([a-zA-Z0-9_./\\\\-]+)";
    // Counts lines with a path: three such lines are returned untouched, four become a tree.
    options.min_lines = 4;
    // The paths must share at least their first component; one lib/ path among src/ paths is
    // enough to return the input.
    options.min_common_depth = 1;
    options.collapse = true;
    options.sort = true;
    options.style = TreeStyle::BoxDrawing;
    return options;
}

TEST(TreeRestructure, RendersSharedDirectoriesOnce) {
    struct Case {
        std::string name;
        std::string text;
        TreeRestructureOptions options;
        std::string expected;
    };
    TreeRestructureOptions ascii = listing_options();
    ascii.style = TreeStyle::Ascii;
    TreeRestructureOptions indent = listing_options();
    indent.style = TreeStyle::Indent;
    TreeRestructureOptions no_collapse = listing_options();
    no_collapse.collapse = false;
    TreeRestructureOptions no_sort = listing_options();
    no_sort.sort = false;
    TreeRestructureOptions bad_pattern = listing_options();
    // Does not compile as a regex. The "fallback pattern" row shows that a tree still comes out,
    // with "M" and "x" kept around each leaf.
    bad_pattern.pattern = "([unclosed";
    bad_pattern.style = TreeStyle::Ascii;
    TreeRestructureOptions with_separator = ascii;
    // Demands a separator after the first lower-case run, so "On branch main" holds no path and
    // drops out. The row that uses it has four path lines but three distinct paths and still
    // reaches min_lines, so repeats count; its leaves are sorted by name (w, x, y), not by their
    // status prefix.
    with_separator.pattern = "([a-z]+[/\\\\][a-zA-Z0-9_./\\\\-]+)";
    TreeRestructureOptions anything = listing_options();
    // With both minimums at zero, a text without any path gets as far as rendering and yields an
    // empty tree instead of coming back as it was.
    anything.min_lines = 0;
    anything.min_common_depth = 0;
    // Just enough lines for min_lines. Sorting puts directories before leaves: util comes ahead of
    // main.rs, although "main.rs" is the smaller name.
    const std::string four = "src/core/a.rs\nsrc/core/b.rs\nsrc/util/c.rs\nsrc/main.rs";
    const Case cases[] = {
        {"box drawing", four, listing_options(),
         "\u2514\u2500 src\n"
         "   \u251C\u2500 core\n"
         "   \u2502  \u251C\u2500 a.rs\n"
         "   \u2502  \u2514\u2500 b.rs\n"
         "   \u251C\u2500 util\n"
         "   \u2502  \u2514\u2500 c.rs\n"
         "   \u2514\u2500 main.rs\n"},
        {"ascii", four, ascii,
         "`- src\n   |- core\n   |  |- a.rs\n   |  `- b.rs\n   |- util\n   |  `- c.rs\n   `- main.rs\n"},
        {"indent", four, indent, "  src\n    core\n      a.rs\n      b.rs\n    util\n      c.rs\n    main.rs\n"},
        {"insertion order without sort", "src/main.rs\r\nsrc/util/c.rs\nsrc/core/b.rs\nsrc/core/a.rs\n", no_sort,
         "\u2514\u2500 src\n"
         "   \u251C\u2500 main.rs\n"
         "   \u251C\u2500 util\n"
         "   \u2502  \u2514\u2500 c.rs\n"
         "   \u2514\u2500 core\n"
         "      \u251C\u2500 b.rs\n"
         "      \u2514\u2500 a.rs\n"},
        {"collapsed chain", "a/b/c/f1.txt\na/b/c/f2.txt\na/b/c/f3.txt\na/b/c/f4.txt", ascii,
         "`- a/b/c\n   |- f1.txt\n   |- f2.txt\n   |- f3.txt\n   `- f4.txt\n"},
        {"chain kept without collapse", "a/b/f1\na/b/f2\na/b/f3\na/b/f4", no_collapse,
         "\u2514\u2500 a\n   \u2514\u2500 b\n      \u251C\u2500 f1\n      \u251C\u2500 f2\n"
         "      \u251C\u2500 f3\n      \u2514\u2500 f4\n"},
        // Prefix and suffix trimmed; the later line of a repeated path wins;
        // backslashes separate like slashes; lines without a path drop out.
        {"prefix suffix and repeats",
         "On branch main\nM  src/x.rs  (gone)\nA src\\y.rs\n?? src/x.rs\nM  src/w.rs  (new)\n", with_separator,
         "`- src\n   |- M w.rs (new)\n   |- ?? x.rs\n   `- A y.rs\n"},
        // A directory that also ends a line sorts among the leaves.
        {"directory that is a leaf", "d/sub/f.rs\nd/sub\nd/a.rs\nd/other/g.rs", ascii,
         "`- d\n   |- other\n   |  `- g.rs\n   |- a.rs\n   `- sub\n      `- f.rs\n"},
        {"fallback pattern", "M one/a.rs x\nM one/b.rs x\nM one/c.rs x\nM one/d.rs x", bad_pattern,
         "`- one\n   |- M a.rs x\n   |- M b.rs x\n   |- M c.rs x\n   `- M d.rs x\n"},
        {"no path line, no minimum", "***\n", anything, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(restructure_as_tree(c.text, c.options), c.expected) << c.name;
    }
}

// The "///" row matches the pattern's characters but is not counted, leaving three path lines.
// Returned text keeps its "\r\n", while a rendered tree ends its lines with "\n" alone.
TEST(TreeRestructure, ReturnsTheInputWhenATreeWouldNotPay) {
    struct Case {
        std::string name;
        std::string text;
    };
    const Case cases[] = {
        {"three path lines", "src/core/a.rs\nsrc/core/b.rs\nsrc/main.rs\n"},
        {"separators only do not count", "src/a.rs\nsrc/b.rs\nsrc/c.rs\n///\n"},
        {"no shared first component", "src/a.rs\nsrc/b.rs\nlib/c.rs\nsrc/d.rs"},
        {"empty text", ""},
        {"line endings kept", "src/a.rs\r\nsrc/b.rs\r\nnot shared\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(restructure_as_tree(c.text, listing_options()), c.text) << c.name;
}

TEST(TreeRestructure, DeepPathsRenderWithoutRecursion) {
    std::string deep;
    // Makes 200,000 levels, or 400,000 bytes of path before each file name.
    for (int i = 0; i < 200000; ++i) deep += "d/";
    const std::string text = deep + "a.rs\n" + deep + "b.rs\n" + deep + "c.rs\n" + deep + "e.rs\n";
    // Collapse has to stay on here: it joins the chain into one line, whereas one line per level,
    // each indented three characters more than the last, would add up to about 60 GB.
    TreeRestructureOptions options = listing_options();
    options.style = TreeStyle::Ascii;
    const std::string tree = restructure_as_tree(text, options);
    // The message is cut to 20 bytes because the first line alone is some 400,000 bytes long.
    EXPECT_TRUE(tree.starts_with("`- d/d/d/")) << tree.substr(0, 20);
    // The leaves are indented by a single step, since the collapsed chain counts as one level.
    EXPECT_TRUE(tree.ends_with("\n   |- a.rs\n   |- b.rs\n   |- c.rs\n   `- e.rs\n"));
}

}  // namespace
}  // namespace zantibrel
