#include "plugins/xcode_log_plugin/xcode_log_plugin.hpp"

#include <gtest/gtest.h>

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
    EXPECT_EQ(out.find("/src/app/a.m (in"), std::string::npos) << out;
    EXPECT_EQ(plugin.decompress(out, harness.manager->build_dictionary()), log + "\n");
}

TEST(XcodeLogPlugin, DetectCountsTheFirstTwentyLines) {
    XcodeLogPlugin plugin;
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
    EXPECT_EQ(plugin.normalize("/Users/me/Library/DerivedData/MyApp-abcdefgh1234/Build/x /DerivedData/Plain/y"),
              "/Users/me/Library/DerivedData/[PROJECT]/Build/x /DerivedData/Plain/y");
}

}  // namespace
}  // namespace zantibrel
