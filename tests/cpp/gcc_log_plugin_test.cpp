/*
 * Checks how gcc build logs are compacted, from single lines up to whole slices, by comparing
 * exact output strings, mostly in tables of cases. The folding tests fill a GccCompactionState
 * through classify, line by line with indexes, before they ask it for folds or summaries. Paths
 * become placeholders that a DictionaryManager numbers in the order they are interned, so tests
 * intern in a fixed order or start from a fresh manager. Whole-slice tests run the plugin through
 * PluginHarness, whose manager later builds the dictionary that turns placeholders back into
 * paths.
 */
#include <gtest/gtest.h>

#include "core/dictionary_engine/dictionary_expansion.hpp"
#include "core/timestamp_converter/timestamp_converter.hpp"
#include "base/utils/line_rules.hpp"
#include "plugin_harness.hpp"
#include "plugins/gcc_log_plugin/ctest_cmake_lines.hpp"
#include "plugins/gcc_log_plugin/diagnostics_folding.hpp"
#include "plugins/gcc_log_plugin/finalize.hpp"
#include "plugins/gcc_log_plugin/gcc_log_plugin.hpp"
#include "plugins/gcc_log_plugin/legend_renumbering.hpp"
#include "plugins/plugin_support/plugin_config.hpp"
#include "plugins/gcc_log_plugin/tool_lines.hpp"

