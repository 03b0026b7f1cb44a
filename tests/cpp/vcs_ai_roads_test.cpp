/*
 * Runs short command outputs through the plugin with the AI roads switched on and checks both the
 * compacted text and the "mode" that names the road taken. compact_on_road does the run for every
 * test here. expect_roads compares the whole text, while expect_holds looks for one fragment that
 * must be there and one that must not, and also bounds the size. The text is compared as the
 * plugin returns it, with no dictionary expansion, so a change in wording or spacing on a road
 * breaks the exact cases.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "vcs_ai_road_test_support.hpp"

namespace zantibrel {
namespace {

using testing::only_text;
using testing::plugin_listing_every_tool;
using testing::PluginHarness;
using Metadata = std::map<std::string, std::string>;

struct Compacted {
    std::string text;
    std::string mode;
};

// The plugin's answer with the AI-compaction roads on, the family forced as
// given (0: none).
Compacted compact_on_road(const VcsPlugin& plugin, std::string_view text, std::uint8_t forced_family = 0) {
    // The switches hold for the scope of this object, so it has to be made before the run and
    // outlive it.
    const ScopedVcsThreadSwitches switches(true, forced_family);
    PluginHarness harness;
    const PluginOutput out = harness.run(plugin, text);
    // Missing metadata becomes an empty map, so a run that reports no mode yields an empty string
    // and fails the comparison with the expected mode instead of stopping the test.
    const Metadata metadata = out.metadata.value_or(Metadata{});
    const auto mode = metadata.find("mode");
    return {only_text(out), mode == metadata.end() ? "" : mode->second};
}

struct RoadCase {
    const char* name;
    std::string input;
    std::string expected_text;
    std::string expected_mode;
    // Zero leaves the choice of road to the plugin; 1 to 4 force one, as
    // EveryForcedFamilyNamesItsRoad lists them.
    std::uint8_t forced_family = 0;
    bool listing_every_tool = false;
};

void expect_roads(const std::vector<RoadCase>& cases) {
    for (const RoadCase& c : cases) {
        const VcsPlugin plain;
        const Compacted out =
            compact_on_road(c.listing_every_tool ? plugin_listing_every_tool() : plain, c.input, c.forced_family);
        EXPECT_EQ(out.text, c.expected_text) << c.name;
        EXPECT_EQ(out.mode, c.expected_mode) << c.name;
    }
}

// On the log road the id is cut to its first ten characters, the owner comes from the mail
// address, the time stays 14:03 with its zone dropped, and the two message lines are joined by a
// blank.
const std::string kGitLog =
    "git log\ncommit 0123456789abcdef0123456789abcdef01234567 (HEAD -> main, origin/main)\n"
    "Author: Dev Example <dev@example.com>\nDate:   Mon Jan 5 14:03:09 2024 +0100\n\n    Fix parser\n"
    "    Second line\n";

// Used on several roads. The generic road and the forced log road both turn "290 bytes" into
// "290B" and drop the indentation of the last line, but only the generic one squeezes the two
// blanks before "main -> main" into one.
const std::string kGitPush =
    "git push\nEnumerating objects: 5, done.\nCounting objects: 100% (5/5), done.\n"
    "Writing objects: 100% (3/3), 290 bytes | 290.00 KiB/s, done.\nTotal 3 (delta 1), reused 0 (delta 0)\n"
    "To https://example.com/r.git\n   1a2b3c4..5d6e7f8  main -> main\n";

TEST(VcsAiRoads, GitSlicesTakeTheirRoads) {
    expect_roads({
        {"log", kGitLog, "git log\n0123456789 @dev 20240105 14:03 [HEAD -> main, o/main] Fix parser Second line\n",
         "ai-compact-log"},
        {"diff",
         "git diff\ndiff --git a/src/lib.rs b/src/lib.rs\nindex 1111111..2222222 100644\n--- a/src/lib.rs\n"
         "+++ b/src/lib.rs\n@@ -1,2 +1,2 @@\n-fn a() {}\n+fn b() {}\n",
         "git diff\nDIFF://src/lib.rs\n@@ -1,2 +1,2 @@\n-fn a() {}\n+fn b() {}\n", "ai-compact-diff"},
        // Mended: the counts of objects and the pack's total stay.
        {"push", kGitPush,
         "git push\nEnumerating objects: 5, done.\nCounting objects: 100% (5/5), done.\nWriting objects: 100% (3/3), "
         "290B | 290.00 KiB/s, done.\nTotal 3 (delta 1), reused 0 (delta 0)\nTo https://example.com/r.git\n"
         "1a2b3c4..5d6e7f8 main -> main\n",
         "ai-compact-generic"},
        {"push as a log", kGitPush,
         "git push\nEnumerating objects: 5, done.\nCounting objects: 100% (5/5), done.\nWriting objects: 100% (3/3), "
         "290B | 290.00 KiB/s, done.\nTotal 3 (delta 1), reused 0 (delta 0)\nTo https://example.com/r.git\n"
         "1a2b3c4..5d6e7f8  main -> main\n",
         "ai-compact-log", 2},
    });
}

TEST(VcsAiRoads, AShowTakesTheShowRoad) {
    // The first eight characters of kGitLog are "git log" and its line break, so the cut swaps the
    // echoed command and keeps the commit. A change to that first line must change the 8 too.
    const std::string show = "git show\n" + kGitLog.substr(8) +
                             "\ndiff --git a/src/x.c b/src/x.c\n--- a/src/x.c\n+++ b/src/x.c\n@@ -1 +1 @@\n-a\n+b\n";
    EXPECT_EQ(compact_on_road(VcsPlugin{}, show).mode, "ai-compact-show");
}

TEST(VcsAiRoads, EveryForcedFamilyNamesItsRoad) {
    const struct {
        std::uint8_t family;
        const char* mode;
    } cases[] = {{1, "ai-compact"}, {2, "ai-compact-log"}, {3, "ai-compact-diff"}, {4, "ai-compact-other"}};
    for (const auto& c : cases) {
        // Unforced, this push takes the generic road, so each mode seen here can only come from
        // the forced family. The cast prints the family as a number, since a std::uint8_t would be
        // streamed as a character.
        EXPECT_EQ(compact_on_road(VcsPlugin{}, kGitPush, c.family).mode, c.mode) << int(c.family);
    }
}

TEST(VcsAiRoads, EachToolsLogReachesItsParser) {
    // The logs differ in what survives: hg and svn keep hours and minutes, while p4 keeps the day
    // alone. The owner is "@ann" from hg's mail address and "@alice" from p4's "alice@ws", but
    // svn's plain "alice" gets no mark.
    expect_roads({
        {"hg",
         "hg log -l 1\nchangeset:   3:a1b2c3\nuser:        Ann Lee <ann@x>\n"
         "date:        Thu Jan 01 00:00:00 1970 +0000\nsummary:     fix parser\n",
         "hg log -l 1\nCH:3:a1b2c3 OW:@ann DT:19700101 00:00 CM:fix parser\n", "ai-compact-log"},
        {"svn",
         "svn log -l 1\n------------------------------------------------------------------------\n"
         "r123 | alice | 2024-01-15 10:30:00 +0000 (Mon, 15 Jan 2024) | 1 line\n\n"
         "Fix the parser and its tests\n------------------------------------------------------------------------\n",
         "svn log -l 1\nr123 | alice | 20240115 10:30 | CM:Fix the parser and its tests\n", "ai-compact-log"},
        {"p4", "p4 changes -m 1\nChange 123 on 2024/01/15 10:30:00 by alice@ws *pending* 'Fix bug'\n",
         "p4 changes -m 1\nCH:123 CR:20240115 OW:@alice ST:pending CM:Fix bug\n", "ai-compact-log"},
    });
}

// What a road's result must hold and must not, where the tool issues leave
// the exact text to their own tests.
struct HoldsCase {
    const char* name;
    std::string input;
    std::string expected_mode;
    std::string held;
    std::string absent;
    std::uint8_t forced_family = 0;
    bool listing_every_tool = false;
};

void expect_holds(const std::vector<HoldsCase>& cases) {
    for (const HoldsCase& c : cases) {
        const VcsPlugin plain;
        const Compacted out =
            compact_on_road(c.listing_every_tool ? plugin_listing_every_tool() : plain, c.input, c.forced_family);
        EXPECT_EQ(out.mode, c.expected_mode) << c.name;
        EXPECT_NE(out.text.find(c.held), std::string::npos) << c.name << ": " << out.text;
        // An empty string is found at position 0 of every text, so a case without a forbidden
        // fragment has to skip this check.
        if (!c.absent.empty()) {
            EXPECT_EQ(out.text.find(c.absent), std::string::npos) << c.name << ": " << out.text;
        }
        EXPECT_LE(out.text.size(), c.input.size()) << c.name;
    }
}

TEST(VcsAiRoads, CvsBzrDarcsAndFossilSlicesReachTheirCompactors) {
    // Run twice: the plugin listing every tool shortens "Locally Modified" to "M", while the
    // default plugin with the status family forced keeps the words. Both squeeze the padding after
    // the file name.
    const std::string cvs_status = "cvs status a.c\n" + std::string(67, '=') +
                                   "\nFile: a.c             \tStatus: Locally Modified\n\n   Working revision:\t1.2\n"
                                   "   Repository revision:\t1.2\t/cvsroot/a.c,v\n   Sticky Tag:\t\t(none)\n";
    const std::string bzr_log = "bzr log\n" + std::string(60, '-') +
                                "\nrevno: 42\ncommitter: Alice Smith <alice@example.com>\nbranch nick: trunk\n"
                                "timestamp: Mon 2024-01-15 10:30:00 +0000\nmessage:\n  Fix the bug\n";
    // Also run twice: the plugin listing every tool writes the date under "CR:", while the default
    // plugin forced onto the log road must keep the message and write no such field.
    const std::string darcs_changes =
        "darcs changes -v\npatch 5f1e2d3c4b5a\nAuthor: alice@example.com\nDate:   Mon Jan 15 10:30:00 UTC 2024\n"
        "  * Fix parser crash\n    when input is empty\n    M ./src/parser.c -2 +5\n";
    // The case expects this whole input back. As expect_holds also forbids a longer result,
    // finding it inside the output means that the output equals the input.
    const std::string fossil_log =
        "fossil log\n[abc123] 2024-01-15 10:30 [alice] Fix bug\n2024-01-16 bob def456 Add tests\n";
    expect_holds({
        {"cvs diff", "cvs diff\nIndex: a.c\n--- a.c\n+++ a.c\n@@ -1 +1 @@\n-old\n+new\n", "ai-compact-diff", "+new",
         "--- a.c"},
        {"cvs status", cvs_status, "ai-compact", "File: a.c Status: M\n", "", 0, true},
        {"cvs status forced", cvs_status, "ai-compact", "File: a.c Status: Locally Modified", "", 1},
        {"bzr log", bzr_log, "ai-compact-log", "OW:@Alice Smith BR:trunk CM:Fix the bug", "", 0, true},
        {"darcs changes", darcs_changes, "ai-compact-log", "CR:Mon Jan 15", "", 0, true},
        {"darcs changes forced", darcs_changes, "ai-compact-log", "Fix parser crash", "CR:", 2},
        // Fossil's tagged form of this short log is longer than the log, so
        // the slice comes back as written: it holds comments no reader
        // marked, which no date pass may rewrite.
        {"fossil log", fossil_log, "ai-compact-log", fossil_log, "OW:", 0, true},
        {"fossil diff", "fossil diff\nIndex: src/a.c\n--- src/a.c\n+++ src/a.c\n@@ -1 +1 @@\n-old\n+new\n",
         "ai-compact-diff", "DIFF://src/a.c\n", ""},
        {"cvs history", "cvs history -c\nM 2024-01-15 10:30 +0000 alice 1.2 a.c src == <remote>\n",
         "ai-compact-log-cvs-history", "cvs history -c\n", "", 0, true},
    });
}

}  // namespace
}  // namespace zantibrel
