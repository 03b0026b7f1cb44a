/*
 * Checks how the output of JavaScript tools is shortened, from a single fold up to the whole
 * plugin. The first tests are tables: a compactor gets a text split into lines, starts at the
 * first one and returns either a FoldedRun, which is the replacement text with the number of lines
 * it stands for, or nullopt when it declines. The walk tests then drive
 * apply_advanced_compression, which copies lines and puts folds where runs start. The last ones
 * take NodejsPlugin through detect, compress, normalize and configure.
 */
#include "plugins/nodejs_plugin/nodejs_plugin.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/utils/line_rules.hpp"
#include "plugin_harness.hpp"
#include "plugins/nodejs_plugin/compactors.hpp"

namespace zantibrel {

// GoogleTest finds PrintTo by argument-dependent lookup, which does not look through
// using-directives, so the function has to stand outside the unnamed namespace below.
void PrintTo(const FoldedRun& run, std::ostream* os) { *os << "{\"" << run.text << "\", " << run.consumed << "}"; }

namespace {

struct FoldCase {
    std::string_view name;
    std::string lines;  // LF-joined
    // nullopt means that the compactor declines. Otherwise consumed counts input lines from the
    // first one, blank lines included, and not the lines of the new text.
    FoldResult expected;
};

// The split lines are string_views, so text has to outlive the call. The null second argument says
// that the length of a barren run is not wanted; ADeclinedRunWithNothingToReportNotesItsLength
// asks for it.
FoldResult fold(FoldResult (*compactor)(RemainingLines, std::size_t*), const std::string& text) {
    const std::vector<std::string_view> lines = split_lines_crlf_or_lf(text);
    return compactor(lines, nullptr);
}

void expect_folds(FoldResult (*compactor)(RemainingLines, std::size_t*), std::initializer_list<FoldCase> cases) {
    for (const FoldCase& c : cases) {
        EXPECT_EQ(fold(compactor, c.lines), c.expected) << c.name;
    }
}

// Ends the last line with LF too, so text appended to it starts on a new line. Appended text that
// itself opens with LF therefore puts a blank line in between, which counts as consumed.
std::string repeated(std::string_view line, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) (out += line) += '\n';
    return out;
}

TEST(NodejsPnpm, FoldsDeprecationsAndPackagesWhenShorter) {
    // In the third row Packages, the peer warning, three deprecations, two Progress lines and a
    // blank line make 8 consumed. Deprecations and Packages are told in the head, so the
    // suppressed count is 1, for the Progress line that a later one replaced. In the last row
    // npm's warning is left for another compactor and does not raise deprecated from 0.
    expect_folds(
        compress_pnpm_install,
        {
            {"five warnings and done", repeated("WARN deprecated abcd", 5) + "Done in 2s",
             FoldedRun{"[PNPM] install deprecated=5\nDone in 2s\n", 6}},
            {"packages then done is longer", "Packages: +3\nDone in 1s", std::nullopt},
            {"a warning other than a deprecation stays, later progress wins and the earlier is counted",
             "Packages: +120\n WARN  Issues with peer dependencies found\n" + repeated("WARN deprecated abcd", 3) +
                 "Progress: resolved 1\nProgress: resolved 120, done\n\nsomething else",
             FoldedRun{"[PNPM] install deprecated=3 Packages: +120\n(1 pnpm install lines suppressed)\n"
                       "WARN  Issues with peer dependencies found\nProgress: resolved 120, done\n",
                       8}},
            {"quiet lines are counted",
             repeated("WARN deprecated abcd", 4) + "Lockfile is up to date, resolution step is skipped\n"
                                                   "Already up to date\nDone in 1s",
             FoldedRun{"[PNPM] install deprecated=4\n(2 pnpm install lines suppressed)\nDone in 1s\n", 7}},
            {"npm's warning is not pnpm's: the run ends before it",
             "Packages: +1\nnpm WARN deprecated inflight@1.0.6: not supported\nDone in 1s",
             FoldedRun{"[PNPM] install deprecated=0 Packages: +1\n", 1}},
        });
}

// The fold ends with the last step line. What yarn writes after it, such as success, info lists
// and Done, stays outside the run, so a list is not parted from its heading.
TEST(NodejsYarn, ClassicInstallFoldsItsStepsToCountsAndItsReportStays) {
    // In the first row the command line, four steps, an info and a warning make 7 lines; the peer
    // warning is counted and also written, which leaves 6 suppressed. In the second the
    // deprecation is counted but not written, so all 6 lines are suppressed. Without any step
    // line, as in the last two rows, nothing is folded.
    expect_folds(
        compress_yarn_install,
        {
            {"classic install",
             "yarn install v1.22.19\n[1/4] Resolving packages...\n[2/4] Fetching packages...\n"
             "info fsevents@2.3.2: The platform \"linux\" is incompatible with this module.\n"
             "[3/4] Linking dependencies...\nwarning \" > react-dom@18\" has unmet peer dependency.\n"
             "[4/4] Building fresh packages...\nsuccess Saved lockfile.\nDone in 12.34s.\nnext",
             FoldedRun{"[YARN] install warnings=1 steps=4 (6 yarn install lines suppressed)\n"
                       "warning \" > react-dom@18\" has unmet peer dependency.\n",
                       7}},
            {"a deprecation is counted, the lockfile line stays after the fold",
             "yarn install v1.22.19\n[1/4] Resolving packages...\nwarning request@2.88.2: request has been "
             "deprecated, see https://github.com/request/request/issues/3142\n[2/4] Fetching packages...\n"
             "[3/4] Linking dependencies...\n[4/4] Building fresh packages...\nsuccess Saved lockfile.\n"
             "Done in 3.10s.",
             FoldedRun{"[YARN] install warnings=1 steps=4 (6 yarn install lines suppressed)\n", 6}},
            {"what yarn add reports after its steps stays, each list under its heading",
             "yarn install v1.22.22\n[1/4] Resolving packages...\n[2/4] Fetching packages...\n"
             "[3/4] Linking dependencies...\n[4/4] Building fresh packages...\nsuccess Saved 1 new dependency.\n"
             "info Direct dependencies\n└─ axios@1.7.2\nDone in 3.42s.",
             FoldedRun{"[YARN] install warnings=0 steps=4 (5 yarn install lines suppressed)\n", 5}},
            {"nothing counted", "yarn install v1\nsomething", std::nullopt},
            {"a line of prose opening with warning is no install",
             "warning results no matter where the `Buffer()` usage occurs.\n\n### DEP0006", std::nullopt},
        });
}

// Dropped lines are replaced by a count at their own place, so deprecations before and after the
// added line give two notes and not one sum. The added line is written anew from its count and
// time, which drops the audited part. A fold needs such a line at the margin, with a count above
// 0.
TEST(NodejsNpm, AddedLineIsRebuiltAndEveryDeprecationIsCountedWhereItStood) {
    const std::string deprecation = "npm WARN deprecated inflight@1.0.6: This module is not supported";
    // The first row consumes 5: two deprecations, a blank line, the added line and the found line;
    // a second added line ends the run. Where the added line has no number to rebuild from, it is
    // copied and the run goes on to the next one, so that row consumes 4.
    expect_folds(compress_npm_install,
                 {
                     {"two deprecations before",
                      repeated(deprecation, 2) + "\nadded 312 packages, and audited 313 packages in 9s\n"
                                                 "found 0 vulnerabilities\nadded 1 packages",
                      FoldedRun{"(2 npm deprecation warning lines suppressed)\nadded 312 packages in 9s\n"
                                "found 0 vulnerabilities\n",
                                5}},
                     {"three deprecations", repeated(deprecation, 3) + "added 7 packages in 1s",
                      FoldedRun{"(3 npm deprecation warning lines suppressed)\nadded 7 packages in 1s\n", 4}},
                     {"one after the added line", "added 457 packages, and audited 458 packages in 1s\n" + deprecation,
                      FoldedRun{"added 457 packages in 1s\n(1 npm deprecation warning lines suppressed)\n", 2}},
                     {"one on each side, each where it stood",
                      deprecation + "\nadded 3 packages in 2s\n\n" + deprecation + "\n\nfound 0 vulnerabilities",
                      FoldedRun{"(1 npm deprecation warning lines suppressed)\nadded 3 packages in 2s\n"
                                "(1 npm deprecation warning lines suppressed)\nfound 0 vulnerabilities\n",
                                6}},
                     {"script banners and funding notes counted where they stood",
                      deprecation + "\n> app@1.0.0 postinstall\n> node scripts/setup.js\n"
                                    "added 383 packages, and audited 384 packages in 12s\n"
                                    "54 packages are looking for funding\n  run `npm fund` for details\n"
                                    "found 0 vulnerabilities",
                      FoldedRun{"(1 npm deprecation warning lines suppressed)\n(2 npm script banner lines suppressed)\n"
                                "added 383 packages in 12s\n(2 npm funding note lines suppressed)\n"
                                "found 0 vulnerabilities\n",
                                7}},
                     {"an added line without a count stays as written",
                      repeated(deprecation, 2) + "added some packages in 1s\nadded 2 packages in 1s",
                      FoldedRun{"(2 npm deprecation warning lines suppressed)\nadded some packages in 1s\n"
                                "added 2 packages in 1s\n",
                                4}},
                     {"indented added line ends the run", "   added 5 packages in 1s", std::nullopt},
                     {"a count of 0 declines", "added 0 packages in 1s\n\n", std::nullopt},
                 });
}

// The head counts every diagnostic of the block, but at most five are written out. Indented
// reasons stay with their error, while source lines and underlines become a count.
TEST(NodejsTsc, CountsDiagnosticsKeepsTheFirstFiveWithTheirReasonsAndSaysWhatItLeftOut) {
    std::string frames;
    // Each turn adds four lines: the diagnostic, a blank one, the source line and its underline.
    // Three turns and the Found line make 13 consumed. Blank lines are not counted as frame, so 6
    // are suppressed.
    for (int i = 1; i <= 3; ++i) {
        frames += "src/a.ts(" + std::to_string(i) + ",1) - error TS2322: Type 'x' is not assignable.\n";
        frames += "\n  " + std::to_string(i) + " const a: number = 'x';\n    ~\n";
    }
    const std::string reason_lines =
        "src/web/checkout.ts:18:14 - error TS2322: Type '{ sku: number; }' is not assignable to type 'Item'.\n"
        "  Types of property 'sku' are incompatible.\n"
        "    Type 'number' is not assignable to type 'string'.\n";
    // Here the source line starts at the margin with its number. Three reason lines and these four
    // make 7 for each error, so two errors and the Found line consume 15.
    const std::string frame =
        "\n18 export const m: Item = { sku: raw.sku, qty: raw.qty, price: raw.price, note: raw.note };\n"
        "                ~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~\n\n";
    const std::string reasons = reason_lines + frame + reason_lines + frame;
    std::string seven;
    for (int i = 1; i <= 7; ++i)
        seven += "f.ts:" + std::to_string(i) + ":1 - warning TS6133: 'v' is declared but never used.\n";
    // A line such as error Command failed names no place in a file and is no diagnostic, so the
    // second row stops at 7 and leaves it to the walk.
    expect_folds(
        compress_tsc_output_v2,
        {
            {"three with frames", frames + "Found 3 errors in the same file.",
             FoldedRun{"[TSC] 3 errors, 0 warnings in this block\n"
                       "src/a.ts(1,1) - error TS2322: Type 'x' is not assignable.\n"
                       "src/a.ts(2,1) - error TS2322: Type 'x' is not assignable.\n"
                       "src/a.ts(3,1) - error TS2322: Type 'x' is not assignable.\n"
                       "(6 code frame lines suppressed)\n"
                       "Found 3 errors in the same file.\n",
                       13}},
            {"seven, five written", seven + "error Command failed with exit code 2.",
             FoldedRun{"[TSC] 0 errors, 7 warnings in this block\n" + seven.substr(0, seven.find("f.ts:6")) +
                           "(2 further diagnostic lines suppressed)\n",
                       7}},
            {"reasons under an error are kept, its frame counted", reasons + "Found 2 errors in the same file.",
             FoldedRun{"[TSC] 2 errors, 0 warnings in this block\n" + reason_lines + reason_lines +
                           "(4 code frame lines suppressed)\nFound 2 errors in the same file.\n",
                       15}},
            {"singular found line is not consumed, so the lone line declines",
             "a.ts:1:1 - error TS1005: ';' expected.\nFound 1 error.", std::nullopt},
        });
}

// At most four findings are written for the whole run, not for each file, and the later ones
// become a count where they stood. File headers are kept throughout, and the head covers findings
// that were not written too.
TEST(NodejsEslint, CountsRulesKeepsEveryHeaderAndCountsLaterFindingsWhereTheyStood) {
    const std::string header = "/src/app.js\n";
    std::string twelve;
    for (int i = 1; i <= 12; ++i) twelve += "  " + std::to_string(i) + ":5  error  'x' is not defined  no-undef\n";
    std::string three_files;
    // A file takes four lines here, hence 12 consumed for three. The first two files use up the
    // four written findings, so /c.js keeps its header above a count of 2.
    for (const char* file : {"/a.js\n", "/b.js\n", "/c.js\n"}) {
        three_files +=
            std::string(file) + "  1:1  error  Missing semicolon  semi\n  2:1  error  Unexpected var  no-var\n\n";
    }
    // A closing line is consumed when it states problems: header, twelve findings and summary make
    // 14 in the first row, while the fourth stops at 2. Without a summary the head is counted from
    // the findings. The rule list names errors and is left out when there are none.
    expect_folds(
        compress_eslint_output,
        {
            {"one header, twelve errors", header + twelve + "\u2716 12 problems (12 errors, 0 warnings)",
             FoldedRun{
                 "[ESLINT] 12 problems (12 errors, 0 warnings) in this block\n[ESLINT] Top errors: no-undef (12)\n" +
                     header + twelve.substr(0, twelve.find("  5:5")) + "(8 eslint finding lines suppressed)\n",
                 14}},
            {"one header, eight errors", header + twelve.substr(0, twelve.find("  9:5")),
             FoldedRun{"[ESLINT] 8 problems (8 errors, 0 warnings) in this block\n[ESLINT] Top errors: no-undef (8)\n" +
                           header + twelve.substr(0, twelve.find("  5:5")) + "(4 eslint finding lines suppressed)\n",
                       9}},
            {"three files, ties in order of appearance", three_files + "closing remark",
             FoldedRun{
                 "[ESLINT] 6 problems (6 errors, 0 warnings) in this block\n[ESLINT] Top errors: semi (3), no-var (3)\n"
                 "/a.js\n  1:1  error  Missing semicolon  semi\n  2:1  error  Unexpected var  no-var\n"
                 "/b.js\n  1:1  error  Missing semicolon  semi\n  2:1  error  Unexpected var  no-var\n"
                 "/c.js\n(2 eslint finding lines suppressed)\n",
                 12}},
            {"warnings only, summary without problems is not consumed",
             "/w.js\n  3:1  warning  Unexpected console  no-console\n\u2716 done",
             FoldedRun{"[ESLINT] 1 problems (0 errors, 1 warnings) in this block\n/w.js\n  3:1  warning  Unexpected "
                       "console  no-console\n",
                       2}},
            {"nothing counted", "/n.js\n  7:1  note  only\n", std::nullopt},
        });
}

// The suppressed count is attached to the first head line that is written: to Built when modules
// were counted, otherwise to Main assets. The verdict line is kept as it stands.
TEST(NodejsWebpack, ModulesTimeAndAssets) {
    // The assets named are the first two in order of output, not the largest: b.js with 9 KiB is
    // left out. In the third row the path counts as a module beside its 2, so 1 + 2 + 7 gives 10;
    // its blank line is consumed but not counted among the stats lines.
    expect_folds(compress_webpack_output,
                 {
                     {"modules and time", "42 modules\nwebpack 5.0.0 compiled successfully in 1234ms",
                      FoldedRun{"[WEBPACK] Built 42 modules (1 build stats lines suppressed)\n"
                                "webpack 5.0.0 compiled successfully in 1234ms\n",
                                2}},
                     {"three assets, no module count",
                      "asset main.js 1.2 KiB [emitted]\nasset a.css 3 KiB\nasset b.js 9 KiB\n"
                      "webpack 5.0.0 compiled successfully in 1234 ms",
                      FoldedRun{"[WEBPACK] Main assets: main.js (1.2 KiB), a.css (3 KiB) (3 build stats lines "
                                "suppressed)\nwebpack 5.0.0 compiled successfully in 1234 ms\n",
                                4}},
                     {"no time without in", "  ./src/x.js 2 modules\n7 modules\n\nwebpack 5 compiled with 1 warning",
                      FoldedRun{"[WEBPACK] Built 10 modules (2 build stats lines suppressed)\n"
                                "webpack 5 compiled with 1 warning\n",
                                4}},
                     {"compile line alone", "webpack 5.0.0 compiled successfully in 3ms", std::nullopt},
                 });
}

// webpack 5 writes a group's module count at its line's end and a module's
// size with its unit: each stats line is counted, the verdict stays; a
// flagged module stays under the group lines it stands under.
TEST(NodejsWebpack, Webpack5StatsAreCountedAndTheVerdictStays) {
    // A group line without a module count adds nothing and a module line adds 1, so the first row
    // gives 6 + 5 + 1 + 1 = 13. A concatenated module also brings the modules after its plus sign,
    // 1 + 2 = 3 in the second row, unless an orphan line counts them already: the third row is 10
    // + 6 + 1 + 1 + 1 = 19. Lines that are kept are not counted as suppressed: in the last row two
    // groups and two flagged modules are written, which leaves 1 of the 5 stats lines.
    expect_folds(
        compress_webpack_output,
        {
            {"a production build",
             "asset main.js 95.3 KiB [emitted] [minimized] (name: main) 1 related asset\n"
             "asset index.html 512 bytes [emitted]\norphan modules 12.4 KiB [orphan] 6 modules\n"
             "runtime modules 1.04 KiB 5 modules\ncacheable modules 118 KiB\n"
             "  ./src/index.tsx 1.91 KiB [built] [code generated]\n  ./src/App.tsx 5.44 KiB [built] [code generated]\n"
             "webpack 5.89.0 compiled successfully in 2311 ms\nnext",
             FoldedRun{"[WEBPACK] Built 13 modules (7 build stats lines suppressed)\n"
                       "[WEBPACK] Main assets: main.js (95.3 KiB), index.html (512 bytes)\n"
                       "webpack 5.89.0 compiled successfully in 2311 ms\n",
                       8}},
            {"a module at the margin, a concatenated one, an entrypoint",
             "asset main.js 98 bytes [emitted] [minimized] (name: main)\n"
             "Entrypoint main [big] 309 KiB = main.js 308 KiB\n./src/index.js + 2 modules 242 bytes [built]\n"
             "webpack 5.75.0 compiled successfully in 318 ms",
             FoldedRun{"[WEBPACK] Built 3 modules (3 build stats lines suppressed)\n"
                       "[WEBPACK] Main assets: main.js (98 bytes)\nwebpack 5.75.0 compiled successfully in 318 ms\n",
                       4}},
            {"a module concatenated into another is counted once, among the orphans",
             "runtime modules 6.6 KiB 10 modules\norphan modules 591 bytes [orphan] 6 modules\n"
             "  ./src/index.js + 6 modules 962 bytes [built] [code generated]\n"
             "  ./src/admin.js + 2 modules 292 bytes [built] [code generated]\n"
             "  ./node_modules/acme-charts/index.js 334 KiB [built] [code generated]\n"
             "webpack 5.75.0 compiled successfully in 643 ms",
             FoldedRun{"[WEBPACK] Built 19 modules (5 build stats lines suppressed)\n"
                       "webpack 5.75.0 compiled successfully in 643 ms\n",
                       6}},
            {"the stats end where an error begins",
             "asset main.js 1.2 KiB [emitted] (name: main)\n./src/index.js 39 bytes [built] [code generated]\n\n"
             "ERROR in ./src/App.js 5:4\nwebpack 5.89.0 compiled with 1 error in 312 ms",
             FoldedRun{"[WEBPACK] Built 1 modules (2 build stats lines suppressed)\n"
                       "[WEBPACK] Main assets: main.js (1.2 KiB)\n",
                       3}},
            {"a module flagged with its error stays under its group",
             "asset main.js 1.2 KiB [emitted] (name: main)\ncacheable modules 412 bytes\n"
             "  ./src/index.js 371 bytes [built] [code generated]\n  ./src/App.js 41 bytes [built] [1 error]\n\n"
             "ERROR in ./src/App.js 3:4",
             FoldedRun{"[WEBPACK] Built 2 modules (2 build stats lines suppressed)\n"
                       "[WEBPACK] Main assets: main.js (1.2 KiB)\ncacheable modules 412 bytes\n"
                       "  ./src/App.js 41 bytes [built] [1 error]\n",
                       5}},
            {"flagged modules keep each group above them once, outermost first",
             "modules by path ./src/ 954 bytes\n  modules by path ./src/components/*.js 324 bytes\n"
             "    ./src/components/Cart.js 94 bytes [built] [code generated] [1 warning]\n"
             "    ./src/components/Orders.js 112 bytes [built] [1 error]\n"
             "  ./src/index.js 371 bytes [built] [code generated]\n"
             "webpack 5.75.0 compiled with 1 error and 1 warning in 826 ms",
             FoldedRun{"[WEBPACK] Built 3 modules (1 build stats lines suppressed)\n"
                       "modules by path ./src/ 954 bytes\n  modules by path ./src/components/*.js 324 bytes\n"
                       "    ./src/components/Cart.js 94 bytes [built] [code generated] [1 warning]\n"
                       "    ./src/components/Orders.js 112 bytes [built] [1 error]\n"
                       "webpack 5.75.0 compiled with 1 error and 1 warning in 826 ms\n",
                       6}},
        });
}

// The run's own summary lines the fold does not restate ("Test Suites:",
// "Snapshots:", "Ran all") stay as written.
TEST(NodejsJest, SuitesTestsTimeAndFailures) {
    // The Tests line gives the head when there is one, with passed moved to the front; otherwise
    // the PASS and FAIL lines are counted. Details under a FAIL line are kept with their opening
    // blank line, but the duration behind the suite's name is dropped. After Test Suites at most
    // five more lines are read, blank ones included: in the last row 1 + 1 + 5 = 7 are consumed
    // and Ran all stays outside.
    expect_folds(
        compress_jest_output,
        {
            {"passing run",
             "PASS a.test.js\nPASS b.test.js\nTest Suites: 2 passed, 2 total\n"
             "Tests:       1 failed, 2 skipped, 40 passed, 43 total\n\nTime:        2.5 s\nRan all test suites.",
             FoldedRun{"[JEST] Tests: 40 passed, 1 failed, 2 skipped (43 total, 2.5)\n"
                       "Test Suites: 2 passed, 2 total\nRan all test suites.\n",
                       7}},
            {"failure details",
             "FAIL src/x.test.js (5 s)\n\n  \u25cf x > works\n    expect(1).toBe(2)\n    Received: 1\n    at "
             "x.test.js:3\n"
             "PASS y.test.js\nTest Suites: 1 failed, 1 passed, 2 total\nnext",
             FoldedRun{"[JEST] Suites: 1 passed, 1 failed in this block\n"
                       "[JEST] Failed suites: src/x.test.js (see details below)\n"
                       "\n  \u25cf x > works\n    expect(1).toBe(2)\n    Received: 1\n    at x.test.js:3\n"
                       "Test Suites: 1 failed, 1 passed, 2 total\n",
                       8}},
            {"only five summary lines", "PASS a.js\nTest Suites: 1 passed\n\n\n\n\n\nRan all",
             FoldedRun{"[JEST] Suites: 1 passed, 0 failed in this block\nTest Suites: 1 passed\n", 7}},
        });
}

TEST(NodejsWalk, CopiesLinesAndFallsThroughDecliningTriggers) {
    // Lines are written with LF, so CRLF is changed and a missing last line break is added, but
    // empty input stays empty. A line that no compactor takes is copied and the next one is tried
    // afresh, which is how > jest comes to stand before its fold. Without a Tests line the time
    // goes behind the suite counts, as (1).
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", ""},
        {"a\r\nb", "a\nb\n"},
        // pnpm declines (not shorter), no other compactor folds it.
        {"WARN deprecated abc\nx", "WARN deprecated abc\nx\n"},
        {"npm WARN deprecated a@1\nnpm WARN deprecated b@1\nnpm WARN deprecated c@1\nadded 3 packages in 1s\n",
         "(3 npm deprecation warning lines suppressed)\nadded 3 packages in 1s\n"},
        // npm's output behind a time stamp is no pnpm install.
        {"2024-01-01T00:00:00Z npm WARN deprecated inflight@1.0.6: This module is not supported\n"
         "2024-01-01T00:00:00Z added 457 packages in 1s\n",
         "2024-01-01T00:00:00Z npm WARN deprecated inflight@1.0.6: This module is not supported\n"
         "2024-01-01T00:00:00Z added 457 packages in 1s\n"},
        {"> jest\nPASS a.test.js\nTest Suites: 1 passed, 1 total\nTime: 1 s",
         "> jest\n[JEST] Suites: 1 passed, 0 failed in this block (1)\nTest Suites: 1 passed, 1 total\n"},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(apply_advanced_compression(input), expected) << input;
}

// Besides nullopt, a compactor reports how many leading lines form a run that it recognised but
// found nothing to report in. A caller can pass over that many lines at once; otherwise each line
// of a long run could start the same scan again, and the work would grow with the square of its
// length.
TEST(NodejsWalk, ADeclinedRunWithNothingToReportNotesItsLength) {
    struct Case {
        FoldResult (*compactor)(RemainingLines, std::size_t*);
        std::string lines;
        std::size_t barren;
    };
    // The length covers the whole run: the yarn row has two command lines and the blank one
    // between, which makes 3, and stops before next. In npm's row the added line belongs to the
    // run although x is no count.
    const Case cases[] = {
        {compress_yarn_install, "yarn install\n\nyarn install\nnext", 3},
        {compress_npm_install, "npm WARN deprecated a\nnpm WARN deprecated b\nadded x packages\nnext", 3},
        {compress_eslint_output, "/a.js\n1:1  note\n/b.js\n", 3},
        {compress_webpack_output, "asset x\nwebpack 5 compiled in 1ms\n", 2},
    };
    for (const Case& c : cases) {
        const std::vector<std::string_view> lines = split_lines_crlf_or_lf(c.lines);
        std::size_t barren = 0;
        EXPECT_EQ(c.compactor(lines, &barren), std::nullopt) << c.lines;
        EXPECT_EQ(barren, c.barren) << c.lines;
    }
    // Every line of such a run is still copied.
    std::string many;
    // Two thousand deprecations without an added line are one long barren run. The text already
    // ends with LF, so it must come back byte for byte.
    for (int i = 0; i < 2000; ++i) many += "npm WARN deprecated pkg" + std::to_string(i) + "\n";
    EXPECT_EQ(apply_advanced_compression(many), many);
}

// Some keywords match in any case, as ViTe and NPM do, others only as written, as node_modules
// does. The confidence is 0.85 in each row, also where nothing matched, because the whole
// Detection is compared.
TEST(NodejsPlugin, DetectsKeywordsExactOrInAnyCase) {
    const NodejsPlugin plugin;
    // Keywords inside other words do not count: invite holds vite and majestic holds jest. Nor do
    // error names such as ZeroDivisionError. A bare stack trace is refused, although its first
    // line is of a kind that matches alone, while the same trace behind npm ERR! is taken, so the
    // verdict depends on the text as a whole.
    const std::pair<std::string_view, bool> cases[] = {
        {"", false},
        {"ViTe ready", true},
        {"ERROR: disk full", false},
        {"TypeError: x is undefined", true},
        {"AT MODULE.load", false},
        {"    at Module._compile (node:internal)", true},
        {"see node_modules/x", true},
        {"NODE_MODULES", false},
        {"$ NPM install", true},
        {"Found error TS2322", true},
        {"TypeError: Cannot read properties of undefined\n    at totalOf (/app/orders.js:9:23)\n"
         "    at Module._compile (node:internal/modules/cjs/loader:1521:14)",
         false},
        {"Error: boom\n    at run (/app/node_modules/x/index.js:1:1)", false},
        {"npm ERR! Error: boom\n    at run (/app/node_modules/x/index.js:1:1)", true},
        {"E       FileNotFoundError: [Errno 2] No such file", false},
        {"FAILED test_a.py::test_b - ZeroDivisionError: division by zero", false},
        {"we invite you to the majestic hall", false},
        {"  RangeError: bad length", true},
    };
    for (const auto& [text, matched] : cases) {
        SliceInput slice;
        slice.text_storage = text;
        EXPECT_EQ(plugin.detect(slice), (Detection{matched, 0.85f})) << text;
    }
}

// The walk ends its last line with LF, which would make the first text one byte longer. The
// expected text has no LF there, so when nothing is gained the input itself has to come back.
TEST(NodejsPlugin, CompressFoldsAndNeverLengthens) {
    testing::PluginHarness harness;
    const NodejsPlugin plugin;
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"npm run build:prod\ndone", "npm run build:prod\ndone"},
        {"> jest\nPASS a.test.js\nPASS b.test.js\nTest Suites: 2 passed, 2 total\n"
         "Tests:       1 failed, 2 skipped, 40 passed, 43 total\nSnapshots:   0 total\nTime:        2.5 s\n"
         "Ran all test suites.",
         "> jest\n[JEST] Tests: 40 passed, 1 failed, 2 skipped (43 total, 2.5)\nTest Suites: 2 passed, 2 total\n"
         "Snapshots:   0 total\nRan all test suites.\n"},
        {"", ""},
    };
    for (const auto& [input, expected] : cases) {
        const PluginOutput out = harness.run(plugin, input);
        EXPECT_EQ(testing::only_text(out), expected) << input;
        EXPECT_EQ(out.plugin_name, "nodejs");
    }
}