namespace zantibrel {
namespace {

using gcc_log::compact_gcc_line;

// Both views point at string literals in the tables, which live as long as the program. A case
// built from a temporary string would leave a dangling view.
struct LineCase {
    std::string_view line;
    std::string_view compact;
};

// Without a dictionary manager every placeholder form is the path itself.
TEST(GccLogLines, CompactFormsWithoutManager) {
    // A line that fits a form only in part has to come back byte for byte, as the ld line with no
    // object named does. A percent mark stays in front of the $GCC, $MAKE and $SKIP forms but is
    // dropped before "-- Configuring done". Without a percent mark, a make line keeps its
    // "make[1]" in front of the tag and a skipped file's line begins with a blank.
    const LineCase cases[] = {
        {" \t  ", ""},
        {"[3/10] Building CXX object a.o", "$NINJA 3/10 CXX a.o"},
        {"[4/10] Building C object b.o", "$NINJA 4/10 CC b.o"},
        {"[5/10] Linking CXX executable app", "$NINJA 5/10 LINK app"},
        {"[6/10] Running custom command gen", "$NINJA 6/10 CUSTOM gen"},
        {"[3/10] Generating docs", "$NINJA 3/10 Generating docs"},
        {"/usr/bin/ld: m.o: in function 'main': a.c:(.text+0x1c): undefined reference to 'foo'",
         "$LD m.o:main a.c:(.text+0x1c): undefined reference to 'foo'"},
        {"/usr/bin/ld: m.o: undefined reference to 'foo'", "$LD m.o undefined reference to 'foo'"},
        {"/usr/bin/ld: undefined reference", "/usr/bin/ld: undefined reference"},
        {"a.c:(.text+0x1c): undefined reference to 'foo'", "$LD a.c .text+0x1c undef foo"},
        {"a.c:(.text+0x1c): undefined reference to `foo'", "$LD a.c .text+0x1c undef foo"},
        // Without the offset in brackets, or a quote after the words: no linker line.
        {"src/tool.c:4: undefined reference to `missing_helper'",
         "src/tool.c:4: undefined reference to `missing_helper'"},
        {"a.c:(.text+0x1c): undefined reference to foo", "a.c:(.text+0x1c): undefined reference to foo"},
        {"a.c:(.text+0x1c):  undefined reference to 'foo'", "a.c:(.text+0x1c):  undefined reference to 'foo'"},
        {"[ 40%] a.c:3:5: warning: unused variable [-Wunused-variable]",
         "[ 40%] $GCC a.c:3:5 warning unused variable [-Wunused-variable]"},
        {"a.c:3:5: warning: unused variable [-Wunused-variable]",
         "$GCC a.c:3:5 warning unused variable [-Wunused-variable]"},
        {"a.c:3:5: fatal error: x.h: No such file", "$GCC a.c:3:5 fatal error x.h: No such file"},
        {"a.c:3:5: error: ", "$GCC a.c:3:5 error "},
        {"make[1]: Entering directory '/b'", "make[1] $MAKE 1 Entering /b"},
        {"[ 10%] make[2]: Leaving directory '/b'", "[ 10%] $MAKE 2 Leaving /b"},
        {"make[1]: Entering directory '/b]'", "make[1] $MAKE 1 Entering /b]"},
        {"skipping x", " $SKIP x"},
        {"[ 5%] skipping x", "[ 5%] $SKIP x"},
        {"error: no file:line:column here", "error: no file:line:column here"},
        {"g++ -c -I/usr/include/foo (./src/a.c) x.c", "g++ -c -I/usr/include/foo (./src/a.c) x.c"},
        {"[ 45%] Building CXX object x.o", "[ 45%] Building CXX object x.o"},
        // CTest's failures keep their words; other test lines are compacted.
        {"  1 - unit tests (Failed)", "  1 - unit tests (Failed)"},
        {"2/3 Test #2: beta ...***Failed  0.02 sec", "2/3 Test #2: beta ...***Failed  0.02 sec"},
        {"Errors while running CTest", "Errors while running CTest"},
        {" The following tests FAILED:", " The following tests FAILED:"},
        {"1/3 Test #1: alpha ......   Passed    0.01 sec", "$CTEST pass #1 alpha"},
        {"  3 - other (Not Run)", "  3 - other (Not Run)"},
        {"    Start 1: alpha", "$CTEST start Start_1:_alpha"},
        {"-- The CXX compiler identification is GNU 13.2.0", "$CMAKE CXX=GNU 13.2.0"},
        {"[ 1%] -- Configuring done", "$CMAKE configured"},
        {"-- Looking for a header - found", "-- Looking for a header - found"},
    };
    const PluginContext context(nullptr);
    for (const LineCase& c : cases) {
        // EXPECT lets the remaining cases run after a mismatch, and the streamed input line tells
        // which case failed.
        EXPECT_EQ(compact_gcc_line(c.line, context).text(), c.compact) << c.line;
    }
}

// Every line goes through both compressors, and no case expects an answer from both. Failures such
// as "Errors while running CTest" get a short form here although compact_gcc_line leaves them as
// written, so expectations cannot be copied from one table to the other.
TEST(GccLogLines, CtestAndCmakeForms) {
    // nullopt means that the compressor does not recognise the line and gives no replacement for
    // it.
    struct Case {
        std::string_view line;
        std::optional<std::string> ctest;
        std::optional<std::string> cmake;
    };
    // Blanks in a test name become underscores while a tab stays, and the name ends at the next
    // colon: "two words:x:y" gives "two_words". For cmake, a repeated prefix or a repeated equal
    // ending is removed whole, so "Detecting Detecting x - skipped - skipped" gives "detect:x
    // skip". A different ending before the last one stays part of the text, as in "detect: x -
    // done skip". "Configuring done" has to end the line, so a time behind it prevents a match.
    const Case cases[] = {
        {"  The following tests FAILED:  ", "$CTEST failed:", std::nullopt},
        {"The following tests FAILED: x", std::nullopt, std::nullopt},
        {"Errors while running CTest", "$CTEST error", std::nullopt},
        {"  1 - unit tests (Failed)", "$CTEST fail 1 unit_tests", std::nullopt},
        {"  2 - slow (Timeout)", "$CTEST timeout 2 slow", std::nullopt},
        // No status: no result, and not tried as a test line although it
        // begins like one.
        {"3 - Start Test #3 (Not Run)", std::nullopt, std::nullopt},
        {"x1 - Test #4: d ***Failed", "$CTEST fail #4 d_***Failed", std::nullopt},
        {"1/3 Test #1: alpha ......   Passed    0.01 sec", "$CTEST pass #1 alpha", std::nullopt},
        {"2/3 Test #2: beta ...***Failed  0.02 sec", "$CTEST fail #2 beta", std::nullopt},
        {"3/3 Test #3: two words:x:y ***Timeout", "$CTEST timeout #3 two_words", std::nullopt},
        {"Test #7 Passed", "$CTEST pass #7 Passed 7_Passed", std::nullopt},
        {"    Start 1: alpha", "$CTEST start Start_1:_alpha", std::nullopt},
        {"Start a\tb", "$CTEST start Start_a\tb", std::nullopt},
        {"Total Test time (real) =   0.05 sec", std::nullopt, std::nullopt},
        {"-- The CXX compiler identification is GNU 13.2.0", std::nullopt, "$CMAKE CXX=GNU 13.2.0"},
        {"-- The C compiler identification is GNU 13.2.0", std::nullopt, "$CMAKE C=GNU 13.2.0"},
        {"-- The C compiler identification is GNU is odd", std::nullopt, "$CMAKE C=GNU"},
        // No language written: nothing to name it by, so the line stays.
        {"-- compiler identification unknown", std::nullopt, std::nullopt},
        {"-- -- Detecting C compiler ABI info - done", std::nullopt, "$CMAKE detect:C compiler ABI info ok"},
        {"-- Detecting Detecting x - skipped - skipped", std::nullopt, "$CMAKE detect:x skip"},
        {"-- Detecting  x - done - skipped", std::nullopt, "$CMAKE detect: x - done skip"},
        // A check keeps its language, compiler and result as written.
        {"-- Check for working C compiler: /usr/bin/cc - skipped", std::nullopt,
         "$CMAKE check:C compiler /usr/bin/cc skipped"},
        {"-- Check for working CXX compiler: /opt/gcc-13/bin/g++ - skipped", std::nullopt,
         "$CMAKE check:CXX compiler /opt/gcc-13/bin/g++ skipped"},
        {"-- Check for working Fortran compiler: /usr/bin/gfortran - skipped", std::nullopt,
         "$CMAKE check:Fortran compiler /usr/bin/gfortran skipped"},
        {"-- Check for working C compiler - skipped", std::nullopt, "$CMAKE check:C compiler skipped"},
        {"-- The Fortran compiler identification is GNU 12.2.0", std::nullopt, "$CMAKE Fortran=GNU 12.2.0"},
        {"-- The ASM compiler identification is GNU", std::nullopt, "$CMAKE ASM=GNU"},
        {"-- Configuring done", std::nullopt, "$CMAKE configured"},
        {"-- Generating done", std::nullopt, "$CMAKE generated"},
        {"-- Configuring done (0.1s)", std::nullopt, std::nullopt},
        {"-- Build files have been written to: /b", std::nullopt, "$CMAKE build_dir /b"},
        {"-- Looking for a header - found", std::nullopt, std::nullopt},
        {"Configuring done", std::nullopt, std::nullopt},
    };
    const PluginContext context(nullptr);
    for (const Case& c : cases) {
        EXPECT_EQ(gcc_log::compress_ctest_line(c.line), c.ctest) << c.line;
        EXPECT_EQ(gcc_log::compress_cmake_line(c.line, context), c.cmake) << c.line;
    }
}

// With a manager the paths take their placeholder forms; "{P}" stands for the
// first placeholder a fresh manager hands out.
TEST(GccLogLines, CompactFormsWithManager) {
    // The include and library flags of a command line take placeholders even though the line has
    // no compact form of its own. The line that merely starts with a long path keeps it, and the
    // short -I path stays too. Text after a directory, such as a trailing slash, is carried over
    // behind the placeholder.
    const LineCase cases[] = {
        {"[3/10] Building CXX object /home/user/project/src/a.o", "$NINJA 3/10 CXX {P}/a.o"},
        {"/home/user/project/src/a.c:3:5: error: no /home/user/project/src/b.h", "$GCC {P}/a.c:3:5 error no {P}/b.h"},
        {"gcc -c -I/home/user/project/src/inc main.c", "gcc -c -I{P}/inc main.c"},
        {"gcc -c -L/home/user/project/src/lib/ main.c", "gcc -c -L{P}/lib/ main.c"},
        {"/home/user/project/src/x.c -I/short", "/home/user/project/src/x.c -I/short"},
        {"make[1]: Leaving directory '/home/user/project/src/build'", "make[1] $MAKE 1 Leaving {P}/build"},
        {"/usr/bin/ld: /home/user/project/src/m.o: in function 'f': undefined reference to 'g'",
         "$LD {P}/m.o:f undefined reference to 'g'"},
        {"-- Build files have been written to: /home/user/project/src/build", "$CMAKE build_dir {P}/build"},
    };
    for (const LineCase& c : cases) {
        // A new manager for each case keeps placeholders handed out by earlier lines from shifting
        // the numbers.
        const auto manager = std::make_shared<DictionaryManager>();
        const PluginContext context(manager);
        std::string expected(c.compact);
        // The directory is interned before the line is compacted, so it takes the first number.
        // The compactor must then find this same placeholder again rather than take a new one.
        const std::string first = manager->intern_path("/home/user/project/src");
        // Each round searches from the start again. The loop ends because the placeholder it puts
        // in does not itself hold "{P}".
        for (std::size_t at; (at = expected.find("{P}")) != std::string::npos;) expected.replace(at, 3, first);
        EXPECT_EQ(compact_gcc_line(c.line, context).text(), expected) << c.line;
    }
}

// A signature is the option in brackets followed by the message, without the location, so the same
// warning at different places yields one signature. An option whose bracket never closes counts as
// unknown, yet the message is still cut before it: "x [-Wfoo" gives "[unknown] x". The message
// also ends at a second "warning:", and an empty message leaves the blank after the option.
TEST(GccLogFolding, WarningSignatures) {
    const std::pair<std::string_view, std::optional<std::string>> cases[] = {
        {"a.c:3:5: warning: unused variable 'x' [-Wunused-variable]", "[-Wunused-variable] unused variable 'x'"},
        {"a.c:1:1: warning: x [-Wfoo", "[unknown] x"},
        {"a.c:1:1: warning:", "[unknown] "},
        {"a.c:1:1: warning: [-Wall] x", "[-Wall] "},
        {"a.c:1:1: warning:  one warning: two", "[unknown] one"},
        {"a.c:1:1: error: x", std::nullopt},
    };
    for (const auto& [line, signature] : cases) EXPECT_EQ(gcc_log::gcc_warning_signature(line), signature) << line;
}

// Lines with one signature at 2, 5, 9, 11 and 14: three are shown, the fold
// line stands at 11, 14 is dropped, and all five are counted.
TEST(GccLogFolding, FoldsFromTheFourthLineOfASignature) {
    constexpr std::string_view kWarningLine = "a.c:3:5: warning: unused variable 'x' [-Wunused-variable]";
    gcc_log::GccCompactionState state;
    // Each line is classified with its own index because should_fold_warning is asked by that
    // index later. The plain lines in between show that folding goes by occurrences of the
    // signature and not by neighbouring lines.
    for (std::size_t index = 0; index < 16; ++index) {
        const bool warning = index == 2 || index == 5 || index == 9 || index == 11 || index == 14;
        gcc_log::classify(state, warning ? kWarningLine : "plain line", index);
    }
    // The dereference relies on kWarningLine being a warning, as the function gives nullopt for
    // other lines. Taking the signature from the same line ensures that it matches what classify
    // saw.
    const std::string signature = *gcc_log::gcc_warning_signature(kWarningLine);
    std::vector<std::size_t> folded;
    for (std::size_t index = 0; index < 16; ++index) {
        // The answer is true both for the line where the fold text goes and for the later ones
        // that vanish, so 11 and 14 look alike here. Telling them apart is left to the caller.
        if (gcc_log::should_fold_warning(state, index, signature)) folded.push_back(index);
    }
    EXPECT_EQ(folded, (std::vector<std::size_t>{11, 14}));
    // Index 11 belongs to another signature, so asking about it with this one must not fold the
    // line.
    EXPECT_FALSE(gcc_log::should_fold_warning(state, 11, "[-Wother] y"));
    // The count covers all occurrences and the rest follows from it: 5 in all less 3 shown leaves
    // 2 suppressed.
    EXPECT_EQ(gcc_log::generate_fold_summary(state, signature),
              "[WARNING] Same warning [-Wunused-variable] unused variable 'x' repeated 5 times (first 3 shown, 2 "
              "suppressed)");
    EXPECT_EQ(gcc_log::generate_summary(state), "[SUMMARY] 5 warnings in this block");
}

// The boundary just below folding: with three lines, 3 less 3 shown leaves nothing suppressed, so
// no line folds and there is no fold text to write.
TEST(GccLogFolding, ThreeLinesOfASignatureAreNotFolded) {
    gcc_log::GccCompactionState state;
    for (std::size_t index = 0; index < 3; ++index) gcc_log::classify(state, "a.c:1:1: warning: w [-Wx]", index);
    for (std::size_t index = 0; index < 3; ++index) {
        EXPECT_FALSE(gcc_log::should_fold_warning(state, index, "[-Wx] w"));
    }
    EXPECT_EQ(gcc_log::generate_fold_summary(state, "[-Wx] w"), std::nullopt);
}

TEST(GccLogFolding, SummaryCountsEachKind) {
    // A nullopt summary means that no summary line is written at all, which is not the same as a
    // summary of zeros.
    struct Case {
        std::vector<std::string_view> lines;
        std::optional<std::string> summary;
    };
    // Notes alone give no summary, but they are listed once an error or a warning is counted. In
    // the third case make's " Error 2" and the fatal error add up to 2 errors, followed by 1
    // warning and 1 note. Kinds with a count of zero are left out, and the words keep their plural
    // form even for one.
    const Case cases[] = {
        {{"a.c:1:1: note: here", "b.c:2:2: note: there"}, std::nullopt},
        {{"a.c:1:1: error: e", "a.c:(.text+0x1): undefined reference to 'f'"}, "[SUMMARY] 2 errors in this block"},
        {{"make: *** [all] Error 2", "x.c:1:1: fatal error: y.h", "n.c:1:1: note: n", "w.c:1:1: warning: w"},
         "[SUMMARY] 2 errors, 1 warnings, 1 notes in this block"},
        // A line holding both words counts as a warning.
        {{"a.c:1:1: warning: error: mixed"}, "[SUMMARY] 1 warnings in this block"},
        {{"plain"}, std::nullopt},
        // " Error " with its blanks: not at the start of a line, not glued
        // to another word, also after an earlier "Error" that is.
        {{"Error 2", "make:Error 2", "x Errors 2", "a Error"}, std::nullopt},
        {{"xError  Error 1"}, "[SUMMARY] 1 errors in this block"},
        // A word counts only right before a colon, wherever the line holds
        // it: at the line's start or end, glued to a word before it, after
        // colons of a clock.
        {{"error: first", "12:30:01 ld:warning:x", "12:30:02 note:", "terror:x"},
         "[SUMMARY] 2 errors, 1 warnings, 1 notes in this block"},
        {{"error : spaced", "a warning here", "note :x", "errors: many", "warnings:", ":note"}, std::nullopt},
    };
    for (const Case& c : cases) {
        // The counts build up inside the state, so each case needs a new one or it would include
        // the lines of the cases before it.
        gcc_log::GccCompactionState state;
        for (std::size_t i = 0; i < c.lines.size(); ++i) gcc_log::classify(state, c.lines[i], i);
        // front() requires that a case holds at least one line.
        EXPECT_EQ(gcc_log::generate_summary(state), c.summary) << c.lines.front();
    }
}

// The answer rests on the shape of one line: a bar after blanks, or after a number and a blank.
// "12 | x" qualifies while "12| x" and a bar in the first column do not. Whether such a line
// really belongs to a code frame depends on the lines around it, which the exception group case of
// CompressWalksEveryLine covers.
TEST(GccLogFolding, DiagnosticContextLines) {
    const std::pair<std::string_view, bool> cases[] = {
        {"   12 |   int x = y;", true}, {"      |       ^", true}, {"12 | x", true}, {"|", false},
        {"| /* confdefs.h */", false},  {"a | b", false},          {"12| x", false}, {"no bar", false},
    };
    for (const auto& [line, context] : cases) {
        EXPECT_EQ(gcc_log::is_gcc_diagnostic_context_line(line), context) << line;
    }
}

TEST(GccLogPlugin, DetectSumsItsSigns) {
    // A bare "[ 45%]" scores 0.3 and is not claimed, while 0.4 for "-- Configuring done" is, so
    // the threshold lies between them. With "Building C object" behind a percent mark the score is
    // 0.8. The mark counts at the very start of the text or after a closing bracket and blanks,
    // which is why an indented one at the start scores nothing. Blanks and digits include Unicode
    // ones, such as the no-break space and Arabic-Indic digits.
    const std::pair<std::string_view, Detection> cases[] = {
        {"[ 45%] done", {false, 0.3f}},
        {"x [ 45%] done", {false, 0.0f}},
        {"  [ 45%] done", {false, 0.0f}},
        {"a.py ..F [ 50%]", {false, 0.0f}},
        {"[45 %] done", {false, 0.0f}},
        {"[[ 45%] done", {false, 0.0f}},
        {"step]\n  [\t45%  ] done", {false, 0.3f}},
        {"[\u00a045%]", {false, 0.3f}},
        {"[\u0664\u0665%]", {false, 0.3f}},
        {"x]\u3000[45%]", {false, 0.3f}},
        {"[45%\u00a0]", {false, 0.3f}},
        {"a.c:3:5: error: x", {true, 1.0f}},
        {"first\na.c:3:5: error: x", {true, 0.5f}},
        {"a.c:3:5: error: x\nnext", {true, 0.5f}},
        {"a.c:3:5: error: x\n", {true, 0.5f}},
        {"a.c:3:5:\nwarning: x", {true, 1.0f}},
        {"first [x]\n  a.c:3:5: note: x", {true, 1.0f}},
        // A level counts where a diagnostic writes it: opening its line, or after
        // the ": " of a location or a program, colour codes aside; inside a
        // phrase it is another tool's word.
        {"collect2: error: ld returned 1 exit status\nnext", {true, 0.5f}},
        {"  error: subprocess-exited-with-error\nnext", {true, 0.5f}},
        {"\x1b[1ma.c:3:5: \x1b[0m\x1b[0;1;35mwarning: \x1b[0mx\nnext", {true, 0.5f}},
        {"\x1b[1mparse error: x\nnext", {false, 0.0f}},
        {"\x1b[1mparse error: x \x1b[0ma.c:3: error: y\nnext", {true, 0.5f}},
        {"a.c:3:\x1b[0m error: x\nnext", {true, 0.5f}},
        {"  \x1b[1m\xe3\x80\x80"
         "error: x\nnext",
         {true, 0.5f}},
        // A sequence the keyword's first letter would end is cut before it: its
        // bytes stand before the level.
        {"a.c:3: \x1b[error: x\nnext", {false, 0.0f}},
        {"\x1b[error: x\nnext", {false, 0.0f}},
        {"PHP Parse error:  syntax error, unexpected token \"}\" in Cart.php on line 6", {false, 0.0f}},
        // A level alone at its line's start with its place behind an arrow on
        // the next line is a Rust compiler's head, and its output Rust's.
        {"warning: manual implementation of an assign operation\n --> src/lib.rs:7:9\n  |", {false, 0.0f}},
        {"\r\nerror: unused import\r\n   --> src/main.rs:1:5\r\n", {false, 0.0f}},
        {"warning: unused\nnext\n --> src/lib.rs:7:9", {true, 0.5f}},
        {"parse error: Unfinished JSON term at EOF at line 2, column 0", {false, 0.0f}},
        // The compiler counts where it is named as a program, not as letters
        // of another word or of a web address.
        {"gcc -c a.c", {true, 0.8f}},
        {"/usr/bin/x86_64-linux-gnu-gcc-12 -c a.c", {true, 0.8f}},
        {"gcc: fatal", {true, 0.8f}},
        {"g g+ gc g++", {true, 0.8f}},
        {"libgcc", {false, 0.0f}},
        {"ggcc", {false, 0.0f}},
        {"\"option_url\": \"https://gcc.gnu.org/onlinedocs/gcc/Warning-Options.html\"", {false, 0.0f}},
        {"CC='gcc'", {false, 0.0f}},
        {"g gc g+", {false, 0.0f}},
        {"make[1]: Entering directory '/b'", {true, 0.8f}},
        {"[1/2] Linking app", {true, 0.5f}},
        {"-- Configuring done", {true, 0.4f}},
        {"[ 10%] Building C object a.o", {true, 0.8f}},
        {"plain text ] without signs", {false, 0.0f}},
        {"", {false, 0.0f}},
    };
    // One plugin object serves all cases, so a result that depended on an earlier slice would show
    // up as a mismatch.
    const GccLogPlugin plugin;
    for (const auto& [text, detection] : cases) {
        SliceInput slice;
        slice.text_storage = text;
        EXPECT_EQ(plugin.detect(slice), detection) << text;
    }
}

// Every slice the detect claims holds one of the declared literals.
TEST(GccLogPlugin, DetectLiteralsCoverEveryClaim) {
    const GccLogPlugin plugin;
    const DetectLiterals literals = plugin.detect_literals();
    // With any_case empty, the exact list alone has to cover each sample, so the case-sensitive
    // find below is a complete check.
    EXPECT_TRUE(literals.any_case.empty());
    for (const std::string_view text : {"gcc -c", "g++ -c", "make[1]: Entering directory '/b'", "[1/2] x",
                                        "-- Configuring done", "Test #1", "a: note: b", "x: warning: y"}) {
        SliceInput slice;
        slice.text_storage = text;
        // A sample that detect does not claim would prove nothing about the literals, so the test
        // stops here instead of going on to search.
        ASSERT_TRUE(plugin.detect(slice).matched) << text;
        EXPECT_TRUE(std::any_of(literals.exact.begin(), literals.exact.end(), [&](std::string_view literal) {
            return text.find(literal) != std::string_view::npos;
        })) << text;
    }
}

TEST(GccLogPlugin, CompressWalksEveryLine) {
    // Compaction has to pay for itself. The two frame lines alone shrink from 37 bytes to a
    // 32-byte count, so the count is used. The short 'y' case would grow from 92 bytes to 123 with
    // its count and summary, so the slice comes back unchanged. With longer source lines the same
    // rewriting is kept, and the summary says 3 errors: two from gcc and one from make's "Error
    // 1".
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", ""},
        {"  \n\t\n", "\n\n"},
        // Code frames are counted where they stood, never dropped unsaid.
        {"   12 |   int x = y;\n      |       ^\n", "(2 code frame lines suppressed)\n"},
        {"a.c:3:5: error: 'y' undeclared\n   12 |   int x = y;\n      |       ^\nmake: *** [all] Error 1\n",
         "a.c:3:5: error: 'y' undeclared\n   12 |   int x = y;\n      |       ^\nmake: *** [all] Error 1\n"},
        {"a.c:3:5: error: 'y' undeclared (first use in this function)\n   12 |   int total_of_all_items = y;\n"
         "      |                            ^\n"
         "a.c:4:5: error: 'z' undeclared (first use in this function)\n   13 |   int total_of_all_prices = z;\n"
         "      |                             ^\nmake: *** [all] Error 1\n",
         "$GCC a.c:3:5 error 'y' undeclared (first use in this function)\n(2 code frame lines suppressed)\n"
         "$GCC a.c:4:5 error 'z' undeclared (first use in this function)\n(2 code frame lines suppressed)\n"
         "make: *** [all] Error 1\n[SUMMARY] 3 errors in this block\n"},
        // Lines of a frame's shape stand in no frame past another line: a
        // Python exception group's after a build's error comes back.
        {"a.c:3:5: error: 'y' undeclared (first use in this function)\n   12 |   int total_of_all_items = y;\n"
         "      |                            ^\nTraceback (most recent call last):\n  |     asyncio.run(main())\n"
         "  |     ~~~~~~~~~~~^^^^^^^^^^^^\n",
         "$GCC a.c:3:5 error 'y' undeclared (first use in this function)\n(2 code frame lines suppressed)\n"
         "Traceback (most recent call last):\n  |     asyncio.run(main())\n  |     ~~~~~~~~~~~^^^^^^^^^^^^\n"
         "[SUMMARY] 1 errors in this block\n"},
        // A line shaped as context that the summary counts as an error stays
        // (here the whole slice does: its compact form would be longer).
        {"   12 |   int x = y;\n| error: disk failed\n", "   12 |   int x = y;\n| error: disk failed\n"},
    };
    const GccLogPlugin plugin;
    for (const auto& [text, compacted] : cases) {
        // Each case gets its own harness, so placeholders or other state from one text cannot
        // reach the next.
        testing::PluginHarness harness;
        EXPECT_EQ(testing::only_text(harness.run(plugin, text)), compacted) << text;
    }
}

// What a row of marks says after its marks (a label, a fix hint) is content:
// it stands under the source line and marks it speaks of, its frame kept
// whole, while a frame of bare marks is counted; under a folded warning it
// goes with the warning, whose frame goes on uncounted.
TEST(GccLogPlugin, ALabelOrFixHintStandsUnderTheLineItMarks) {
    // Five warnings with one signature, each with a hint numbered after its line. The numbers show
    // in the output which frames were kept: v1 to v3 remain, while v4 and v5 go with their folded
    // warnings.
    std::string folded;
    for (const char line : std::string_view("12345")) {
        folded += std::string("a.c:") + line + ":5: warning: unused variable 'v' [-Wunused-variable]\n    " + line +
                  " |   int v = compute_the_total_of_all_items(items, count);\n      |       ^ help: remove v" + line +
                  "\n";
    }
    // The label stands on the same row as the mark, so this two-line frame has to survive as
    // written.
    const std::string labelled =
        "   12 |   int total_of_all_items = y;\n      |                            ^ did you mean 'x'?\n";
    // Here the label "int" stands two rows below the marks. All four rows must stay, including the
    // one with nothing but a connecting bar, or the label would no longer point at its column.
    const std::string fix_it =
        "   13 |   int total_of_all_prices = z;\n      |                             "
        "^~~~~~~~~~~~~~~~~~~~~~\n      |                             |\n"
        "      |                             int\n";
    // In the first case the third frame has bare marks and is the only one replaced by a count.
    // The summary's 4 errors are the three from gcc and the one from make.
    const std::pair<std::string, std::string> cases[] = {
        {"a.c:3:5: error: 'y' undeclared (first use in this function)\n" + labelled +
             "a.c:4:5: error: 'z' undeclared (first use in this function)\n" + fix_it +
             "a.c:5:5: error: 'w' undeclared (first use in this function)\n"
             "   14 |   int total_of_all_discounts_given_to_the_customers_of_the_shop = w;\n"
             "      |                                                                   ^\n"
             "make: *** [all] Error 1\n",
         "$GCC a.c:3:5 error 'y' undeclared (first use in this function)\n" + labelled +
             "$GCC a.c:4:5 error 'z' undeclared (first use in this function)\n" + fix_it +
             "$GCC a.c:5:5 error 'w' undeclared (first use in this function)\n(2 code frame lines suppressed)\n"
             "make: *** [all] Error 1\n[SUMMARY] 4 errors in this block\n"},
        {folded,
         "$GCC a.c:1:5 warning unused variable 'v' [-Wunused-variable]\n"
         "    1 |   int v = compute_the_total_of_all_items(items, count);\n      |       ^ help: remove v1\n"
         "$GCC a.c:2:5 warning unused variable 'v' [-Wunused-variable]\n"
         "    2 |   int v = compute_the_total_of_all_items(items, count);\n      |       ^ help: remove v2\n"
         "$GCC a.c:3:5 warning unused variable 'v' [-Wunused-variable]\n"
         "    3 |   int v = compute_the_total_of_all_items(items, count);\n      |       ^ help: remove v3\n"
         "[WARNING] Same warning [-Wunused-variable] unused variable 'v' repeated 5 times (first 3 shown, 2 "
         "suppressed)\n[SUMMARY] 5 warnings in this block\n"},
    };
    const GccLogPlugin plugin;
    for (const auto& [text, compacted] : cases) {
        testing::PluginHarness harness;
        EXPECT_EQ(testing::only_text(harness.run(plugin, text)), compacted) << text;
    }
}

TEST(GccLogPlugin, ProcessConvertsTimeStampsAndPipelineMarks) {
    // The first stamp becomes the zero point and the second, one second later, is written as
    // T+1000ms. The diagnostics behind the stamps must still be recognised and compacted, and the
    // frame after the first one is counted as usual.
    const std::string text =
        "[2024-05-01T10:00:00Z] a.c:3:5: error: 'y' undeclared here\n"
        "    3 |   int q = y + 1;\n"
        "      |           ^\n"
        "[2024-05-01T10:00:01Z] a.c:4:5: error: 'z' undeclared here\n"
        "[Pipeline] gcc -c a.c -o a.o -Wall -Wextra -O2\n";
    const GccLogPlugin plugin;
    testing::PluginHarness harness;
    SliceInput slice;
    slice.text_storage = std::string_view(text);
    // The converter is created for this test alone, so the first stamp in the text is also the
    // first one it sees and gives T+0ms.
    TimestampConverter converter;
    const auto processed = plugin.process(slice, harness.context, harness.scratch, harness.arena, converter);
    // The result is dereferenced below, so the test has to stop here if processing failed.
    ASSERT_TRUE(processed);
    EXPECT_EQ(testing::only_text(*processed),
              "[T+0ms] $GCC a.c:3:5 error 'y' undeclared here\n(2 code frame lines suppressed)\n"
              "[T+1000ms] $GCC a.c:4:5 error 'z' undeclared here\n"
              "$PL gcc -c a.c -o a.o -Wall -Wextra -O2\n[SUMMARY] 2 errors in this block\n");
    // Compacted without conversion the text would be no shorter: it stays as written.
    EXPECT_EQ(testing::only_text(harness.run(plugin, text)), text);
}

TEST(GccLogPlugin, ConfigureAcceptsOnlyThePluginConfig) {
    GccLogPlugin plugin;
    // nullopt means that the config was accepted; a refusal returns the error text. The values "x"
    // and 1 do not show up in the name and priority checked next, which remain the plugin's own.
    EXPECT_EQ(plugin.configure(std::any(PluginConfig{"x", 1})), std::nullopt);
    EXPECT_EQ(plugin.name(), "gcc_log");
    EXPECT_EQ(plugin.priority(), 150);
    // The any holds an int here, which is not a PluginConfig, so the call must answer with a
    // message instead of throwing.
    EXPECT_EQ(plugin.configure(std::any(42)), "Invalid config type");
}

// The legend's placeholders are the manager's own, so a restore through the
// dictionary names the right paths.
TEST(GccLogFinalize, LegendUsesTheManagersPlaceholders) {
    // The include path comes first and is used once, so it ends up written out. The directory
    // shared by five objects is listed, and it keeps the manager's $P2 instead of being renumbered
    // to $P1 for a legend with a single entry.
    std::string text = "gcc -c -I/opt/vendor/include main.c\n";
    for (const char x : std::string_view("abcde")) text += std::string("CC /home/user/project/src/core/") + x + ".o\n";
    text += "main.c:3:5: warning: unused variable 'x' [-Wunused-variable]";
    testing::PluginHarness harness;
    const std::string out = testing::only_text(harness.run(GccLogPlugin(), text));
    std::string expected = "gcc -c -I/opt/vendor/include main.c\n";
    for (const char x : std::string_view("abcde")) expected += std::string("CC $P2/") + x + ".o\n";
    expected +=
        "$GCC main.c:3:5 warning unused variable 'x' [-Wunused-variable]\n[SUMMARY] 1 warnings in this block\n"
        "paths: $P2=/home/user/project/src/core\n";
    EXPECT_EQ(out, expected);
    // The dictionary is built after the run, because the placeholders in the output are handed out
    // while the text is compacted.
    const Dictionary dict = harness.manager->build_dictionary();
    EXPECT_EQ(expand(dict, "CC $P2/a.o"), "CC /home/user/project/src/core/a.o");
}

TEST(GccLogFinalize, OneCasePerRoad) {
    // One manager serves all cases. The four paths must be interned before the table is built,
    // because its strings contain their placeholders.
    const auto manager = std::make_shared<DictionaryManager>();
    const PluginContext context(manager);
    const std::string dir = manager->intern_path("/abcdefghij");
    const std::string far = manager->intern_path("/home/user/project/src");
    const std::string odd = manager->intern_path("/home/user/a;b");
    const std::string dollar = manager->intern_path("/home/user/$P1");
    // slice is the text as it was before compaction: it sets the length that the result may not
    // exceed, and it is the answer when no shorter or equal form exists.
    struct Case {
        std::string name;
        std::string compacted;
        std::string slice;
        std::string expected;
    };
    // In the first case the lines take 22 bytes and the legend 34, together 56 against the slice's
    // 60, so the legend form wins. Where the expanded form is expected, the doubled blank after
    // each "CC" makes the slice two bytes longer than that form. Without it, the written-out lines
    // would equal the slice and the case could not tell the two outcomes apart.
    const Case cases[] = {
        {"legend", "CC " + far + "/a.o\nCC " + far + "/b.o\n",
         "CC /home/user/project/src/a.o\nCC /home/user/project/src/b.o\n",
         "CC " + far + "/a.o\nCC " + far + "/b.o\npaths: " + far + "=/home/user/project/src\n"},
        // The legend form (45 bytes) is longer than the slice, the expanded
        // form (38 bytes) is not.
        {"expanded", "CC " + dir + "/a.o\nCC " + dir + "/b.o\n", "CC  /abcdefghij/a.o\nCC  /abcdefghij/b.o\n",
         "CC /abcdefghij/a.o\nCC /abcdefghij/b.o\n"},
        {"slice", "aaaa\n[SUMMARY] 1 warnings\n", "aaaa", "aaaa"},
        // A path the legend reader would cut is written out instead.
        {"unlistable path", "CC " + odd + "/a.o\nCC " + odd + "/b.o\n",
         "CC  /home/user/a;b/a.o\nCC  /home/user/a;b/b.o\n", "CC /home/user/a;b/a.o\nCC /home/user/a;b/b.o\n"},
        // Renumbering would take the "$P1" inside the path for a placeholder.
        {"path holding a placeholder", "CC " + dollar + "/a.o\nCC " + dollar + "/b.o\n",
         "CC  /home/user/$P1/a.o\nCC  /home/user/$P1/b.o\n", "CC /home/user/$P1/a.o\nCC /home/user/$P1/b.o\n"},
        // A line that looks like a legend is no legend of ours.
        {"legend-like line", "paths: x\nCC " + far + "/a.o\nCC " + far + "/b.o\n",
         "paths: x\nCC  /home/user/project/src/a.o\nCC  /home/user/project/src/b.o\n",
         "paths: x\nCC /home/user/project/src/a.o\nCC /home/user/project/src/b.o\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gcc_log::finalize_gcc_compaction(c.compacted, c.slice, context), c.expected) << c.name;
    }
}

TEST(GccLogFinalize, RenumberingTheLegend) {
    const auto manager = std::make_shared<DictionaryManager>();
    // Taking the first number for an unrelated path keeps the manager's numbers for the two
    // directories from matching $P1 and $P2 as the texts use them. Otherwise a function that
    // changed nothing could pass.
    manager->intern_path("/elsewhere/first");
    const std::string util = manager->intern_path("/home/user/project/src/util/long_dir");
    const std::string src = manager->intern_path("/home/user/project/src");
    // Each value names the next entry's placeholder, ten deep.
    std::string chain = "x\npaths: ";
    // Entries run from $P10=$P9/a down to $P2=$P1/a, so resolving $P10 takes nine references
    // before the real path of $P1 is reached. The table expects nullopt for this depth.
    for (int i = 10; i >= 2; --i) chain += "$P" + std::to_string(i) + "=$P" + std::to_string(i - 1) + "/a; ";
    chain += "$P1=/abcdefghij\n";
    // Text without a legend comes back unchanged, while nullopt reports a legend that cannot be
    // resolved: an entry with no equals sign, an empty value, two entries that name each other, or
    // the deep chain. In the renumbered case $P2=$P1/util/long_dir resolves to the full util path,
    // which was interned before src and is therefore listed first. The $P12 must not be read as
    // $P1 followed by a 2.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"no legend\n", "no legend\n"},
        {"no final line feed", "no final line feed"},
        // Listed by the manager's numbers; values take its placeholders.
        {"CC $P1/a.o\nCC $P2/b.o\nCC $P12 $P1\npaths: $P1=/home/user/project/src; $P2=$P1/util/long_dir\n",
         "CC " + src + "/a.o\nCC " + util + "/b.o\nCC $P12 " + src + "\npaths: " + util + "=" + src +
             "/util/long_dir; " + src + "=/home/user/project/src\n"},
        // Too short to intern: written out, entry dropped.
        {"CC $P1/a.o\nCC $P1/b.o\npaths: $P1=/s/t\n", "CC /s/t/a.o\nCC /s/t/b.o\n"},
        {"x\npaths: $P1=/home/user/project/src; stray\n", std::nullopt},
        {"x\npaths: $P1=\n", std::nullopt},
        {"x\npaths: $P1=$P2/x; $P2=$P1/y\n", std::nullopt},
        {chain, std::nullopt},
    };
    for (const auto& [text, renumbered] : cases) {
        EXPECT_EQ(gcc_log::renumber_path_legend(text, *manager), renumbered) << text;
    }
}

// A short directory gets no placeholder: its entry is dropped and the lines
// spell it out, also inside the values of other entries.
TEST(GccLogFinalize, ShortDirectoriesAreWrittenOut) {
    const auto manager = std::make_shared<DictionaryManager>();
    const PluginContext context(manager);
    std::string compacted;
    std::string slice;
    for (const char x : std::string_view("abc")) {
        const std::string path = std::string("/s/t/") + x + ".o";
        compacted += "CC " + manager->intern_path(path) + "\n";
        slice += "CC    " + path + "\n";
    }
    EXPECT_EQ(gcc_log::finalize_gcc_compaction(compacted, slice, context), "CC /s/t/a.o\nCC /s/t/b.o\nCC /s/t/c.o\n");
}

TEST(GccLogFinalize, ExpansionWritesTheStoredPath) {
    const auto manager = std::make_shared<DictionaryManager>();
    const PluginContext context(manager);
    const std::string a = manager->intern_path("/home/user/one/a.c");
    const std::string b = manager->intern_path("/home/user/one/b.c");
    // A placeholder is expanded only where it stands whole: with an "x" right behind it, it stays
    // as written. So does $P999, which this manager has not handed out.
    EXPECT_EQ(gcc_log::expand_gcc_path_tokens(a + " " + b + " " + a + "x $P999", context),
              "/home/user/one/a.c /home/user/one/b.c " + a + "x $P999");
    // Without a manager there is nothing to look placeholders up in, so the text comes back
    // unchanged.
    EXPECT_EQ(gcc_log::expand_gcc_path_tokens(a, PluginContext(nullptr)), a);
}

// Over varied logs, each legend entry's placeholder and value expand to the
// same text through the result's dictionary, and every path comes back.
TEST(GccLogFinalize, LegendEntriesAgreeWithTheDictionary) {
    const GccLogPlugin plugin;
    // These counters record how much the loop really checked, since seeds whose output has no
    // legend skip the entry checks.
    unsigned legends = 0;
    unsigned nested_entries = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::vector<std::string> paths;
        std::string text;
        for (unsigned i = 0; i < 4 + seed % 13; ++i) {
            // The mix is plain arithmetic on seed and index, so every run builds the same logs.
            // For seed 1 and i 0 it is 31, which is odd and not divisible by 3, giving
            // "/home/u1/project/src/util/long_directory_name/f0.o". Directories that lie inside
            // one another give the legend a chance to write one entry through another.
            const unsigned mix = seed * 31 + i * 17;
            std::string path = "/home/u" + std::to_string(seed % 3) + "/project/src";
            if (mix % 2) path += "/util/long_directory_name";
            if (mix % 3 == 0) path += "/deeper" + std::to_string(mix % 4);
            path += "/f" + std::to_string(i) + ".o";
            paths.push_back(path);
            // Every fifth line, starting with the first, is a command with an include path of its
            // own seed, so the logs mix command lines with plain object lines.
            text += (i % 5 ? "CC " : "gcc -c -I/usr/include/x" + std::to_string(seed) + " -o ") + path + "\n";
        }
        testing::PluginHarness harness;
        // Placeholders taken before the slice shift the manager's numbering.
        for (unsigned i = 0; i < seed % 4; ++i) harness.manager->intern_path("/elsewhere/" + std::to_string(i) + "/x");
        const std::string out = testing::only_text(harness.run(plugin, text));
        const Dictionary dict = harness.manager->build_dictionary();
        // The whole output is expanded, legend line included, so a path counts as restored
        // wherever its text appears.
        const std::string restored = expand(dict, out);
        for (const std::string& path : paths) EXPECT_NE(restored.find(path), std::string::npos) << seed << " " << path;
        const auto lines = split_lines_crlf_or_lf(out);
        // An output may have no legend when another form was shorter. The paths were already
        // checked above, so only the entry checks are skipped.
        if (lines.empty() || !lines.back().starts_with("paths: ")) continue;
        ++legends;
        std::string_view entries = lines.back().substr(7);
        while (!entries.empty()) {
            // The last entry has no separator behind it, so find gives npos and min turns that
            // into the end of the text.
            const std::size_t end = std::min(entries.find("; "), entries.size());
            const std::string_view entry = entries.substr(0, end);
            const std::size_t equals = entry.find('=');
            // A value may itself begin with another placeholder, so both sides are expanded before
            // they are compared.
            EXPECT_EQ(expand(dict, entry.substr(0, equals)), expand(dict, entry.substr(equals + 1))) << seed << out;
            if (entry.substr(equals + 1).starts_with("$P")) ++nested_entries;
            // After the last entry, end + 2 would lie past the end, and remove_prefix must not be
            // given more than the size.
            entries.remove_prefix(std::min(end + 2, entries.size()));
        }
    }
    // Guards against a pass that checked nothing: more than 20 of the 40 seeds must end in a
    // legend, and at least one entry must be written through another placeholder.
    EXPECT_GT(legends, 20u);
    EXPECT_GT(nested_entries, 0u);
}

}  // namespace
}  // namespace zantibrel
