#include "plugins/webpack_vite_plugin/webpack_vite_plugin.hpp"

#include <string>

#include <gtest/gtest.h>

#include "plugin_harness.hpp"

namespace zantibrel {
namespace {

std::string repeated(std::string_view line, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) (out += line) += '\n';
    return out;
}

const PluginContext& no_dictionary() {
    static const PluginContext context(nullptr);
    return context;
}

TEST(WebpackVitePlugin, DetectIsCaseSensitiveAndDistNeedsAFileKind) {
    const WebpackVitePlugin plugin;
    const std::pair<std::string_view, Detection> cases[] = {
        {"VITE v5.0.0  ready", {true, 0.9f}},
        {"vite v5.0.0", {false, 0.9f}},
        {"vite v5.0.0 ready in 300 ms", {true, 0.9f}},
        {"Hash: 4f2a", {true, 0.9f}},
        {"end Hash:", {false, 0.9f}},
        {"Child mini-css-extract-plugin", {true, 0.9f}},
        {"dist/ is empty", {false, 0.9f}},
        {"dist/index.js.map", {true, 0.7f}},
        {"", {false, 0.9f}},
    };
    for (const auto& [text, expected] : cases) {
        SliceInput slice;
        slice.text_storage = text;
        EXPECT_EQ(plugin.detect(slice), expected) << text;
    }
}

TEST(WebpackVitePlugin, NormalizeMarksHashesAndTimes) {
    const WebpackVitePlugin plugin;
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"main.0123456789abcdef0123.js", "main.[HASH].js"},
        {"id 0123456789abcdef012 kept", "id 0123456789abcdef012 kept"},
        {"id 0123456789ABCDEF0123 kept", "id 0123456789ABCDEF0123 kept"},
        {"x0123456789abcdef0123", "x0123456789abcdef0123"},
        {"in 120ms and 1.5s but 3s", "in [TIME] and [TIME] but 3s"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(plugin.normalize(text), expected) << text;
}

TEST(WebpackViteCompaction, FoldsRunsTablesAndNoise) {
    const std::string hmr_pair = "[vite] hmr update /src/App.vue\n3 modules transformed.";
    const std::pair<std::string, std::string> cases[] = {
        {repeated(hmr_pair, 3), "[HMR] 3 modules updated\n"},
        {repeated("12:00:01 [vite] hmr update /src/App.vue", 3), "[HMR] 2 modules updated\n"},
        {"[vite] hmr update /src/App.vue (x3 after a long editing session)\n3 modules transformed.\nnext line",
         "[vite] hmr update /src/App.vue (x3 after a long editing session)\nnext line\n"},
        {"  Asset      Size  Chunks             Chunk Names\nmain.js   2 MiB    main  [emitted]\n"
         "x.js  2 MB  [emitted]\nraw.js 512 bytes [emitted]\nafter the table",
         "[FRONTEND_ASSETS: 4 items, 4096.0 KiB total]\nafter the table\n"},
        {"dist/index.html      0.46 kB\ndist/assets/index.css  1.2 kB\nthe end of the whole output",
         "dist/index.html      0.46 kB\ndist/assets/index.css  1.2 kB\nthe end of the whole output\n"},
        {repeated("[./src/module.js] 1 KiB {main} [built]", 5), "[MODULES] 5 modules built\n"},
        {repeated("[./src/module.js] 1 KiB {main} [built]", 4) + "x",
         repeated("[./src/module.js] 1 KiB {main} [built]", 4) + "x\n"},
        {"modules by path ./src/ 12 KiB\n  ./src/a.js 1 KiB\n  ./src/b.js 1 KiB\n\nnot indented here",
         "[MODULES] 3 module groups\n\nnot indented here\n"},
        {std::string("Hash: ") + std::string(43, 'a') +
             "\nTime: 20ms\nBuilt at: now\nVersion: webpack 4\n"
             "Time: compiled in 5ms\nand " +
             std::string(40, '-'),
         "(4 build stats lines suppressed)\nTime: compiled in 5ms\nand " + std::string(40, '-') + "\n"},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(compact_build_output(input, no_dictionary()), expected) << input;
}

TEST(WebpackViteCompaction, SummaryCountsEachErrorAndWarningOnce) {
    const std::string block = repeated("\u26A0\uFE0F warning: big chunk 0123456789abcdef0123", 3);
    EXPECT_EQ(compact_build_output(block + "ERROR in ./a.js\nModule parse failed: x\n", no_dictionary()),
              block + "ERROR in ./a.js\nModule parse failed: x\n[BUILD_SUMMARY] 2 errors, 3 warnings in this block\n");
    EXPECT_EQ(compact_build_output("ERROR in ./a.js\nERROR in ./b.js\n", no_dictionary()),
              "ERROR in ./a.js\nERROR in ./b.js\n[BUILD_SUMMARY] 2 errors in this block\n");
    // Without its variation selector the sign is no warning-block mark.
    EXPECT_EQ(compact_build_output(repeated("\u26A0 warning: x", 3), no_dictionary()),
              repeated("\u26A0 warning: x", 3) + "[BUILD_SUMMARY] 3 warnings in this block\n");
}

TEST(WebpackViteCompaction, ExtractsSizesInKiB) {
    const std::pair<std::string_view, std::optional<double>> cases[] = {
        {"a.js 2 MiB", 2048.0},           {"a.js 2MB", 2048.0}, {"a.js 12.5 KiB", 12.5}, {"a.js 3 kB", 3.0},
        {"a.js 512 bytes", std::nullopt},
    };
    for (const auto& [line, expected] : cases) EXPECT_EQ(extract_size_kb(line), expected) << line;
}

TEST(WebpackVitePlugin, CompressGuardsLengthAndInternsHashes) {
    testing::PluginHarness harness;
    const WebpackVitePlugin plugin;
    const std::string short_slice = "Hash: 123\nVersion: webpack 4.46.0\nTime: 9ms\n";
    ASSERT_LT(short_slice.size(), 50u);
    EXPECT_EQ(testing::only_text(harness.run(plugin, short_slice)), short_slice);
    const std::string plain = "nothing folds in this slice of plain text at all";
    const std::string unchanged = plain + " here";
    EXPECT_EQ(testing::only_text(harness.run(plugin, unchanged)), unchanged);

    const std::string hashed = "emitted main.0123456789abcdef0123.js and more text after it\n";
    const std::string out = testing::only_text(harness.run(plugin, hashed));
    EXPECT_EQ(out, "emitted main.$M1.js and more text after it\n");
    const Dictionary dictionary = harness.manager->build_dictionary();
    const std::string* hash = dictionary.macros.find("$M1");
    ASSERT_NE(hash, nullptr);
    EXPECT_EQ(*hash, "0123456789abcdef0123");
}

TEST(WebpackVitePlugin, MustShowAssetTable) {
    testing::PluginHarness harness;
    const WebpackVitePlugin plugin;
    const std::string input =
        "Hash: 4f2a9c1b7d3e8a6f0b5c\nVersion: webpack 4.46.0\nTime: 2314ms\n"
        "  Asset      Size  Chunks             Chunk Names\n"
        "main.js   1.2 MiB    main  [emitted]  main\nvendor.js   640 KiB  vendor  [emitted]  vendor\n"
        "style.css  12.5 KiB    main  [emitted]  main\nEntrypoint main = main.js style.css";
    EXPECT_EQ(testing::only_text(harness.run(plugin, input)),
              "(3 build stats lines suppressed)\n[FRONTEND_ASSETS: 4 items, 1881.3 KiB total]\n"
              "Entrypoint main = main.js style.css\n");
}

TEST(WebpackVitePlugin, ConfigureTakesOnlyItsRecord) {
    WebpackVitePlugin plugin;
    EXPECT_EQ(plugin.configure(std::any(1)), std::optional<std::string>("Invalid config type"));
    EXPECT_TRUE(plugin.config().fold_runs);
    EXPECT_EQ(plugin.configure(std::any(WebpackViteConfig{false, false})), std::nullopt);
    EXPECT_FALSE(plugin.config().fold_runs);
}

}  // namespace
}  // namespace zantibrel
