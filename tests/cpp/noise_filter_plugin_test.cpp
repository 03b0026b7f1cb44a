/*
 * Checks how bytes and lines that tell a reader nothing are recognised and shortened. detect gives
 * a verdict whose confidence depends on the kind of noise; compress, run through a PluginHarness,
 * turns control bytes into digests, resolves carriage returns, folds status lines and shortens hex
 * runs. Two tests sweep byte values, places and gap lengths, because faults at block edges slip
 * past single examples. The last one clears the flags and looks at normalize.
 */
#include "plugins/noise_filter_plugin/noise_filter_plugin.hpp"

#include <gtest/gtest.h>

#include "escape_notation.hpp"
#include "plugin_harness.hpp"

namespace zantibrel {
namespace {

using testing::esc;
using testing::only_text;
using testing::PluginHarness;

// The names differ from line to line, so a fold cannot rest on equal lines. They stay letters up
// to a count of 26.
std::string lines(std::string_view prefix, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += std::string(prefix) + static_cast<char>('a' + i) + ".txt\n";
    return out;
}

std::string repeat_line(std::string_view line, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += std::string(line) + "\n";
    return out;
}

// For status lines the share in the text decides: 1 of 10 lines gives 0.4 and 8 of 10 give 0.8.
// Colour codes, a window title ended by BEL, and \b, \v and \f are ordinary terminal output and no
// match.
TEST(NoiseFilterPlugin, DetectDecidesByControlBytesCarriageReturnsStatusLinesAndHexRuns) {
    using namespace std::string_literals;
    // The s suffix keeps the NUL, at which a plain literal would end. It stands at offset 1100,
    // past the scanned bytes, so detect misses it, though compress still replaces it in a later
    // test.
    const std::string late_nul = std::string(1100, 'x') + "\0"s;
    const std::pair<std::string, Detection> cases[] = {
        {"x.y\0z"s, {true, 1.0f}},
        {"10%\r50%\r100%\n", {true, 0.95f}},
        {"Generating a\n" + repeat_line("x", 9), {true, 0.4f}},
        {lines("Checking ", 8) + "done\nok\n", {true, 0.8f}},
        {"commit " + std::string(40, 'a') + " done", {true, 0.6f}},
        {"id " + std::string(31, 'f') + " only", {false, 0.0f}},
        {esc("{ESC}[32mBuild ok{ESC}[0m\b\v\f: 3 targets\n"), {false, 0.0f}},
        {"\x1B]0;title\a$ make\n", {false, 0.0f}},
        {late_nul, {false, 0.0f}},
        {"Skipped a\nplain\n", {false, 0.0f}},
    };
    for (const auto& [text, expected] : cases) {
        SliceInput slice;
        slice.text_storage = text;
        EXPECT_EQ(NoiseFilterPlugin{}.detect(slice), expected) << text;
    }
}

// The control-byte scan tests sixteen bytes a step and the rest one by one:
// every byte value at places around block edges, near the start and near
// the end of the scanned first 1024 bytes, must decide as the byte itself.
TEST(NoiseFilterPlugin, DetectFindsEveryControlByteWhereverItStands) {
    for (int value = 0; value < 256; ++value) {
        const auto byte = static_cast<unsigned char>(value);
        for (const std::size_t place : {0u, 1u, 14u, 15u, 16u, 17u, 31u, 33u, 1007u, 1008u, 1015u, 1023u, 1024u}) {
            for (const std::size_t length : {place + 1, place + 20, std::size_t{1100}}) {
                if (length <= place) continue;
                std::string text(length, 'x');
                text[place] = static_cast<char>(byte);
                SliceInput slice;
                slice.text_storage = std::move(text);
                // Offset 1023 is the last one scanned; at 1024 even a NUL must not count.
                const bool control = is_control_byte(byte) && place < 1024;
                // Only the 1.0 verdict is compared, so a match for another reason does not pass
                // for a control byte.
                EXPECT_EQ(NoiseFilterPlugin{}.detect(slice) == (Detection{true, 1.0f}), control)
                    << "byte " << value << " at " << place << " of " << length;
            }
        }
    }
}

TEST(NoiseFilterPlugin, CompressSummarisesBinaryBytesAndRewritesNoiseLines) {
    using namespace std::string_literals;
    // The digests come from binary_summary itself, so the rows fix which bytes share a digest and
    // not how it is worded.
    const std::string nul = binary_summary("\0"s);
    const std::string late_nul = std::string(1100, 'x') + "\0"s;
    const std::string soh = binary_summary("\x01");
    // Bytes of a blob between its control bytes on one line: what an
    // undecodable byte became and a C1 control are no text, and join the
    // control byte's run; a sign or a lone letter is text, and stays.
    const std::string stretch = "\x01\x02#\x03"s;
    // The literals are split because a hex escape takes in every hex digit after it: \x01 followed
    // directly by a would be the single byte 0x1A.
    const std::string undecoded_stretch =
        "\x01"
        "a\xEF\xBF\xBD\x02\xC2\x85 c\x03"s;
    // DEL between spaces stays, but joins the digest when it touches a control byte. Text after a
    // carriage return replaces what stood before it, except that an error gets a line of its own
    // and a blank segment wipes nothing: 10%, error: lost, 20%, done leaves error: lost and done.
    // Six status lines fold to the first and a count of 5, even with different verbs, while five
    // stay. Hex runs of 31 digits stay, 40 become a placeholder and 129 a note with the length.
    const std::pair<std::string, std::string> cases[] = {
        {"x.y\0z"s, "x.y" + nul + "z\n"},
        {late_nul, std::string(1100, 'x') + nul + "\n"},
        {"error: disk failed\nsome\0bytes\nend"s, "error: disk failed\nsome" + nul + "bytes\nend\n"},
        {"a" + stretch + "b", "a" + binary_summary("\x01\x02") + "#" + binary_summary("\x03") + "b\n"},
        {"a" + undecoded_stretch + "b",
         "a" + soh + "a" + binary_summary("\xEF\xBF\xBD\x02\xC2\x85") + " c" + binary_summary("\x03") + "b\n"},
        {"fatal: a\0b c d e f g h i j k l m n o p q r s t u v w x y z\0end\n"s,
         "fatal: a" + nul + "b c d e f g h i j k l m n o p q r s t u v w x y z" + nul + "end\n"},
        {"permission de\x02n\0ied"s, "permission de" + binary_summary("\x02") + "n" + nul + "ied\n"},
        {"x\x7F\0\xC2\x80y \x7F z"s, "x" + binary_summary("\x7F\0\xC2\x80"s) + "y \x7F z\n"},
        {"x\0\xFF\xC3y"s, "x" + binary_summary("\0\xFF\xC3"s) + "y\n"},
        // Text between binary bytes, and every line break, stays.
        {"error: disk\x01 full on /var\nnext line\x01 here\n",
         "error: disk" + soh + " full on /var\nnext line" + soh + " here\n"},
        {"a\x01\x02"
         "ab\n\x03"
         "b",
         "a" + binary_summary("\x01\x02") + "ab\n" + binary_summary("\x03") + "b\n"},
        {"disk\x01 full\x02 again", "disk" + soh + " full" + binary_summary("\x02") + " again\n"},
        {"a\x01"
         "b\nc\x02"
         "d",
         "a" + soh + "b\nc" + binary_summary("\x02") + "d\n"},
        {"\x01\tжёсткий диск\x02", soh + "\tжёсткий диск" + binary_summary("\x02") + "\n"},
        {"var \x05 step on disk \x7F\n\x7F retry \x11\n\x02#\n\x03",
         "var " + binary_summary("\x05") + " step on disk \x7F\n\x7F retry " + binary_summary("\x11") + "\n" +
             binary_summary("\x02") + "#\n" + binary_summary("\x03") + "\n"},
        {"at \x04 compile \x7F object \x05 x",
         "at " + binary_summary("\x04") + " compile \x7F object " + binary_summary("\x05") + " x\n"},
        {"\0 error: x \0"s, nul + " error: x " + nul + "\n"},
        {"\0"s + std::string(64, 'y') + "\0"s, nul + std::string(64, 'y') + nul + "\n"},
        // A window title is no text the terminal shows.
        {"\x1B]0;title\a$ make\n", "$ make\n"},
        {"10%\r50%\r100%\nnext\n", "100%\nnext\n"},
        {"fatal: bad object\rprogress 50%\n", "fatal: bad object\nprogress 50%\n"},
        {"10%\r error: lost \r20%\rdone\n", "error: lost\ndone\n"},
        {"kept\nworking\r   \nend", "kept\nworking\nend\n"},
        {"kept\n \r\t\nend", "kept\nend\n"},
        {"zq096889 = 42\r\x01\nnext\n", "zq096889 = 42\nnext\n"},
        {"a\r\x01"
         "b\n",
         binary_summary("\x01") + "b\n"},
        {"10%\r error: lost \r20%\r \n", "error: lost\n20%\n"},
        {"section_start:1718000000:step_script\r\x1B[0KExecuting step_script\n", "Executing step_script\n"},
        {lines("Checking ", 6), "Checking a.txt (and 5 similar lines suppressed)\n"},
        {lines("Checking ", 5), lines("Checking ", 5)},
        {"Copying a\nInstalling b\nskipping c\nSkiped d\nGenerating e\nCopying f\nend\n",
         "Copying a (and 5 similar lines suppressed)\nend\n"},
        {"hash " + std::string(40, 'a') + "\n", "hash $P1\n"},
        {"dump " + std::string(129, 'b') + " end\n", "dump [HEX_DUMP: 129 chars] end\n"},
        {"short " + std::string(31, 'c') + "\n", "short " + std::string(31, 'c') + "\n"},
    };
    for (const auto& [text, expected] : cases) {
        PluginHarness harness;
        EXPECT_EQ(only_text(harness.run(NoiseFilterPlugin{}, text)), expected) << text;
    }
}

// Text between two control bytes comes back whatever its length: only the
// control bytes become digests.
TEST(NoiseFilterPlugin, EveryGapOfTextBetweenTwoControlBytesStays) {
    using namespace std::string_literals;
    for (const std::string& control : {"\0"s, "\x01"s, "\x0F"s, "\x1E"s}) {
        for (std::size_t gap = 1; gap <= 70; ++gap) {
            std::string letters;
            // Going through the whole alphabet keeps hex letters to six in a row, so a long gap is
            // not shortened as a hash.
            for (std::size_t i = 0; i < gap; ++i) letters.push_back(static_cast<char>('a' + i % 26));
            PluginHarness harness;
            EXPECT_EQ(only_text(harness.run(NoiseFilterPlugin{}, "x" + control + letters + control + "y")),
                      "x" + binary_summary(control) + letters + binary_summary(control) + "y\n")
                << "gap " << gap;
        }
    }
}

TEST(NoiseFilterPlugin, ClearedFlagsWriteEveryLineAndNormalizeHidesPercentages) {
    NoiseFilterPlugin plugin;
    EXPECT_EQ(plugin.configure(std::any(2)), "Invalid config type");
    EXPECT_EQ(plugin.configure(std::any(NoiseFilterSettings{32, false, false, false})), std::nullopt);
    // Joins a carriage return, six status lines and 40 hex digits, each of which is shortened in
    // the rows above. With the flags cleared, only the last LF is added.
    const std::string text = "a\rb\n" + lines("Checking ", 6) + std::string(40, 'a');
    PluginHarness harness;
    EXPECT_EQ(only_text(harness.run(plugin, text)), text + "\n");
    // The spaces inside the brackets go with the number, so lines that differ only in progress
    // become equal.
    EXPECT_EQ(plugin.normalize("[ 42% ] building [100%]"), "[...%] building [...%]");
}

}  // namespace
}  // namespace zantibrel
