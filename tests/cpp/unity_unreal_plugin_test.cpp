/*
 * Tests the compaction of game engine logs, both through the plugin and through compact_engine_log
 * directly. Long runs of asset-loading lines fold into one count, and GUIDs move into the
 * dictionary that the harness's manager builds, leaving a macro in the text. Detection,
 * normalising and configuration are checked apart from that, on bare plugin objects.
 */
#include "plugins/unity_unreal_plugin/unity_unreal_plugin.hpp"

#include <string>

#include <gtest/gtest.h>

#include "plugin_harness.hpp"

namespace zantibrel {
namespace {

// Thirty-two upper-case hex digits, the only form that is replaced during compaction.
constexpr std::string_view kGuid = "0123456789ABCDEF0123456789ABCDEF";

std::string asset_lines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "Loading Object Mesh0" + std::to_string(i) + "\n";
    return text;
}

TEST(UnityUnrealPlugin, AssetRunFoldsAndGuidsBecomeOneMacro) {
    // Used twice in the input, so both places must share the macro $M1 and the dictionary must
    // hold a single entry.
    const std::string warning = "LogLinker: Warning: Missing asset " + std::string(kGuid);
    const std::string input =
        "LogHAL: Display: Platform File Chunk Install is disabled\n" + asset_lines(6) + warning + "\n" + warning + "\n";
    testing::PluginHarness harness;
    const PluginOutput out = harness.run(UnityUnrealPlugin(), input);
    EXPECT_EQ(out.plugin_name, "unity_unreal");
    EXPECT_EQ(testing::only_text(out),
              "LogHAL: Display: Platform File Chunk Install is disabled\n[ENGINE_ASSETS: 6 objects loaded]\n"
              "LogLinker: Warning: Missing asset $M1\nLogLinker: Warning: Missing asset $M1\n");
    const auto macros = harness.manager->build_dictionary().macros;
    ASSERT_EQ(macros.size(), 1u);
    EXPECT_EQ(macros.begin()->first, "$M1");
    EXPECT_EQ(macros.begin()->second, kGuid);
}

TEST(UnityUnrealPlugin, DetectByPhrasesThenByLoadedAssetFiles) {
    // A phrase outranks a file name: the first row also loads a .uasset file but scores 0.9, not
    // the 0.8 of the .mat row. A file name without "Loading" is not enough. Rejected texts still
    // carry 0.9, so the comparison covers that value too.
    const std::pair<std::string_view, Detection> cases[] = {
        {"LogHAL: x\nLoading a.uasset", {true, 0.9f}},
        {"Loading materials/stone.mat", {true, 0.8f}},
        {"Unloading 3 unused assets", {true, 0.9f}},
        {"stone.uasset", {false, 0.9f}},
        {"", {false, 0.9f}},
    };
    for (const auto& [text, expected] : cases) {
        SliceInput slice;
        slice.text_storage = text;
        EXPECT_EQ(UnityUnrealPlugin().detect(slice), expected) << text;
    }
}

TEST(CompactEngineLog, FiveAssetLinesStayAndOnlyWholeUpperCaseGuidsChange) {
    // Has no manager behind it; folding must work without one.
    const PluginContext no_dictionary(nullptr);
    // Five lines are the longest run left alone; the sixth makes it fold. The prefab line after
    // such a run is neither counted nor swallowed.
    EXPECT_EQ(compact_engine_log(asset_lines(5), no_dictionary), asset_lines(5));
    EXPECT_EQ(compact_engine_log(asset_lines(6) + "Loading prefab Hero.prefab", no_dictionary),
              "[ENGINE_ASSETS: 6 objects loaded]\nLoading prefab Hero.prefab\n");
    testing::PluginHarness harness;
    const std::string lower = "id 0123456789abcdef0123456789abcdef";
    // Thirty-three hex digits in a row: the GUID inside must not be cut out of the longer number.
    const std::string longer = "id 0" + std::string(kGuid);
    // Line endings come out as "\n", and the last line gains one it did not have.
    EXPECT_EQ(compact_engine_log(lower + "\r\n" + longer, harness.context), lower + "\n" + longer + "\n");
    EXPECT_EQ(compact_engine_log("", harness.context), "");
}

TEST(UnityUnrealPlugin, OutputIsNeverLongerThanTheSlice) {
    testing::PluginHarness harness;
    // Compaction alone would end the line with a line feed and make it one byte longer, so the
    // plugin has to hand back the slice as it was.
    EXPECT_EQ(testing::only_text(harness.run(UnityUnrealPlugin(), "LogHAL: no final line feed")),
              "LogHAL: no final line feed");
}

TEST(UnityUnrealPlugin, NormalizeMarksGuidsAndAddresses) {
    // An address takes from 8 to 16 digits: of the twenty in the second row the last four remain,
    // and the seven of the third are too few.
    const std::pair<std::string, std::string> cases[] = {
        {"asset " + std::string(kGuid) + " at 0x7ffe12345678", "asset [GUID] at 0x[ADDR]"},
        {"0x0123456789abcdef0123", "0x[ADDR]0123"},
        {"0x1234567", "0x1234567"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(UnityUnrealPlugin().normalize(text), expected) << text;
}

TEST(UnityUnrealPlugin, ConfigureTakesItsOwnRecordOnly) {
    UnityUnrealPlugin plugin;
    // A wrong type is reported as a message, not thrown; nullopt means the record was accepted.
    EXPECT_EQ(plugin.configure(std::any(1)), "Invalid config type");
    EXPECT_EQ(plugin.configure(std::any(UnityUnrealConfig{false, false})), std::nullopt);
    EXPECT_FALSE(plugin.config().fold_assets);
}

}  // namespace
}  // namespace zantibrel