// Neither input line belongs to a fold, so both are kept lines. The path must be gone, but the
// form of its placeholder is left open; the message without a path must survive word for word.
TEST(NodejsPlugin, KeptLinesHavePathsAsPlaceholders) {
    testing::PluginHarness harness;
    const NodejsPlugin plugin;
    const std::string input =
        "Error: Cannot find module 'left-pad'\n"
        "    at Module._resolveFilename (/home/dev/project/node_modules/some/deep/lib/loader.js:15:3)\n";
    const std::string out = testing::only_text(harness.run(plugin, input));
    EXPECT_EQ(out.find("/home/dev/project/node_modules"), std::string::npos) << out;
    EXPECT_NE(out.find("Error: Cannot find module 'left-pad'\n"), std::string::npos) << out;
}

TEST(NodejsPlugin, NormalizeCopiesAndConfigureTakesOnlyItsRecord) {
    NodejsPlugin plugin;
    EXPECT_EQ(plugin.normalize("a 123ms\r\n"), "a 123ms\r\n");
    // configure answers with an error text, or with nullopt on success. std::any gives out a value
    // only as its exact type, so an int is refused, and the next check shows that the default
    // stayed in force.
    EXPECT_EQ(plugin.configure(std::any(42)), std::optional<std::string>("Invalid config"));
    EXPECT_TRUE(plugin.config().fold_installs);
    // The record is filled by position and its first value ends up in fold_installs, so a field
    // added before that one would change what this line sets.
    EXPECT_EQ(plugin.configure(std::any(NodejsConfig{false, true})), std::nullopt);
    EXPECT_FALSE(plugin.config().fold_installs);
}

}  // namespace
}  // namespace zantibrel
