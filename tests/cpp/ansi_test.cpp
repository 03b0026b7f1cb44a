#include "base/utils/ansi.hpp"

#include <gtest/gtest.h>

#include <random>

#include "base/utils/regex.hpp"
#include "escape_notation.hpp"
#include "random_text.hpp"

namespace zantibrel {
namespace {

using testing::esc;

struct StripCase {
    std::string input;
    std::string expected;
};

TEST(StripAnsiCodes, RemovesControlSequencesOnly) {
    const StripCase cases[] = {
        {"", ""},
        {"{ESC}[31mred{ESC}[0m", "red"},
        {"{ESC}[1;32mOK", "OK"},
        {"{ESC}[38;5;208mX", "X"},
        {"a{ESC}[?25lb", "ab"},  // cursor hidden
        // Charset selection, two-byte escapes and a lone escape are not
        // control sequences.
        {"{ESC}(B", "{ESC}(B"},
        {"{ESC}M", "{ESC}M"},
        {"end{ESC}", "end{ESC}"},
        // No final byte: the sequence is incomplete and stays.
        {"x{ESC}[12", "x{ESC}[12"},
        {"x{ESC}[1;\x01y", "x{ESC}[1;\x01y"},
        {"plain [31m text 42", "plain [31m text 42"},
        {"caf\xC3\xA9{ESC}[1m\xE2\x9C\x93{ESC}[0m\xE6\x97\xA5", "caf\xC3\xA9\xE2\x9C\x93\xE6\x97\xA5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(strip_ansi_codes(esc(c.input)), esc(c.expected)) << c.input;
    }
}

TEST(StripEscapeSequences, AlsoRemovesTwoByteEscapes) {
    const StripCase cases[] = {
        {"{ESC}[1mbold{ESC}[0m", "bold"},
        {"a{ESC}Mb{ESC}-c{ESC}@e{ESC}Zf", "abcef"},
        // "[" "\" "^" and lower-case letters do not form a two-byte escape, nor
        // do the openers of a control string that nothing ends.
        {"{ESC}\\y{ESC}^z{ESC}m{ESC}]x{ESC}Px{ESC}Xx{ESC}_x", "{ESC}\\y{ESC}^z{ESC}m{ESC}]x{ESC}Px{ESC}Xx{ESC}_x"},
        {"{ESC}(B", "{ESC}(B"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(strip_escape_sequences(esc(c.input)), esc(c.expected)) << c.input;
        EXPECT_EQ(has_escape_sequence(esc(c.input)), c.input != c.expected) << c.input;
    }
}

TEST(StripAnsiCodes, TakesAControlStringOffWholeOrLeavesItWhole) {
    // What a terminal shows nowhere: a runner's time stamp, a window title, a
    // link's target. Each helper reads it the same way: off to its end, or,
    // where nothing ends it, left as it stands.
    const StripCase cases[] = {
        {"{ESC}_bk;t=1718020885858\ahello", "hello"},
        {"{ESC}_bk;t=1718020885858{ESC}\\hello", "hello"},
        {"{ESC}]0;make check\a{ESC}[1mok{ESC}[0m", "ok"},
        {"{ESC}]8;;file:///src/a.c{ESC}\\a.c:3{ESC}]8;;{ESC}\\: error", "a.c:3: error"},
        {"a{ESC}Pq#0;2{ESC}\\b{ESC}^note\ac{ESC}Xsos\ad", "abcd"},
        {"{ESC}_bk;t=1718020885858", "{ESC}_bk;t=1718020885858"},
        {"{ESC}_bk;t=17{ESC}[0m18\ahello", "{ESC}_bk;t=1718\ahello"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(strip_ansi_codes(esc(c.input)), esc(c.expected)) << c.input;
        EXPECT_EQ(strip_escape_sequences(esc(c.input)), esc(c.expected)) << c.input;
    }
}

TEST(ControlStringLength, MeasuresAStringUpToItsEnd) {
    struct Case {
        std::string text;
        std::size_t length;
    };
    const Case cases[] = {
        {"{ESC}]0;title\a", 10},
        {"{ESC}]2;make check{ESC}\\rest", 16},
        {"{ESC}Pq#0;2;0;0;0{ESC}\\", 15},
        {"{ESC}_Gf=24;AAAA{ESC}\\", 14},
        {"{ESC}^note\a", 7},
        {"{ESC}Xstart\a", 8},
        // Not ended before the text or another escape ends it.
        {"{ESC}]0;title", 0},
        {"{ESC}]0;ti{ESC}[0mtle\a", 0},
        {"{ESC}]0;title{ESC}", 0},
        {"{ESC}]0;ti\ntle\a", 0},
        // No control string opens.
        {"{ESC}[0m\a", 0},
        {"{ESC}M\a", 0},
        {"{ESC}", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(control_string_length(esc(c.text), 0), c.length) << c.text;
}

// The sequences as patterns, the reference the byte scans must agree with.
TEST(StripEscapeSequences, AgreesWithThePatternsOnRandomTexts) {
    const Regex control_sequence(R"re(\x1b(?:\[[0-?]*[ -/]*[@-~]|[\]PX^_][^\x07\x1b\n]*(?:\x07|\x1b\\)))re");
    const Regex escape_sequence(
        R"re(\x1B(?:[@-OQ-WYZ\-]|\[[0-?]*[ -/]*[@-~]|[\]PX^_][^\x07\x1b\n]*(?:\x07|\x1b\\)))re");
    // Whole characters: the patterns read UTF-8.
    std::vector<std::string> alphabet;
    for (const char c : std::string_view("\x1B\x1B[[0;?9 /!@AMPXZ-_^m~]\\x\x01\a\n")) alphabet.emplace_back(1, c);
    alphabet.emplace_back("\xC3\xA9");
    std::mt19937 random(3);
    for (int round = 0; round < 20000; ++round) {
        const std::string text = testing::random_text(random, alphabet, 16);
        EXPECT_EQ(strip_ansi_codes(text), control_sequence.replace_all(text, "")) << text;
        EXPECT_EQ(strip_escape_sequences(text), escape_sequence.replace_all(text, "")) << text;
        EXPECT_EQ(has_escape_sequence(text), escape_sequence.is_match(text)) << text;
    }
}

// Asked at every end in turn, the prefixes read as stripping each one does,
// a sequence cut by its prefix included.
TEST(EscapeStrippedPrefixes, EachPrefixReadsAsItsOwnStripping) {
    const std::string alphabet = "\x1B\x1B[[0;?9 /!@AMPXZ-_^m~]\\x\x01\a\n\xC3\xA9";
    std::mt19937 random(5);
    for (int round = 0; round < 5000; ++round) {
        std::string text(random() % 24, ' ');
        for (char& c : text) c = alphabet[random() % alphabet.size()];
        EscapeStrippedPrefixes prefixes(text);
        for (std::size_t end = 0; end <= text.size(); end += 1 + random() % 3) {
            const EscapeStrippedPrefixes::Prefix prefix = prefixes.prefix(end);
            EXPECT_EQ(std::string(prefix.stripped) + std::string(prefix.cut),
                      strip_escape_sequences(text.substr(0, end)))
                << text << " at " << end;
        }
        EXPECT_EQ(prefixes.whole(), strip_escape_sequences(text)) << text;
    }
}

}  // namespace
}  // namespace zantibrel
