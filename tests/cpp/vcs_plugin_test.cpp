/*
 * Checks the plugin as a whole, from detection through compression to restoring. Recognised blocks
 * are copied and marked lossless in the metadata, while other output goes through a line pass that
 * squeezes indents and blank lines and puts a "$VCS tool" header on top when it knows the tool.
 * The command source handed to the constructor widens what is copied and which command names are
 * known. The switches for the AI roads are set per thread by a scoped object, so the tests that
 * need them create it before they call the plugin.
 */
#include "plugins/vcs/plugin/vcs_plugin.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "plugin_harness.hpp"
#include "plugins/vcs/shared/recognition/vcs_text.hpp"
#include "plugins/vcs/plugin/thread_switches.hpp"
#include "plugins/vcs/plugin/tool_block_tests.hpp"

namespace zantibrel {
namespace {

using testing::detect_in;
using testing::only_text;
using testing::PluginHarness;
using Metadata = std::map<std::string, std::string>;

// The fixture directory comes from a macro that the build has to define.
const std::filesystem::path kRoutes = std::filesystem::path(ZANTIBREL_FIXTURES_DIR) / "route_capabilities";

const char* const kGitStatusLong =
    "git status\n"
    "On branch main\n"
    "Changes not staged for commit:\n"
    "  (use \"git add <file>...\" to update what will be committed)\n"
    "\tmodified:   src/lib.rs\n";

const char* const kGitDiff =
    "git diff\n"
    "diff --git a/src/lib.rs b/src/lib.rs\n"
    "index 1111111..2222222 100644\n"
    "--- a/src/lib.rs\n"
    "+++ b/src/lib.rs\n"
    "@@ -1,2 +1,2 @@\n"
    "-fn a() {}\n"
    "+fn b() {}\n";

// Opens with the tool's own record and no command line, so the tool must be recognised from the
// text alone.
const char* const kDarcsPatch =
    "patch 7afd8f232225b34de6bab291af17800eaea7801e\n"
    "Author: A <a@example.org>\n"
    "Date:   Sun Dec 13 12:34:17 UTC 2026\n"
    "  * Add   the parser\n";

const char* const kBzrRecord =
    "------------------------------------------------------------\n"
    "revno: 3\n"
    "committer: A <a@example.org>\n"
    "message:\n"
    "  Lower\tthe limit\n";

struct Compressed {
    std::string text;
    Metadata metadata;
};

// Every run gets a fresh harness, so no dictionary entry or other state carries over between
// cases. The checks on name and metadata sit here to hold for each compressed text; value_or keeps
// a missing map from throwing after its failure is reported.
Compressed compress_with(const VcsPlugin& plugin, std::string_view text) {
    PluginHarness harness;
    const PluginOutput out = harness.run(plugin, text);
    EXPECT_EQ(out.plugin_name, "vcs");
    EXPECT_TRUE(out.metadata.has_value()) << "the metadata map is always present";
    return {only_text(out), out.metadata.value_or(Metadata{})};
}

// A command line or a tool's own opening record is needed for a match. Cutting the first 9
// characters takes "git diff" and its line feed off the diff, and the rest no longer matches.
// After "npm install" a changeset line does not count, because another program's command opened
// the output. "On branch main we meet" shows that a matching start is not enough when the line
// runs on as prose.
TEST(VcsPlugin, DetectRecognisesToolsAndScoresTheirOutput) {
    struct Case {
        std::string text;
        Detection detection;
    };
    const Case cases[] = {
        {kGitStatusLong, {true, 0.99f}},
        {"git log\ncommit 1a2b3c4d\nAuthor: a\n", {true, 0.95f}},
        {kGitDiff, {true, 0.49f}},
        {std::string(kGitDiff).substr(9), {false, 0.0f}},
        {"svn commit -m fix\nSending        a.c\nCommitted revision 7.\n", {true, 0.59f}},
        {"npm install\nchangeset: 1\n", {false, 0.0f}},
        // a tool's own record opens output printed without its command
        {"changeset:   4:24f0f6ee512b\nuser:        a\n", {true, 0.95f}},
        {"On branch main\nnothing to commit, working tree clean\n", {true, 0.95f}},
        {"On branch main we meet\n", {false, 0.0f}},
        {"Hello there\nnothing here\n", {false, 0.0f}},
        {"", {false, 0.0f}},
    };
    for (const Case& c : cases) {
        const Detection detection = detect_in(VcsPlugin{}, c.text);
        EXPECT_EQ(detection.matched, c.detection.matched) << c.text;
        EXPECT_FLOAT_EQ(detection.confidence, c.detection.confidence) << c.text;
    }
}

// Carriage returns before line feeds are kept, but a lone one at the very end of the text is
// dropped, which is why input and expectation are listed separately. The equality on the metadata
// also proves that no further keys are added.
TEST(VcsPlugin, RecognisedBlocksComeBackAsTheyWere) {
    struct Case {
        std::string text;
        std::string expected;
        const char* tool;
    };
    const Case cases[] = {
        {kGitStatusLong, kGitStatusLong, "git"},
        {kGitDiff, kGitDiff, "git"},
        {"svn log -l 1\r\nr42 | alice | 2024-01-02 | 1 line\r\n",
         "svn log -l 1\r\nr42 | alice | 2024-01-02 | 1 line\r\n", "svn"},
        {"svn log -l 1\nr42 | alice | 2024-01-02 | 1 line\r", "svn log -l 1\nr42 | alice | 2024-01-02 | 1 line", "svn"},
        {"hg log\nchangeset:   3:abc\nsummary:     x\n", "hg log\nchangeset:   3:abc\nsummary:     x\n", "hg"},
        // printed without the command, opened by one of the tool's own records
        {kDarcsPatch, kDarcsPatch, "darcs"},
        {kBzrRecord, kBzrRecord, "bzr"},
        {"1:   a@example.org   #1 |     int   limit;\n", "1:   a@example.org   #1 |     int   limit;\n", "darcs"},
    };
    for (const Case& c : cases) {
        const Compressed out = compress_with(VcsPlugin{}, c.text);
        EXPECT_EQ(out.text, c.expected) << c.text;
        EXPECT_EQ(out.metadata, (Metadata{{"mode", "lossless"}, {"tool", c.tool}})) << c.text;
    }
}

TEST(VcsPlugin, EachToolsBlockTestsChooseBetweenCopyAndLinePass) {
    // One listing serves all cases that set capability. Several texts appear twice, once without
    // and once with it, so that the listing alone explains why the second is copied.
    const VcsCommandSource listed = vcs_command_source_of(kRoutes / "vcs_aliases");
    const VcsPlugin with_capability(default_vcs_overridable_settings(), listed);
    struct Case {
        const char* text;
        bool capability;
        const char* tool;
        bool copied;
    };
    const Case cases[] = {
        {"svn info\nPath: trunk\nURL: https://svn.example.org/repo/trunk\n", false, "svn", true},
        {"svn commit -m x\nCommitted revision 9.\n", false, "svn", false},
        {"hg diff\ndiff -r 1a2b a.c\n", false, "hg", true},
        {"hg heads\nchangeset:   4:beef\n", false, "hg", true},
        {"p4 changes\r\nChange 12 on 2024/01/02 by alice@ws 'fix'\r\n", false, "p4", true},
        {"p4 opened\n//depot/a.c#1 - edit default change (text)\n", false, "p4", true},
        {"p4 sync\n//depot/a.c#2 - updating /ws/a.c\n", false, "p4", false},
        {"p4 sync\n//depot/a.c#2 - updating /ws/a.c\n", true, "p4", true},
        {"cvs diff\nIndex: a.c\n--- a.c\n+++ a.c\n", false, "cvs", true},
        {"cvs status\nFile: a.c  Status: Up-to-date\n", false, "cvs", false},
        {"cvs status\nFile: a.c  Status: Up-to-date\n", true, "cvs", true},
        {"bzr diff\n=== modified file 'a.c'\n--- a.c\n+++ a.c\n", false, "bzr", true},
        {"bzr status\nmodified:\n  a.c\n", false, "bzr", false},
        {"bzr status\nmodified:\n  a.c\n", true, "bzr", true},
        {"fossil diff\nIndex: a.c\n--- a.c\n+++ a.c\n", false, "fossil", true},
        {"fossil timeline\n=== 2024-01-02 ===\n", true, "fossil", true},
        {"darcs diff\n--- old/a.c\n+++ new/a.c\n", false, "darcs", true},
        {"darcs changes\nAuthor: a\n", true, "darcs", true},
        {"git show\ncommit 1a2b3c4d5\nAuthor: x\n\n 1 file changed, 1 insertion(+)\n", false, "git", true},
        {"git blame a.c\n1a2b3c4d (alice 2024-01-02 1) int x;\n", false, "git", false},
        {"git blame a.c\n1a2b3c4d (alice 2024-01-02 1) int x;\n", true, "git", true},
    };
    for (const Case& c : cases) {
        const Compressed out = compress_with(c.capability ? with_capability : VcsPlugin{}, c.text);
        EXPECT_EQ(out.metadata.at("tool"), c.tool) << c.text;
        // The mode key is present only for copied blocks, so its presence tells which way a text
        // took. Its absence must go with the header checked below.
        EXPECT_EQ(out.metadata.contains("mode"), c.copied) << c.text;
        if (c.copied) {
            EXPECT_EQ(out.text, c.text);
        } else {
            EXPECT_TRUE(out.text.starts_with("$VCS " + std::string(c.tool) + "\n")) << out.text;
        }
    }
}

// Indents shrink but do not vanish: five blanks become two and two tabs become one blank. Runs of
// blanks inside a line, as after Sending, stay. A missing final line feed is added. Text of no
// known tool goes through the same pass, but gets neither a header nor a tool entry.
TEST(VcsPlugin, OtherOutputGoesThroughTheLinePass) {
    struct Case {
        const char* text;
        const char* expected;
        Metadata metadata;
    };
    const Case cases[] = {
        {"svn commit -m fix\nSending        a.c\nCommitted revision 7.",
         "$VCS svn\nsvn commit -m fix\nSending        a.c\nCommitted revision 7.\n",
         {{"tool", "svn"}}},
        {"hg update -C stable\n     resolving manifests\n\t\tgetting main.c\n",
         "$VCS hg\nhg update -C stable\n  resolving manifests\n getting main.c\n",
         {{"tool", "hg"}}},
        {"nothing\n\n\n\t\tat all", "nothing\n\n at all\n", {}},
    };
    for (const Case& c : cases) {
        const Compressed out = compress_with(VcsPlugin{}, c.text);
        EXPECT_EQ(out.text, c.expected) << c.text;
        EXPECT_EQ(out.metadata, c.metadata) << c.text;
    }
}

// The result is empty of value when no header was found, which differs from the empty string that
// a lone "$VCS darcs" line restores to. A header must end with a line feed, so "$VCS git" at the
// end of the text does not count, and neither does an unknown tool name. Headers further down are
// removed as well, so joined outputs are restored in one call.
TEST(VcsPlugin, RestoreTakesOffTheHeadersTheLinePassWrote) {
    struct Case {
        std::string text;
        std::optional<std::string> restored;
    };
    const Case cases[] = {
        {"$VCS svn\nsvn commit\nCommitted revision 7.\n", "svn commit\nCommitted revision 7.\n"},
        {"a\n$VCS hg\nhg update\n$VCS cvs\ncvs update: Updating .\n", "a\nhg update\ncvs update: Updating .\n"},
        {"$VCS darcs\n", ""},
        // Only a whole header line that opens a line is the line pass's.
        {"see $VCS git\n", std::nullopt},
        {"$VCS gitx\n$VCS git", std::nullopt},
        {"$VCS nothing\n", std::nullopt},
        {"no header at all\n", std::nullopt},
    };
    const VcsPlugin plugin;
    for (const Case& c : cases) {
        EXPECT_EQ(plugin.decompress(c.text, Dictionary{}), c.restored) << c.text;
    }
    // Its markers are the headers, so that an input holding one is not compacted.
    const RestoreDescription description = plugin.restore_description();
    // Eight is also the number of tools named in the block test cases above. Each marker has to
    // include its line feed, as only whole header lines are taken off.
    EXPECT_EQ(description.markers.size(), 8u);
    EXPECT_EQ(description.markers.front(), "$VCS git\n");
}

// Git log prints commit messages indented by four blanks, and a message may well quote a command
// or its output. The indent alone must keep it from being detected.
TEST(VcsPlugin, AQuotedCommitMessageIsNoToolsOutput) {
    const std::string messages[] = {
        "    A call's stages all run on at most eight workers, not only its chunks\n",
        "    git blame --porcelain keeps its source lines on the AI road\n",
        "    cvs update and cvs checkout: a status row\n    \n    M   src/a.c\n",
        "    hg update keeps its merge lines\n    changeset: 4:24f0f6ee512b\n",
        "    p4 submit names ... //depot/a.c\n",
    };
    for (const std::string& message : messages) {
        EXPECT_FALSE(detect_in(VcsPlugin{}, message).matched) << message;
        // The same lines at the margin are the tools' own.
        std::string at_margin;
        // Takes four characters off each line; min keeps the cut from passing the end of a shorter
        // line. For "    M   src/a.c" that leaves "M   src/a.c" with its line feed. Each message
        // must end with a line feed: otherwise find returns npos, end + 1 wraps to 0 and the loop
        // starts over without end.
        for (std::size_t at = 0; at < message.size();) {
            const std::size_t end = message.find('\n', at);
            at_margin += message.substr(std::min(at + 4, end), end - std::min(at + 4, end) + 1);
            at = end + 1;
        }
        // The first message is plain prose, so it is no tool's output at the margin either.
        if (message.find("A call") == std::string::npos) {
            EXPECT_TRUE(detect_in(VcsPlugin{}, at_margin).matched) << at_margin;
        }
    }
}

// Configure returns an error text, or no value on success, and a rejected type leaves the settings
// as they were. The text holds four blank lines between a and b: the default keeps one, a limit of
// 3 keeps three, and with collapsing off all four stay.
TEST(VcsPlugin, ConfigureTakesSwitchesAndOverridesOnly) {
    VcsPlugin plugin;
    EXPECT_EQ(plugin.configure(std::any(42)), "Invalid config type");
    EXPECT_EQ(plugin.config().settings, VcsLosslessSettings{});
    const char* text = "svn commit\na\n\n\n\n\nb\n";
    EXPECT_EQ(compress_with(plugin, text).text, "$VCS svn\nsvn commit\na\n\nb\n");
    EXPECT_EQ(plugin.configure(std::any(VcsLosslessSettings{.max_blank_lines = 3})), std::nullopt);
    EXPECT_EQ(compress_with(plugin, text).text, "$VCS svn\nsvn commit\na\n\n\n\nb\n");
    VcsOverrideConfig overrides;
    overrides.collapse_blank_lines = false;
    EXPECT_EQ(plugin.configure(std::any(overrides)), std::nullopt);
    EXPECT_EQ(compress_with(plugin, text).text, "$VCS svn\nsvn commit\na\n\n\n\n\nb\n");
    // An override changes only the fields it sets, so the limit from the earlier call is still
    // there although collapsing is off.
    EXPECT_EQ(plugin.config().settings.max_blank_lines, 3u);
}

// The listing has two effects. It lets an echoed "cvs history" mark its block for copying, and it
// makes gitx known as a name for git. The gitx output has a tool but no mode, so it still goes
// through the line pass.
TEST(VcsPlugin, CapabilityListingTheToolLetsEchoedCommandsDecide) {
    const VcsCommandSource commands = vcs_command_source_of(kRoutes / "vcs_aliases");
    const VcsPlugin plugin(default_vcs_overridable_settings(), commands);
    const char* history = "cvs history -c\nM 2024-01-02 10:00 +0000 alice 1.2 a.c mod/dir == <remote>\n";
    EXPECT_EQ(compress_with(plugin, history).metadata, (Metadata{{"mode", "lossless"}, {"tool", "cvs"}}));
    EXPECT_EQ(compress_with(VcsPlugin{}, history).metadata, (Metadata{{"tool", "cvs"}}));
    EXPECT_EQ(compress_with(plugin, "gitx push\nEverything up-to-date\n").metadata, (Metadata{{"tool", "git"}}));
    EXPECT_EQ(compress_with(VcsPlugin{}, "gitx push\nEverything up-to-date\n").metadata, Metadata{});
}

// The row "M  src/lib.rs" looks like short status output. With the listing, the echoed rebase
// decides and the row does not count; without it and without a parsed command, the row alone is
// enough.
TEST(VcsPlugin, EchoedRebaseIsNoStatusBlockWhenTheCapabilityListsGit) {
    const std::string text = "git rebase main\nM  src/lib.rs\n";
    const VcsText view(text);
    const auto with_capability = read_vcs_block_input(text, kRoutes / "vcs_aliases");
    const auto echoed = parse_vcs_command_line(text, kRoutes / "vcs_aliases");
    EXPECT_FALSE(ToolBlockTests(VcsKind::Git, view, echoed, with_capability).status());
    const auto without = read_vcs_block_input(text, std::nullopt);
    const std::optional<VcsCommandLine> none;
    EXPECT_TRUE(ToolBlockTests(VcsKind::Git, view, none, without).status());
}

// With the switch on, even plain words match with full confidence, and a status block that is
// otherwise copied is reported as ai-compact.
TEST(VcsPlugin, AiRoadsAreReachedOnlyWithTheSwitchOn) {
    const ScopedVcsThreadSwitches switches(true, 2);
    EXPECT_EQ(detect_in(VcsPlugin{}, "plain words\n"), (Detection{true, 1.0f}));
    EXPECT_EQ(compress_with(VcsPlugin{}, kGitStatusLong).metadata, (Metadata{{"mode", "ai-compact"}, {"tool", "git"}}));
}

// The number 2 has no effect while the switch is off. With the switch on, 5 lies outside the
// accepted range and is treated as no forced family, so plain words stay unmatched.
TEST(VcsPlugin, ForcedFamilyCountsOnlyWithTheSwitchOn) {
    const ScopedVcsThreadSwitches switches(false, 2);
    EXPECT_EQ(detect_in(VcsPlugin{}, "plain words\n"), (Detection{}));
    const ScopedVcsThreadSwitches out_of_range(true, 5);
    EXPECT_EQ(detect_in(VcsPlugin{}, "plain words\n"), (Detection{}));
}

}  // namespace
}  // namespace zantibrel
