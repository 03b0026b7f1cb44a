#include <gtest/gtest.h>

#include "plugins/gcc_log_plugin/ctest_cmake_lines.hpp"
#include "plugins/gcc_log_plugin/diagnostics_folding.hpp"
#include "plugins/gcc_log_plugin/tool_lines.hpp"

namespace zantibrel {
namespace {

using gcc_log::compact_gcc_line;

struct LineCase {
    std::string_view line;
    std::string_view compact;
};

// Without a dictionary manager every placeholder form is the path itself.
TEST(GccLogLines, CompactFormsWithoutManager) {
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
        {"  1 - unit tests (Failed)", "$CTEST fail 1 unit_tests"},
        {"  3 - other (Not Run)", "  3 - other (Not Run)"},
        {"    Start 1: alpha", "$CTEST start Start_1:_alpha"},
        {"-- The CXX compiler identification is GNU 13.2.0", "$CMAKE CXX=GNU 13.2.0"},
        {"[ 1%] -- Configuring done", "$CMAKE configured"},
        {"-- Looking for a header - found", "-- Looking for a header - found"},
    };
    const PluginContext context(nullptr);
    for (const LineCase& c : cases) {
        EXPECT_EQ(compact_gcc_line(c.line, context).text(), c.compact) << c.line;
    }
}

TEST(GccLogLines, CtestAndCmakeForms) {
    struct Case {
        std::string_view line;
        std::optional<std::string> ctest;
        std::optional<std::string> cmake;
    };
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
        {"-- compiler identification unknown", std::nullopt, "$CMAKE C=compiler identification unknown"},
        {"-- -- Detecting C compiler ABI info - done", std::nullopt, "$CMAKE detect:C compiler ABI info ok"},
        {"-- Detecting Detecting x - skipped - skipped", std::nullopt, "$CMAKE detect:x skip"},
        {"-- Detecting  x - done - skipped", std::nullopt, "$CMAKE detect: x - done skip"},
        {"-- Check for working C compiler: /usr/bin/cc - skipped", std::nullopt, "$CMAKE check:skip compiler"},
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
    const LineCase cases[] = {
        {"[3/10] Building CXX object /home/user/project/src/a.o", "$NINJA 3/10 CXX {P}/a.o"},
        {"/home/user/project/src/a.c:3:5: error: no /home/user/project/src/b.h",
         "$GCC {P}/a.c:3:5 error no {P}/b.h"},
        {"gcc -c -I/home/user/project/src/inc main.c", "gcc -c -I{P}/inc main.c"},
        {"gcc -c -L/home/user/project/src/lib/ main.c", "gcc -c -L{P}/lib/ main.c"},
        {"/home/user/project/src/x.c -I/short", "/home/user/project/src/x.c -I/short"},
        {"make[1]: Leaving directory '/home/user/project/src/build'", "make[1] $MAKE 1 Leaving {P}/build"},
        {"/usr/bin/ld: /home/user/project/src/m.o: in function 'f': undefined reference to 'g'",
         "$LD {P}/m.o:f undefined reference to 'g'"},
        {"-- Build files have been written to: /home/user/project/src/build", "$CMAKE build_dir {P}/build"},
    };
    for (const LineCase& c : cases) {
        const auto manager = std::make_shared<DictionaryManager>();
        const PluginContext context(manager);
        std::string expected(c.compact);
        const std::string first = manager->intern_path("/home/user/project/src");
        for (std::size_t at; (at = expected.find("{P}")) != std::string::npos;) expected.replace(at, 3, first);
        EXPECT_EQ(compact_gcc_line(c.line, context).text(), expected) << c.line;
    }
}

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
    for (std::size_t index = 0; index < 16; ++index) {
        const bool warning = index == 2 || index == 5 || index == 9 || index == 11 || index == 14;
        gcc_log::classify(state, warning ? kWarningLine : "plain line", index);
    }
    const std::string signature = *gcc_log::gcc_warning_signature(kWarningLine);
    std::vector<std::size_t> folded;
    for (std::size_t index = 0; index < 16; ++index) {
        if (gcc_log::should_fold_warning(state, index, signature)) folded.push_back(index);
    }
    EXPECT_EQ(folded, (std::vector<std::size_t>{11, 14}));
    EXPECT_FALSE(gcc_log::should_fold_warning(state, 11, "[-Wother] y"));
    EXPECT_EQ(gcc_log::generate_fold_summary(state, signature),
              "[WARNING] Same warning [-Wunused-variable] unused variable 'x' repeated 5 times (first 3 shown, 2 "
              "suppressed)");
    EXPECT_EQ(gcc_log::generate_summary(state), "[SUMMARY] 5 warnings");
}

TEST(GccLogFolding, ThreeLinesOfASignatureAreNotFolded) {
    gcc_log::GccCompactionState state;
    for (std::size_t index = 0; index < 3; ++index) gcc_log::classify(state, "a.c:1:1: warning: w [-Wx]", index);
    for (std::size_t index = 0; index < 3; ++index) {
        EXPECT_FALSE(gcc_log::should_fold_warning(state, index, "[-Wx] w"));
    }
    EXPECT_EQ(gcc_log::generate_fold_summary(state, "[-Wx] w"), std::nullopt);
}

TEST(GccLogFolding, SummaryCountsEachKind) {
    struct Case {
        std::vector<std::string_view> lines;
        std::optional<std::string> summary;
    };
    const Case cases[] = {
        {{"a.c:1:1: note: here", "b.c:2:2: note: there"}, std::nullopt},
        {{"a.c:1:1: error: e", "a.c:(.text+0x1): undefined reference to 'f'"}, "[SUMMARY] 2 errors"},
        {{"make: *** [all] Error 2", "x.c:1:1: fatal error: y.h", "n.c:1:1: note: n", "w.c:1:1: warning: w"},
         "[SUMMARY] 2 errors, 1 warnings, 1 notes"},
        // A line holding both words counts as a warning.
        {{"a.c:1:1: warning: error: mixed"}, "[SUMMARY] 1 warnings"},
        {{"plain"}, std::nullopt},
    };
    for (const Case& c : cases) {
        gcc_log::GccCompactionState state;
        for (std::size_t i = 0; i < c.lines.size(); ++i) gcc_log::classify(state, c.lines[i], i);
        EXPECT_EQ(gcc_log::generate_summary(state), c.summary) << c.lines.front();
    }
}

TEST(GccLogFolding, DiagnosticContextLines) {
    const std::pair<std::string_view, bool> cases[] = {
        {"   12 |   int x = y;", true}, {"      |       ^", true}, {"12 | x", true},
        {"|", true},                    {"a | b", false},          {"12| x", false},
        {"no bar", false},
    };
    for (const auto& [line, context] : cases) {
        EXPECT_EQ(gcc_log::is_gcc_diagnostic_context_line(line), context) << line;
    }
}

}  // namespace
}  // namespace zantibrel
