/*
 * Checks the code that shortens a text by listing shared directories once, from its helpers up to
 * its two entry points. Token search, line parsing and directory splitting are tested on their own
 * first. Then optimize_path_legend reads the "paths: " line in a text, puts the full paths back
 * and groups them under directory placeholders, while optimize_paths takes its entries from a
 * DictionaryManager instead. Both number the directory placeholders anew, so a $P1 in a result
 * need not mean what $P1 meant in the input.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/path_optimizer/legend_order.hpp"
#include "core/path_optimizer/path_legend.hpp"
#include "core/path_optimizer/path_legend_rewrite.hpp"
#include "core/path_optimizer/path_line.hpp"
#include "core/path_optimizer/path_optimizer_config.hpp"
#include "core/path_optimizer/placeholder_scan.hpp"
#include "core/path_optimizer/token_boundary.hpp"
#include "base/utils/line_rules.hpp"

namespace zantibrel {
namespace {

TEST(TokenBoundary, FindsWholePlaceholdersOnly) {
    struct Case {
        std::string text;
        std::string needle;
        bool found;
    };
    // The byte after a match decides: a letter, digit, '-' or '_' there makes it part of a longer
    // token. In "aaa." the match at 0 is followed by 'a' and rejected, and the search goes on at
    // 2, past the match at 1 that '.' would have ended.
    const Case cases[] = {
        {"$P12 x", "$P1", false},     {"$P1 x", "$P1", true},  {"$P1", "$P1", true},
        {"$P1-a", "$P1", false},      {"$P1_a", "$P1", false}, {"$P1.c", "$P1", true},
        {"$P1/x", "$P1", true},       {"x$P1", "$P1", true},  // the byte before is not tested
        {"$P1\xC3\xA9", "$P1", true},                         // a multi-byte character ends a token
        {"$P12 $P1", "$P1", true},    {"aaa.", "aa", false},  // the overlapping occurrence is never tried
        {"nothing", "$P1", false},    {"anything", "", false},
    };
    for (const Case& c : cases) EXPECT_EQ(contains_at_token_boundary(c.text, c.needle), c.found) << c.text;
}

TEST(TokenBoundary, ReplacesWholePlaceholdersOnly) {
    struct Case {
        std::string text;
        std::string needle;
        std::string replacement;
        std::string expected;
    };
    // Uses the same boundary rule as the search above: in "$P1-x/$P1" the first token runs on with
    // '-' and stays, while the second ends the text and is replaced. An empty needle leaves the
    // text as it is.
    const Case cases[] = {
        {"$P1 $P12 $P1", "$P1", "src", "src $P12 src"},
        {"no needle here", "$P1", "src", "no needle here"},
        {"$P1\xC3\xA9", "$P1", "src", "src\xC3\xA9"},
        {"$P1 $P1", "$P1", "$P1/$P1", "$P1/$P1 $P1/$P1"},  // replacements are not searched again
        {"$P1-x/$P1", "$P1", "d", "$P1-x/d"},
        {"keep", "", "x", "keep"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(replace_at_token_boundary(c.text, c.needle, c.replacement), c.expected) << c.text;
    }
}

TEST(PathOptimizerConfig, ProcessWideOptionsHoldTheDefaults) {
    const PathOptimizerConfig config = PathOptimizerConfig::current();
    EXPECT_EQ(config, PathOptimizerConfig{});
    // The comparison above holds whatever the defaults are, since both sides would move together.
    // These numbers pin them, and the legend tables below depend on them.
    EXPECT_EQ(config.min_group_paths, 2u);
    EXPECT_EQ(config.min_occurrences, 2u);
    EXPECT_EQ(config.nested_token_extra_cost, 1u);
    EXPECT_TRUE(config.enabled);
    EXPECT_TRUE(config.nested_groups);
}

TEST(PathLine, ParsesStatusPathAndAnnotation) {
    struct Case {
        std::string line;
        // nullopt means the line is not a path line.
        std::optional<PathLine> expected;
    };
    const Case cases[] = {
        {"?? notes/todo.txt", PathLine{"?? ", "notes/todo.txt", ""}},
        {"M  src/a.c", PathLine{"M ", "src/a.c", ""}},
        {" M src/b.c", PathLine{" M ", "src/b.c", ""}},
        {"MM src/c.c", PathLine{"MM ", "src/c.c", ""}},
        {"A  src/new.c (new file)", PathLine{"A ", "src/new.c", " (new file)"}},
        {"M  a (1) (2)", PathLine{"M ", "a (1)", " (2)"}},
        {"M  x (y", PathLine{"M ", "x (y", ""}},
        {"M  (only)", PathLine{"M ", "(only)", ""}},
        {"I am in src/x", PathLine{"I ", "am in src/x", ""}},
        // Indentation and a tool's tag are no status: the line keeps them.
        {"    [javac] /home/dev/shop/src/web/Checkout.java:3: error: cannot find symbol", std::nullopt},
        {"  src/a.c", PathLine{"  ", "src/a.c", ""}},
        {"[javac] src/a.c", std::nullopt},
        {"x  src/a.c", std::nullopt},
        {"M ", std::nullopt},
        {"M    ", std::nullopt},
        {"commit abc123", std::nullopt},
        {"Author: someone", std::nullopt},
        {"diff --git a/x b/x", std::nullopt},
        {"paths: $P1=src", std::nullopt},
        {"Date/x", PathLine{"", "Date/x", ""}},
        {"Date:/x", std::nullopt},
        {"./build/out.o", PathLine{"", "./build/out.o", ""}},
        {"..\\lib\\x.dll", PathLine{"", "..\\lib\\x.dll", ""}},
        {"src/a\tb.c", PathLine{"", "src/a\tb.c", ""}},  // only the blank byte rules a bare path out
        {"src/a b.c", std::nullopt},
        {"hello", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_path_line(c.line), c.expected) << c.line;
}

TEST(PathLine, ListsDirectoriesAbovePaths) {
    using Dirs = std::vector<std::string_view>;
    struct Case {
        std::string path;
        Dirs expected;
    };
    // Shortest directory first, without the file name and without an empty entry for a leading
    // separator. A rename written with " -> " yields no directories, although both of its sides
    // have one.
    const Case cases[] = {
        {"src/core/a.c", {"src", "src/core"}},
        {"/usr/include/stdio.h", {"/usr", "/usr/include"}},
        {"a.c", {}},
        {"a/b", {"a"}},
        {"a/b/", {"a"}},
        {"//a/b", {"//a"}},
        {"old/x -> new/y", {}},
        {"a//b/c", {"a", "a/"}},
        {"///", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(split_path_components(c.path), c.expected) << c.path;

    struct Under {
        std::string directory;
        std::string path;
        bool under;
    };
    // A separator must follow the directory directly. A plain prefix test would put "srcx/a.c"
    // under "src"; a directory is also not under itself.
    const Under unders[] = {
        {"src", "src/a.c", true},
        {"src", "srcx/a.c", false},
        {"src", "src", false},
        {"src/", "src//a", true},
    };
    for (const Under& u : unders) EXPECT_EQ(is_under_directory(u.directory, u.path), u.under) << u.path;
}

TEST(PathLegend, PlaceholderNumbersAndScan) {
    constexpr std::uint64_t kLast = std::numeric_limits<std::uint64_t>::max();
    struct Number {
        std::string placeholder;
        std::uint64_t number;
    };
    // Whatever can't be read as a number gives the largest value. That includes the last row,
    // which is 2^64 and thus one too big for the type: it must not wrap to 0. Different spellings
    // may share a number, as "$P007" and "$P+7" do.
    const Number numbers[] = {
        {"$P12", 12},
        {"$P+7", 7},
        {"$P007", 7},
        {"$P", kLast},
        {"$Px", kLast},
        {"P1", kLast},
        {"$P18446744073709551616", kLast},
    };
    for (const Number& n : numbers) EXPECT_EQ(placeholder_number(n.placeholder), n.number) << n.placeholder;

    // Hits come in text order and repeats are kept. "$P12abc", "$P3-x" and "$P4_y" run on into
    // longer tokens, and "$PK3" and "$P" have no digit after the 'P'.
    const std::vector<std::string_view> found =
        path_placeholders_in("$P12abc $P3-x $P4_y $P1/x $P1.c ($P1) $PK3 $P $P9");
    EXPECT_EQ(found, (std::vector<std::string_view>{"$P1", "$P1", "$P1", "$P9"}));
}

// Twenty paths below `directory`, three of them in a deep sub-directory.
std::string second_pass_text(std::string_view directory) {
    // Called with "src/core" this gives the input paths, with "$P1" the expected lines, so the two
    // texts differ in the directory alone.
    std::string text;
    for (int i = 1; i <= 17; ++i) text += std::string(directory) + "/f" + std::to_string(i) + ".c\n";
    for (const char* name : {"a.c", "b.c", "c.c"}) {
        text += std::string(directory) + "/util/long_directory_name/" + name + "\n";
    }
    return text;
}

TEST(PathLegend, RegroupsPathsUnderDirectoryPlaceholders) {
    PathOptimizerConfig defaults;
    PathOptimizerConfig disabled;
    disabled.enabled = false;
    PathOptimizerConfig demanding;
    // The three paths under src/core are grouped with the default settings but fall short of this
    // threshold, so they come out in full.
    demanding.min_total_savings = 1;
    PathOptimizerConfig flat;
    flat.nested_groups = false;
    PathOptimizerConfig cheap_nesting;
    // Lets a nested group pay off for as few as three short lines, which the folded placeholder
    // row needs.
    cheap_nesting.nested_token_extra_cost = 0;

    // Twenty lines under src/core, three of them deeper: the deeper three
    // get a placeholder of their own below the first.
    std::string twenty;
    std::string twenty_legend = "paths: ";
    const std::string twenty_paths = second_pass_text("src/core");
    int number = 0;
    // Builds the input in two halves: a line with just "$P1", "$P2" and so on for each path, and
    // one legend line "paths: $P1=src/core/f1.c; $P2=src/core/f2.c; ..." that gives their values.
    for (const std::string_view path : split_lines_crlf_or_lf(twenty_paths)) {
        const std::string placeholder = "$P" + std::to_string(++number);
        twenty += placeholder + "\n";
        twenty_legend += (number > 1 ? "; " : "") + placeholder + "=" + std::string(path);
    }
    // Starts with all twenty lines under $P1, then rewrites the three deep ones, so
    // "$P1/util/long_directory_name/a.c" becomes "$P2/a.c".
    std::string nested_expected = second_pass_text("$P1");
    for (const char* name : {"a.c", "b.c", "c.c"}) {
        const std::string deep = std::string("$P1/util/long_directory_name/") + name;
        nested_expected.replace(nested_expected.find(deep), deep.size(), std::string("$P2/") + name);
    }
    // A legend value may refer to an earlier placeholder: $P2/a.c leads to
    // $P1/util/long_directory_name/a.c and from there to src/core/util/long_directory_name/a.c.
    nested_expected += "paths: $P1=src/core; $P2=$P1/util/long_directory_name\n";

    struct Case {
        std::string name;
        std::string text;
        PathOptimizerConfig config;
        std::string expected;
    };
    // If grouping pays off, the new legend is the last line and ends in a newline; otherwise the
    // paths are written out and the legend is dropped. Rewritten text gets plain \n endings,
    // whereas text without a usable legend entry, or with the optimizer disabled, keeps its bytes,
    // \r\n included.
    const Case cases[] = {
        {"shared directory", "$P1\n$P2\n$P3\npaths: $P1=src/core/a.c; $P2=src/core/b.c; $P3=src/core/c.c", defaults,
         "$P1/a.c\n$P1/b.c\n$P1/c.c\npaths: $P1=src/core\n"},
        {"status, annotation and other lines",
         "build failed\r\nM  $P1\n?? $P2\nA  $P3 (new file)\r\n"
         "paths: $P1=src/core/a.c; $P2=src/core/b.c; $P3=src/core/c.c\n",
         defaults, "build failed\nM $P1/a.c\n?? $P1/b.c\nA $P1/c.c (new file)\npaths: $P1=src/core\n"},
        {"not enough savings", "$P1\n$P2\n$P3\npaths: $P1=src/core/a.c; $P2=src/core/b.c; $P3=src/core/c.c", demanding,
         "src/core/a.c\nsrc/core/b.c\nsrc/core/c.c"},
        {"no path lines: expanded, no legend", "see $P1\r\nok\npaths: $P1=main.c", defaults, "see main.c\nok"},
        {"longer placeholders first", "$P12 $P1\npaths: $P1=one; $P12=two", defaults, "two one"},
        {"first definition wins", "$P1\npaths: $P1=a/x.c\npaths: $P1=b/y.c", defaults, "a/x.c"},
        {"legend line alone", "paths: $P1=src/a.c\n", defaults, ""},
        {"no legend", "a\r\nb", defaults, "a\r\nb"},
        {"no usable legend entry", "x\npaths: $P3=; P3=x; $P=x; x", defaults, "x\npaths: $P3=; P3=x; $P=x; x"},
        {"disabled", "$P1\npaths: $P1=a/b.c", disabled, "$P1\npaths: $P1=a/b.c"},
        {"nested group", twenty + twenty_legend, defaults, nested_expected},
        {"nested groups off", twenty + twenty_legend, flat, second_pass_text("$P1") + "paths: $P1=src/core\n"},
        // The first placeholder loses every use to the nested one and is
        // folded into its value, leaving a gap in the numbering.
        {"folded placeholder",
         "$P1\n$P2\n$P3\npaths: $P1=abcdefghijklm/xy/a.c; $P2=abcdefghijklm/xy/b.c; "
         "$P3=abcdefghijklm/xy/c.c",
         cheap_nesting, "$P2/a.c\n$P2/b.c\n$P2/c.c\npaths: $P2=abcdefghijklm/xy\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(optimize_path_legend(c.text, c.config), c.expected) << c.name;
}

TEST(PathLegend, ListsKnownPlaceholdersFromTheDictionary) {
    auto manager = std::make_shared<DictionaryManager>();
    const PluginContext context(manager);
    // These are whole paths with their file names, so the shared directory still has to be found
    // by the optimizer.
    const std::string a = manager->intern_path("/home/user/project/src/a.c");
    const std::string b = manager->intern_path("/home/user/project/src/b.c");
    const std::string c = manager->intern_path("/home/user/project/src/c.c");
    const std::string semicolon = manager->intern_path("/home/user/a;b/x.c");
    const std::string dollar = manager->intern_path("/home/user/$M1/x.c");
    ASSERT_TRUE(a.starts_with("$P") && b.starts_with("$P") && c.starts_with("$P"));
    // Gives the dictionary an entry that is not a path; its value must not turn up in any result.
    manager->intern_macro("long macro value");
    PathOptimizerConfig every_use;
    // With the default of two, a placeholder that occurs once in the text is left as it is.
    every_use.min_occurrences = 1;

    struct Case {
        std::string name;
        std::string text;
        PathOptimizerConfig config;
        bool with_manager;
        std::string expected;
    };
    const std::string three = a + "\n" + b + "\n" + c;
    // Uses are counted per placeholder: in the "used twice" row a is written out and b, used once,
    // stays. A placeholder left out of the legend, whether unknown, too rare or with a ';' in its
    // path, passes through unchanged while others in the same text are still expanded.
    const Case cases[] = {
        {"regrouped", three, every_use, true, "$P1/a.c\n$P1/b.c\n$P1/c.c\npaths: $P1=/home/user/project/src\n"},
        {"used once, two uses asked", three, PathOptimizerConfig{}, true, three},
        {"used twice", a + " " + a + "\n" + b, PathOptimizerConfig{}, true,
         "/home/user/project/src/a.c /home/user/project/src/a.c\n" + b},
        {"unknown placeholder stays", "$P999\n$P999 x", PathOptimizerConfig{}, true, "$P999\n$P999 x"},
        {"no dictionary manager", three, every_use, false, three},
        {"short text", "$P", every_use, true, "$P"},
        // The legend reader would cut this path at its ';'.
        {"path with a semicolon", semicolon + " " + a, every_use, true, semicolon + " /home/user/project/src/a.c"},
        // Listed as stored: the "$M1" in it is part of the path.
        {"path with a dollar", dollar, every_use, true, "/home/user/$M1/x.c"},
    };
    const PluginContext without_manager(nullptr);
    for (const Case& c : cases) {
        EXPECT_EQ(optimize_paths(c.text, c.with_manager ? context : without_manager, c.config), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace zantibrel
