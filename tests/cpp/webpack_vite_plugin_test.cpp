/*
 * Checks how bundler output is recognised, normalized and folded: runs of update lines, asset
 * tables, module lists and build statistics each shrink to a count. Table tests call the
 * compaction and the size functions directly, with a context that holds no dictionary. The last
 * tests run the whole plugin in a harness, where a length guard comes first and long hashes turn
 * into dictionary macros. Expected texts are complete, so they also fix which lines must survive a
 * fold.
 */
#include "plugins/webpack_vite_plugin/webpack_vite_plugin.hpp"

#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "plugin_harness.hpp"
#include "plugins/webpack_vite_plugin/asset_table.hpp"

namespace zantibrel {
namespace {

// Each copy gets its own newline, so a text that itself holds a newline adds two lines per copy.
std::string repeated(std::string_view line, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) (out += line) += '\n';
    return out;
}

// The context is static because callers get a reference to it. It is built around a null pointer,
// so the compaction tests run without macros.
const PluginContext& no_dictionary() {
    static const PluginContext context(nullptr);
    return context;
}

TEST(WebpackVitePlugin, DetectIsCaseSensitiveAndDistNeedsAFileKind) {
    const WebpackVitePlugin plugin;
    // A weaker match on a dist path gives 0.7, and every other result, a refusal included, carries
    // 0.9. The lowercase "vite v5.0.0" counts only with "ready in" after it, while the uppercase
    // banner counts with "ready" alone.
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
    // The first hash has exactly 20 lowercase hex digits and starts after a dot. One digit fewer,
    // capital letters or a letter directly in front leave the text alone. Seconds are marked only
    // with a decimal part, so "3s" stays.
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
    // Three copies give six lines but name one file. The fold therefore reports 1 module, as it
    // counts different paths, and 6 suppressed lines.
    const std::string hmr_pair = "[vite] hmr update /src/App.vue\n3 modules transformed.";
    // Folds have a minimum size: two asset rows or four built modules stay as they are, three rows
    // or five modules fold. A table's heading counts as a suppressed line but not as an item, so
    // three rows under one heading read "3 items" and "4 lines". Totals add up per column: 0.46 +
    // 1.39 + 98.21 = 100.06 kB, and gzip 0.30 + 0.72 + 31.02 = 32.04 kB. Nested module groups
    // count too, three groups over seven lines in the longer case.
    const std::pair<std::string, std::string> cases[] = {
        {repeated(hmr_pair, 3), "[HMR] 1 modules updated\n(6 hmr update lines suppressed)\n"},
        {repeated("12:00:01 [vite] hmr update /src/App.vue", 3),
         "[HMR] 1 modules updated\n(3 hmr update lines suppressed)\n"},
        {"10:15:03 AM [vite] hmr update /src/App.vue, /src/style.css\n"
         "10:15:09 AM [vite] hmr update /src/App.vue (x2)\nnext line",
         "[HMR] 2 modules updated; 1 line repeated (x2)\n(2 hmr update lines suppressed)\nnext line\n"},
        {"[vite] hmr update /src/a.vue, /src/b.css\n[vite] hmr update /src/a.vue\n[vite] hmr update /src/c.vue",
         "[HMR] 3 modules updated\n(3 hmr update lines suppressed)\n"},
        {"[vite] hmr update /src/App.vue (x3 after a long editing session)\n3 modules transformed.\nnext line",
         "[vite] hmr update /src/App.vue (x3 after a long editing session)\n3 modules transformed.\nnext line\n"},
        {"  Asset      Size  Chunks             Chunk Names\nmain.js   2 MiB    main  [emitted]\n"
         "x.js  2 MB  [emitted]\nraw.js 512 bytes [emitted]\nafter the table",
         "[FRONTEND_ASSETS: 3 items, 2 MiB + 2 MB total]\n(4 asset table lines suppressed)\nafter the table\n"},
        {"dist/index.html                   0.46 kB │ gzip:  0.30 kB\n"
         "dist/assets/index-4sK2hL3e.css    1.39 kB │ gzip:  0.72 kB\n"
         "dist/assets/index-BxDf2A1c.js    98.21 kB │ gzip: 31.02 kB\n✓ built in 1.23s",
         "[FRONTEND_ASSETS: 3 items, 100.06 kB total, gzip 32.04 kB]\n(3 asset table lines suppressed)\n"
         "✓ built in 1.23s\n"},
        {"   4kB  dist/licenses.txt\n  37kB  dist/sourcemap-register.js\n1192kB  dist/index.js\n"
         "1233kB  [1044ms] - ncc 0.38.1",
         "[FRONTEND_ASSETS: 3 items, 1233 kB total]\n(3 asset table lines suppressed)\n1233kB  [1044ms] - ncc "
         "0.38.1\n"},
        {"dist/index.html               389 B    311ms\ndist/index.8b1f0a6c.css      1.42 KB    164ms\n"
         "dist/index.3d214d75.js     143.05 KB    627ms\n",
         "[FRONTEND_ASSETS: 3 items, 144.85 KB total, per-file times left out]\n(3 asset table lines suppressed)\n"},
        // A bundle the tool marks large is a warning: it stands, outside the fold.
        {"dist/vendor.5c2f8a1e.js  \u26A0\uFE0F  2.41 MB  3.12s\ndist/index.8b1f0a6c.css  41.2 KB  164ms\n"
         "dist/worker.2c9d1e77.js  12.06 KB  97ms\ndist/index.html  389 B  12ms\n",
         "dist/vendor.5c2f8a1e.js  \u26A0\uFE0F  2.41 MB  3.12s\n"
         "[FRONTEND_ASSETS: 3 items, 53.64 KB total, per-file times left out]\n(3 asset table lines suppressed)\n"
         "[BUILD_SUMMARY] 1 warnings in this block\n"},
        {"  File (web)                            Size       Gzip\n"
         "  dist/static/css/index.7c6f8a1e.css    0.31 kB    0.22 kB\n"
         "  dist/index.html                       0.39 kB    0.26 kB\n"
         "  dist/static/js/index.2b5c9a0f.js      1.5 kB     0.83 kB\n\n  Total: 2.2 kB (gzip: 1.3 kB)",
         "[FRONTEND_ASSETS: 3 items, 2.20 kB total, Gzip 1.31 kB]\n(4 asset table lines suppressed)\n\n"
         "  Total: 2.2 kB (gzip: 1.3 kB)\n"},
        {"dist/index.html      0.46 kB\ndist/assets/index.css  1.2 kB\nthe end of the whole output",
         "dist/index.html      0.46 kB\ndist/assets/index.css  1.2 kB\nthe end of the whole output\n"},
        {repeated("[./src/module.js] 1 KiB {main} [built]", 5), "[MODULES] 5 modules built\n"},
        {repeated("[./src/module.js] 1 KiB {main} [built]", 4) + "x",
         repeated("[./src/module.js] 1 KiB {main} [built]", 4) + "x\n"},
        {"modules by path ./src/ 12 KiB\n  ./src/a.js 1 KiB\n  ./src/b.js 1 KiB\n\nnot indented here",
         "[MODULES] 1 module groups\n(3 module group lines suppressed)\n\nnot indented here\n"},
        {"modules by path ./src/ 954 bytes\n  modules by path ./src/components/*.js 216 bytes\n"
         "    ./src/components/Cart.js 106 bytes [built]\n    ./src/components/Header.js 97 bytes [built]\n"
         "  modules by path ./src/*.js 522 bytes\n    ./src/index.js 371 bytes [built]\n"
         "    ./src/cart.js 74 bytes [built]\nnext line",
         "[MODULES] 3 module groups\n(7 module group lines suppressed)\nnext line\n"},
        {std::string("Hash: ") + std::string(43, 'a') +
             "\nTime: 20ms\nBuilt at: now\nVersion: webpack 4\n"
             "Time: compiled in 5ms\nand " +
             std::string(40, '-'),
         "(4 build stats lines suppressed)\nTime: compiled in 5ms\nand " + std::string(40, '-') + "\n"},
    };
    // The result ends in a newline even where the input has none.
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(compact_build_output(input, no_dictionary()), expected) << input;
}

// A stats line a kept line stands under stays over it, and is counted where
// a fold stands for that line; a row written otherwise than the table's
// (vite's bar between its columns) is another tool's, and ends the table.
TEST(WebpackViteCompaction, KeepsALinesHeadingAndATablesOwnRows) {
    // In the first case the one-row table is too short to fold, so "Built at" stays above it and
    // only the version line is counted. In the second the module list does fold, so the same line
    // is counted with the statistics. In the third the row with the bar splits the table, and
    // neither side is long enough to fold.
    const std::pair<std::string, std::string> cases[] = {
        {"Version: webpack 4.46.0\nBuilt at: now\n    Asset      Size  Chunks\nmain.js  1.2 MiB    main  [emitted]",
         "(1 build stats lines suppressed)\nBuilt at: now\n    Asset      Size  Chunks\n"
         "main.js  1.2 MiB    main  [emitted]\n"},
        {"Built at: now\n  modules by path ./src/ 12 KiB\n    ./src/a.js 1 KiB\n    ./src/b.js 1 KiB",
         "(1 build stats lines suppressed)\n[MODULES] 1 module groups\n(3 module group lines suppressed)\n"},
        {"    Asset      Size  Chunks\ndist/x.css  47.65 kB \u2502 gzip: 15.88 kB\nmain.js  1.2 MiB    main  [emitted]",
         "    Asset      Size  Chunks\ndist/x.css  47.65 kB \u2502 gzip: 15.88 kB\nmain.js  1.2 MiB    main  "
         "[emitted]\n"},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(compact_build_output(input, no_dictionary()), expected) << input;
}

TEST(WebpackViteCompaction, SummaryCountsEachErrorAndWarningOnce) {
    // The sign and the word "warning:" stand on the same line, yet each line counts once, giving 3
    // and not 6. The repeated lines are also kept in full, hash included.
    const std::string block = repeated("\u26A0\uFE0F warning: big chunk 0123456789abcdef0123", 3);
    // The heading and the parse failure below it are two errors, as each line is counted by
    // itself.
    EXPECT_EQ(compact_build_output(block + "ERROR in ./a.js\nModule parse failed: x\n", no_dictionary()),
              block + "ERROR in ./a.js\nModule parse failed: x\n[BUILD_SUMMARY] 2 errors, 3 warnings in this block\n");
    // A count of zero is left out, so this summary names no warnings.
    EXPECT_EQ(compact_build_output("ERROR in ./a.js\nERROR in ./b.js\n", no_dictionary()),
              "ERROR in ./a.js\nERROR in ./b.js\n[BUILD_SUMMARY] 2 errors in this block\n");
    // Without its variation selector the sign is no warning-block mark.
    EXPECT_EQ(compact_build_output(repeated("\u26A0 warning: x", 3), no_dictionary()),
              repeated("\u26A0 warning: x", 3) + "[BUILD_SUMMARY] 3 warnings in this block\n");
}

TEST(WebpackViteCompaction, ReadsSizesInTheUnitsWritten) {
    using webpack_vite::read_size;
    using webpack_vite::SizeWords;
    using webpack_vite::WrittenSize;
    // The last number says how many words the size used: 2 when the unit is a word of its own, 1
    // when it is joined to the number. The middle field keeps the decimals as written, which later
    // sets the precision of a sum. A comma is accepted only before a group of three digits, so
    // "1,2045" is no size.
    const std::tuple<std::string_view, std::string_view, std::optional<SizeWords>> cases[] = {
        {"2", "MiB", SizeWords{WrittenSize{2.0, 0, "MiB"}, 2}},
        {"2MB", "", SizeWords{WrittenSize{2.0, 0, "MB"}, 1}},
        {"98.21", "kB", SizeWords{WrittenSize{98.21, 2, "kB"}, 2}},
        {"1233kB", "[1044ms]", SizeWords{WrittenSize{1233.0, 0, "kB"}, 1}},
        {"1,204.77", "kB", SizeWords{WrittenSize{1204.77, 2, "kB"}, 2}},
        {"1,2045", "kB", std::nullopt},
        {"389", "B", SizeWords{WrittenSize{389.0, 0, "B"}, 2}},
        {"512", "bytes", SizeWords{WrittenSize{512.0, 0, "bytes"}, 2}},
        {"1.02s", "", std::nullopt},
        {"v5.0", "kB", std::nullopt},
        {"12", "modules", std::nullopt},
    };
    for (const auto& [word, next, expected] : cases) {
        const auto size = read_size(word, next);
        // This assertion ends the test on a mismatch, so below it `expected` holds a value
        // whenever `size` does.
        ASSERT_EQ(size.has_value(), expected.has_value()) << word;
        if (size) {
            EXPECT_EQ(size->size, expected->size) << word;
            EXPECT_EQ(size->words, expected->words) << word;
        }
    }
}

TEST(WebpackViteCompaction, SumsSizesInTheUnitMostRowsWrite) {
    using webpack_vite::WrittenSize;
    // The result takes the unit of most rows and the largest number of decimals written: 1.2 MiB
    // is 1228.8 KiB, and with 640 and 12.5 that makes 1881.3. Capital "KB" steps by 1024, unlike
    // "kB": 389 B is 0.38 KB, and the sum is 144.85, where steps of 1000 would give 144.86.
    const std::pair<std::vector<WrittenSize>, std::string_view> cases[] = {
        {{{0.46, 2, "kB"}, {1.39, 2, "kB"}, {98.21, 2, "kB"}}, "100.06 kB"},
        // A megabyte beside kilobytes is a thousand of them, not 1024 KiB.
        {{{1.5, 1, "MB"}, {250.0, 0, "kB"}, {250.0, 0, "kB"}}, "2000.0 kB"},
        {{{1.2, 1, "MiB"}, {640.0, 0, "KiB"}, {12.5, 1, "KiB"}}, "1881.3 KiB"},
        {{{389.0, 0, "B"}, {1.42, 2, "KB"}, {143.05, 2, "KB"}}, "144.85 KB"},
        // No sure ratio between decimal and binary units: each summed apart.
        {{{2.0, 0, "MiB"}, {2.0, 0, "MB"}, {1.0, 0, "MB"}}, "3 MB + 2 MiB"},
    };
    for (const auto& [sizes, expected] : cases) EXPECT_EQ(webpack_vite::sum_in_written_units(sizes), expected);
}

TEST(WebpackVitePlugin, CompressGuardsLengthAndInternsHashes) {
    testing::PluginHarness harness;
    const WebpackVitePlugin plugin;
    // These are statistics lines of the kind that fold in longer slices, but the 44 bytes fall
    // below the guard, so the text must come back as it was.
    const std::string short_slice = "Hash: 123\nVersion: webpack 4.46.0\nTime: 9ms\n";
    // Pins the slice under the guard; a longer one would test folding instead.
    ASSERT_LT(short_slice.size(), 50u);
    EXPECT_EQ(testing::only_text(harness.run(plugin, short_slice)), short_slice);
    const std::string plain = "nothing folds in this slice of plain text at all";
    // The text is 48 bytes and the added word takes it to 53, past the guard. With nothing to fold
    // it comes back without an added newline.
    const std::string unchanged = plain + " here";
    EXPECT_EQ(testing::only_text(harness.run(plugin, unchanged)), unchanged);

    const std::string hashed = "emitted main.0123456789abcdef0123.js and more text after it\n";
    const std::string out = testing::only_text(harness.run(plugin, hashed));
    // Only the hash is replaced, and the dot and file ending around it stay. It is the first macro
    // of this harness, hence number 1.
    EXPECT_EQ(out, "emitted main.$M1.js and more text after it\n");
    // The dictionary is built after the run, since the run is what adds the macro to the manager.
    const Dictionary dictionary = harness.manager->build_dictionary();
    const std::string* hash = dictionary.macros.find("$M1");
    ASSERT_NE(hash, nullptr);
    EXPECT_EQ(*hash, "0123456789abcdef0123");
}

TEST(WebpackVitePlugin, MustShowAssetTable) {
    testing::PluginHarness harness;
    const WebpackVitePlugin plugin;
    // The statistics and the table fold into separate notes, three lines and four, the heading
    // being the fourth. The total is 1228.8 + 640 + 12.5 = 1881.3 KiB, and the entrypoint line
    // after the table is kept.
    const std::string input =
        "Hash: 4f2a9c1b7d3e8a6f0b5c\nVersion: webpack 4.46.0\nTime: 2314ms\n"
        "  Asset      Size  Chunks             Chunk Names\n"
        "main.js   1.2 MiB    main  [emitted]  main\nvendor.js   640 KiB  vendor  [emitted]  vendor\n"
        "style.css  12.5 KiB    main  [emitted]  main\nEntrypoint main = main.js style.css";
    EXPECT_EQ(testing::only_text(harness.run(plugin, input)),
              "(3 build stats lines suppressed)\n[FRONTEND_ASSETS: 3 items, 1881.3 KiB total]\n"
              "(4 asset table lines suppressed)\n"
              "Entrypoint main = main.js style.css\n");
}

// A value of another type gives an error message and leaves the settings as they were, so folding
// is still on. The plugin's own config type replaces them, and an empty result means success.
TEST(WebpackVitePlugin, ConfigureTakesOnlyItsRecord) {
    WebpackVitePlugin plugin;
    EXPECT_EQ(plugin.configure(std::any(1)), std::optional<std::string>("Invalid config type"));
    EXPECT_TRUE(plugin.config().fold_runs);
    EXPECT_EQ(plugin.configure(std::any(WebpackViteConfig{false, false})), std::nullopt);
    EXPECT_FALSE(plugin.config().fold_runs);
}

}  // namespace
}  // namespace zantibrel
