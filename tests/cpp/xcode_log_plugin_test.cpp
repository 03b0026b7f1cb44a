/*
 * Checks how lines of an Xcode build log become short records opened by $XC, how those records
 * turn back into log lines, and how a text is recognised as such a log. Compaction runs once as a
 * free function with no dictionary manager, so records can be compared literally, and once through
 * the plugin harness, whose dictionary is then handed to the restore. Detection is checked as a
 * share of counted lines, then on generated single lines against reference patterns.
 */
#include "plugins/xcode_log_plugin/xcode_log_plugin.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/utils/regex.hpp"
#include "base/utils/unicode_space.hpp"
#include "core/rehydration_pipeline/restore_bound.hpp"
#include "address_space_cap.hpp"
#include "plugin_harness.hpp"

namespace zantibrel {
namespace {

using testing::AddressSpaceCap;
using Expected = std::optional<std::string>;

const std::string kStep = "CompileC /tmp/build/a.o /src/app/a.m (in target 'App' from project 'App')";

TEST(XcodeLogPlugin, LinesBecomeCompactLinesWithoutADictionary) {
    const PluginContext bare{std::shared_ptr<DictionaryManager>()};
    // Bars separate the fields, so a step whose path holds one stays as it was, while a tool's
    // arguments come last and may hold one. Only adjacent /dev/null lines share a probe count: the
    // x between them gives x2 and then x1. Repeated "cd " prefixes collapse, but a second blank
    // stops that and leaves "cd /x" as the path.
    const std::pair<std::string, std::string> cases[] = {
        {kStep, "$XC|C|CompileC|/tmp/build/a.o|/src/app/a.m|(in target 'App' from project 'App')\n"},
        {"Ld   /tmp/App  (in target 'App')", "$XC|C|Ld|/tmp/App||(in target 'App')\n"},
        {"Ld a b c (in target 'App')", "Ld a b c (in target 'App')\n"},
        {"Ld a|b (in target 'App')", "Ld a|b (in target 'App')\n"},
        {"  /usr/bin/clang -c a.c ", "$XC|B|2|/usr/bin/clang|-c a.c \n"},
        {"\t/usr/bin/clang -x|y", "$XC|B|1|/usr/bin/clang|-x|y\n"},
        {"    cd /x", "$XC|CD|4|/x\n"},
        {"cd cd /x ", "$XC|CD|0|/x\n"},
        {"cd  cd /x", "$XC|CD|0|cd /x\n"},
        {"cd", "cd\n"},
        {"  Using response file: /r.resp\r\n", "$XC|RF|2|/r.resp\n"},
        {"a clang /dev/null\nb clang /dev/null\nx\nlibtool /dev/null", "$XC|PROBE|x2\nx\n$XC|PROBE|x1\n"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(compact_xcode_log(text, bare), expected) << text;
}

TEST(XcodeLogPlugin, RestoreRewritesOnlyItsLines) {
    XcodeLogPlugin plugin;
    const Dictionary dict;
    // nullopt means no line was rewritten. Otherwise the whole text comes back: untouched lines
    // keep their CRLF, rewritten ones end in a bare line feed. A probe record holds just a count,
    // so it stays. An indent of "+1" reads as 1 and "x" as 0, while 2000000000 leaves the record
    // as text.
    const std::pair<std::string, Expected> cases[] = {
        {"$XC|CD|4|/x\n$XC|B|2|/usr/bin/clang|-c a.c\n$XC|PROBE|x5",
         "    cd /x\n  /usr/bin/clang -c a.c\n$XC|PROBE|x5\n"},
        {"a\r\nb", std::nullopt},
        {"keep\r\n$XC|C|Ld|/tmp/App||(in target 'App')\r\n", "keep\r\nLd /tmp/App (in target 'App')\n"},
        {"$XC|RF|+1|/r\n$XC|B|x|/b|y\n$XC|CD|2\n", " Using response file: /r\n/b y\n$XC|CD|2\n"},
        {"$XC|B|2000000000|/b|y", "$XC|B|2000000000|/b|y\n"},
        {"see $XC|B|1|/b|y\n", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(plugin.decompress(text, dict), expected) << text;
}

TEST(XcodeLogPlugin, RestoreRefusesALinePastTheBoundBeforeBuildingIt) {
    // An indent just within the bound and one byte more of line: gigabytes
    // of blanks would be built and copied before the bound was checked.
    const AddressSpaceCap cap(std::size_t{256} << 20);
    // 1073741824 is 2^30, four times the 256 MiB cap, so a restore that built the indent first
    // would run out of memory instead of throwing RestoreBoundExceeded.
    for (const std::string_view line : {"$XC|B|1073741824|/b|y\n", "$XC|CD|1073741824|/x\n"}) {
        EXPECT_THROW((void)XcodeLogPlugin{}.decompress(line, Dictionary{}), RestoreBoundExceeded) << line;
    }
}

TEST(XcodeLogPlugin, RoundTripThroughTheDictionary) {
    XcodeLogPlugin plugin;
    testing::PluginHarness harness;
    const std::string log = kStep + "\n    /usr/bin/clang -x objective-c -c /src/app/a.m -o /tmp/build/a.o\n" + kStep +
                            "\n    /usr/bin/clang -x objective-c -c /src/app/a.m -o /tmp/build/a.o";
    const std::string out = testing::only_text(harness.run(plugin, log));
    // An uncompacted step would still hold this text, with a blank rather than a bar before the
    // parenthesis.
    EXPECT_EQ(out.find("/src/app/a.m (in"), std::string::npos) << out;
    // The log has no final line feed, but compaction ends each line with one, so the restored text
    // is longer by that byte.
    EXPECT_EQ(plugin.decompress(out, harness.manager->build_dictionary()), log + "\n");
}

TEST(XcodeLogPlugin, DetectCountsTheFirstTwentyLines) {
    XcodeLogPlugin plugin;
    // With 20 lines ahead of it, the xcodebuild line is the twenty-first and must not count: 4 of
    // 20 gives 0.2 and matches, whereas 3 of 20 gives 0.15 and does not.
    const auto detect = [&](int hits, int others) {
        std::string text;
        for (int i = 0; i < hits; ++i) text += "  /usr/bin/ld -o x\n";
        for (int i = 0; i < others; ++i) text += "other\n";
        text += "xcodebuild\n";
        SliceInput slice;
        slice.text_storage = std::string_view(text);
        return plugin.detect(slice);
    };
    EXPECT_EQ(detect(4, 16), (Detection{true, 0.2f}));
    EXPECT_EQ(detect(3, 17), (Detection{false, 0.15f}));
    // The project folder is replaced where its name ends in a dash and a suffix; Plain has none
    // and stays.
    EXPECT_EQ(plugin.normalize("/Users/me/Library/DerivedData/MyApp-abcdefgh1234/Build/x /DerivedData/Plain/y"),
              "/Users/me/Library/DerivedData/[PROJECT]/Build/x /DerivedData/Plain/y");
}

// One-line slices built slot by slot (steps and tool lines, indents of
// other scripts, the tool's path further on a shell line, lower-case
// commands): a line counts wherever a pattern alone takes it, a tool line
// only where it is indented.
TEST(XcodeLogPlugin, DetectLineTestsAgreeWithThePatternsAlone) {
    const std::string space(re::kSpace);
    const std::string not_space = "[^" + std::string(re::kSpaceChars) + "]";
    const Regex step("^(?P<cmd>[A-Z][a-zA-Z0-9_]+)" + space + "+(?P<dest>" + not_space + "+)(?:" + space + "+(?P<src>" +
                     not_space + "+))?" + space + "+(?P<rest>\\(in target.*)$");
    const Regex tool("^(?P<indent>" + space + "*)(?P<bin>/Applications/Xcode\\.app/" + not_space + "+|/usr/bin/" +
                     not_space + "+)" + space + "+(?P<args>.*)$");
    const std::vector<std::vector<std::string_view>> slots = {
        {"", "  ", "\u3000", "$ "},
        {"", "CompileSwift", "Ld", "cp", "/usr/bin/", "/usr/bin/clang", "/Applications/Xcode.app/x"},
        {"", " ", "\t", "\u00a0"},
        {"", "/tmp/a.o", "normal", "-c"},
        {"", " ", " /src/a.m "},
        {"", "(in target 'App' from project 'App')", "(in target", "x"},
    };
    const XcodeLogPlugin plugin;
    std::mt19937 random(13);
    // The slots combine to 4*7*4*4*3*4 = 5376 lines, so each is drawn between three and four times
    // on average. The fixed seed makes a failure repeatable.
    for (int round = 0; round < 20000; ++round) {
        std::string line;
        for (const auto& choices : slots) {
            line += choices[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(random)];
        }
        SliceInput slice;
        slice.text_storage = std::string_view(line);
        const bool indented = !line.empty() && trim_start_unicode_space(line).size() < line.size();
        // The tool pattern also takes an empty indent, so the indent is required separately here.
        const bool counts = step.is_match(line) || (indented && tool.is_match(line));
        EXPECT_EQ(plugin.detect(slice), (Detection{counts, counts ? 1.0f : 0.0f})) << line;
    }
}

}  // namespace
}  // namespace zantibrel
