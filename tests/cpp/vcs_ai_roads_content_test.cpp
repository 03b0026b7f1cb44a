#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "plugin_harness.hpp"
#include "plugins/vcs/plugin/command_recognition.hpp"
#include "plugins/vcs/plugin/thread_switches.hpp"
#include "plugins/vcs/plugin/vcs_plugin.hpp"

namespace zantibrel {
namespace {

const std::filesystem::path kVcsTools =
    std::filesystem::path(ZANTIBREL_FIXTURES_DIR) / "route_capabilities" / "vcs_tools";

const VcsPlugin& plugin_listing_every_tool() {
    static const VcsCommandSource source = vcs_command_source_of(kVcsTools);
    static const VcsPlugin plugin(default_vcs_overridable_settings(), source);
    return plugin;
}

// The text the AI road returns for the input, the family forced as given
// (0: none).
std::string compact_on_road(std::string_view text, std::uint8_t forced_family = 0) {
    const ScopedVcsThreadSwitches switches(true, forced_family);
    testing::PluginHarness harness;
    return testing::only_text(harness.run(plugin_listing_every_tool(), text));
}

bool holds_line(std::string_view text, std::string_view line) {
    return ("\n" + std::string(text) + "\n").find("\n" + std::string(line) + "\n") != std::string::npos;
}

struct ContentCase {
    const char* name;
    std::string input;
    // Lines the result holds as written, each a whole line.
    std::vector<std::string> kept_lines;
    // Texts the result holds somewhere.
    std::vector<std::string> kept_texts;
};

// The road's result holds each case's lines and texts and is never longer
// than its input.
void expect_content_kept(const std::vector<ContentCase>& cases) {
    for (const ContentCase& c : cases) {
        const std::string out = compact_on_road(c.input);
        for (const std::string& line : c.kept_lines) {
            EXPECT_TRUE(holds_line(out, line)) << c.name << ": no line \"" << line << "\" in\n" << out;
        }
        for (const std::string& text : c.kept_texts) {
            EXPECT_NE(out.find(text), std::string::npos) << c.name << ": no \"" << text << "\" in\n" << out;
        }
        EXPECT_LE(out.size(), c.input.size()) << c.name << ":\n" << out;
    }
}

const std::string kChangedLines =
    "@@ -1,3 +1,3 @@\n def f():\n-    TS = \"2024-01-15 10:30:45.123\"\n+    TS = \"2024-01-15 10:30:45.999\"\n"
    "     return TS\n";
const std::vector<std::string> kChangedLineList = {" def f():", "-    TS = \"2024-01-15 10:30:45.123\"",
                                                   "+    TS = \"2024-01-15 10:30:45.999\"", "     return TS"};

TEST(VcsAiRoadsContent, ContentCodeIdsDatesAndSizesComeBackAsWritten) {
    const std::vector<ContentCase> cases = {
        {"git diff",
         "git diff\ndiff --git a/t.py b/t.py\nindex 1111111..2222222 100644\n--- a/t.py\n+++ b/t.py\n" + kChangedLines,
         kChangedLineList,
         {}},
        {"svn diff",
         "svn diff\nIndex: t.py\n" + std::string(67, '=') + "\n--- t.py\t(revision 6)\n+++ t.py\t(working copy)\n" +
             kChangedLines,
         kChangedLineList,
         {}},
        {"cvs diff",
         "cvs diff -u\nIndex: t.py\n" + std::string(67, '=') +
             "\nRCS file: /cvsroot/m/t.py,v\nretrieving revision 1.1\ndiff -u -r1.1 t.py\n"
             "--- t.py\t15 Jan 2024 10:30:45 -0000\t1.1\n+++ t.py\t15 Jan 2024 10:31:00 -0000\n" +
             kChangedLines,
         kChangedLineList,
         {}},
        {"hg diff",
         "hg diff\ndiff -r 1a2b3c4d5e6f t.py\n--- a/t.py\tMon Jan 15 10:30:45 2024 +0000\n"
         "+++ b/t.py\tMon Jan 15 10:31:00 2024 +0000\n" +
             kChangedLines,
         kChangedLineList,
         {}},
        {"fossil diff",
         "fossil diff\nIndex: t.py\n" + std::string(66, '=') + "\n--- t.py\n+++ t.py\n" + kChangedLines,
         kChangedLineList,
         {}},
        {"darcs diff",
         "darcs diff -u\ndiff -rN -u old-m/t.py new-m/t.py\n--- old-m/t.py\t2026-12-13 12:34:18.378529939 +0000\n"
         "+++ new-m/t.py\t2026-12-13 12:34:18.378697283 +0000\n" +
             kChangedLines,
         kChangedLineList,
         {"12:34:18.378529939"}},
        {"bzr diff",
         "bzr diff\n=== modified file 't.py'\n--- t.py\t2024-01-15 10:30:45 +0000\n+++ t.py\t2024-01-15 10:31:00 "
         "+0000\n" +
             kChangedLines,
         kChangedLineList,
         {}},
        {"a size in a hunk",
         "git diff\ndiff --git a/b.c b/b.c\n--- a/b.c\n+++ b/b.c\n@@ -1,2 +1,2 @@\n /* buffer is 1024 bytes */\n"
         "-int n;\n+long n;\n",
         {" /* buffer is 1024 bytes */", "-int n;", "+long n;"},
         {}},
        {"a short id ending in b",
         "git log --oneline\n123456b Parser: handle escaped quotes\n9f8e7d6 Add tests\n",
         {},
         {"123456b"}},
        {"a fossil id ending in b",
         "fossil timeline\n=== 2024-01-15 ===\n10:30:45 [422134266b] Fix the parser (user: alice tags: trunk)\n",
         {},
         {"[422134266b]"}},
        {"an hg hash ending in b",
         "hg log\nchangeset:   7:12345678901b\nuser:        alice\ndate:        Mon Jan 15 10:30:45 2024 +0000\n"
         "summary:     Fix the parser\n",
         {},
         {"7:12345678901b"}},
    };
    expect_content_kept(cases);
}

TEST(VcsAiRoadsContent, NoRecordIsDroppedWholeAndNoResultGrows) {
    const std::vector<ContentCase> cases = {
        {"a commit beside another branch's line",
         "git log --graph --oneline\n*   a1b2c3d Merge branch 'notes'\n|\\  \n| * 294d5a1 Edit notes\n"
         "* | 7e8f9a0 Fix parser\n|/  \n* 1234567 Initial commit\n",
         {},
         {"294d5a1 Edit notes", "7e8f9a0 Fix parser", "a1b2c3d Merge branch 'notes'"}},
        {"a commit's new revision",
         "bzr commit -m fix\nCommitting to: /srv/trunk/\nmodified parser.c\nCommitted revision 7.\n",
         {},
         {"Committed revision 7."}},
        {"a darcs hunk's line number",
         "darcs whatsnew\nhunk ./src/parser.c 12\n-old\n+new\n",
         {},
         {"./src/parser.c 12"}},
        {"an echoed command line put back", "bzr branch widgetlib streaming\nBranched 4 revisions.\n", {}, {}},
    };
    expect_content_kept(cases);
}

// Source lines that the road's passes would rewrite, were they not quoted:
// a date, a size, gaps inside the code with a blank after it, a tab.
const std::vector<std::string> kAnnotatedSources = {
    "    TS = \"2024-01-15 10:30:45\";",
    "    /* buffer is 1024 bytes */",
    "    limit  =  5; ",
    "\tif (limit > 1) return;",
    "    return limit;",
};

// One tool's annotate listing of kAnnotatedSources: the columns it writes
// before each source line, and what it writes after it.
struct AnnotateCase {
    const char* name;
    std::string command;
    std::vector<std::string> columns;
    std::string after = "";
};

std::string annotate_listing(const AnnotateCase& c) {
    std::string text = c.command + "\n";
    for (std::size_t i = 0; i < kAnnotatedSources.size(); ++i)
        text += c.columns[i] + kAnnotatedSources[i] + c.after + "\n";
    return text;
}

// Whether a line of the text ends with the tail.
bool holds_line_ending_with(std::string_view text, std::string_view tail) {
    return (std::string(text) + "\n").find(std::string(tail) + "\n") != std::string::npos;
}

TEST(VcsAiRoadsContent, AnnotatedSourceComesBackAsWrittenOnEveryRoad) {
    const std::vector<AnnotateCase> cases = {
        {"git blame",
         "git blame parser.c",
         {"1a2b3c4d (Dev Example 2024-01-05 14:03:09 +0100 1) ", "1a2b3c4d (Dev Example 2024-01-05 14:03:09 +0100 2) ",
          "5e6f7a8b (Dev Example 2024-01-06 09:12:44 +0100 3) ", "1a2b3c4d (Dev Example 2024-01-05 14:03:09 +0100 4) ",
          "5e6f7a8b (Dev Example 2024-01-06 09:12:44 +0100 5) "}},
        // No date column: every date on a line is the source's.
        {"git blame -s",
         "git blame -s parser.c",
         {"1a2b3c4d 1) ", "1a2b3c4d 2) ", "5e6f7a8b 3) ", "1a2b3c4d 4) ", "5e6f7a8b 5) "}},
        // Each source line on a line of its own after a tab.
        {"git blame --porcelain",
         "git blame --porcelain parser.c",
         {"1a2b3c4d5e6f7a8b9c0d1a2b3c4d5e6f7a8b9c0d 1 1 2\nauthor Dev Example\nfilename parser.c\n\t",
          "1a2b3c4d5e6f7a8b9c0d1a2b3c4d5e6f7a8b9c0d 2 2\n\t",
          "5e6f7a8b9c0d1a2b3c4d5e6f7a8b9c0d1a2b3c4d 3 3 1\nauthor Dev Example\nfilename parser.c\n\t",
          "1a2b3c4d5e6f7a8b9c0d1a2b3c4d5e6f7a8b9c0d 4 4 1\n\t", "5e6f7a8b9c0d1a2b3c4d5e6f7a8b9c0d1a2b3c4d 5 5 1\n\t"}},
        {"hg annotate", "hg annotate -u -n parser.c", {"alice 0: ", "alice 0: ", "bob 3: ", "alice 0: ", "bob 3: "}},
        {"svn annotate",
         "svn annotate parser.c",
         {"     2      alice ", "     2      alice ", "     5        bob ", "     2      alice ",
          "     5        bob "}},
        {"cvs annotate",
         "cvs annotate parser.c",
         {"1.1          (alice    13-Dec-26): ", "1.1          (alice    13-Dec-26): ",
          "1.3          (bob      14-Dec-26): ", "1.1          (alice    13-Dec-26): ",
          "1.3          (bob      14-Dec-26): "}},
        {"bzr annotate",
         "bzr annotate --all parser.c",
         {"1   alice@ | ", "1   alice@ | ", "3   bob@ex | ", "1   alice@ | ", "3   bob@ex | "}},
        {"darcs annotate",
         "darcs annotate parser.c",
         {"1:   alice@example.com   #1 | ", "2:                           | ", "3:   bob@example.com     #3 | ",
          "4:   alice@example.com   #1 | ", "5:   bob@example.com     #3 | "},
         " "},
        // Told by its lines: the echoed command names annotate by its alias.
        {"hg ann", "hg ann -u -n parser.c", {"alice 0: ", "alice 0: ", "bob 3: ", "alice 0: ", "bob 3: "}},
        {"fossil annotate",
         "fossil annotate parser.c",
         {"96579c3583 2024-01-02     1: ", "96579c3583 2024-01-02     2: ", "2bd9759f4c 2024-01-05     3: ",
          "96579c3583 2024-01-02     4: ", "2bd9759f4c 2024-01-05     5: "}},
    };
    for (const AnnotateCase& c : cases) {
        const std::string input = annotate_listing(c);
        for (std::uint8_t family = 0; family <= 4; ++family) {
            const std::string out = compact_on_road(input, family);
            for (const std::string& source : kAnnotatedSources) {
                EXPECT_TRUE(holds_line_ending_with(out, source + c.after))
                    << c.name << " family " << int(family) << ": no line ending in \"" << source << "\" in\n"
                    << out;
            }
        }
    }
}

}  // namespace
}  // namespace zantibrel
