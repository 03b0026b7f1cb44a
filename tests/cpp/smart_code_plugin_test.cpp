#include "plugins/smart_code_plugin/smart_code_plugin.hpp"

#include <gtest/gtest.h>

#include "core/rehydration_pipeline/restore_bound.hpp"
#include "address_space_cap.hpp"
#include "plugin_harness.hpp"

namespace zantibrel {
namespace {

using testing::AddressSpaceCap;
using testing::only_text;
using testing::PluginHarness;

TEST(SmartCodePlugin, DetectTakesCodeSliceTypesAndCodeWords) {
    const std::tuple<std::string, SliceType, bool> cases[] = {
        {"we keep the const value", SliceType::Paragraph, false},
        {"import os", SliceType::Line, true},
        {"x\n    const limit = 10;", SliceType::Paragraph, true},
        {"export const a = 1;", SliceType::Paragraph, true},
        {"export function load(path) {", SliceType::Paragraph, true},
        {"  handler = function (event) {", SliceType::Paragraph, true},
        {"  handler = function $init() {", SliceType::Paragraph, true},
        {"main.c: In function \u2018main\u2019:\nmain.c:3:5: error: 'x' undeclared", SliceType::Paragraph, false},
        {"main.c: In function 'main':", SliceType::Paragraph, false},
        {"the function returns early; we import data from it", SliceType::Paragraph, false},
        {"plain words", SliceType::CodeBlock, true},
        {"plain words", SliceType::ReactComponent, true},
        {"a constant function", SliceType::Paragraph, false},
        // A diagnostic's code frame quotes code: it is the tool's output, with or without colour.
        {"5 function total(o) { return o.cost; }\n                            ~~~~", SliceType::Paragraph, false},
        {"\x1b[7m5\x1b[0m function total(o) { return o.cost; }\n\x1b[7m \x1b[0m \x1b[91m        ~~~~\x1b[0m",
         SliceType::Paragraph, false},
        {"   12 | import os\n      |        ^~", SliceType::Paragraph, false},
        {"12 function total(o) { return o.cost; }\n13 const x = 1;", SliceType::Paragraph, true},
    };
    for (const auto& [text, type, matched] : cases) {
        SliceInput slice;
        slice.text_storage = text;
        slice.slice_type = type;
        EXPECT_EQ(SmartCodePlugin{}.detect(slice), (Detection{matched, 0.8f})) << text;
    }
}

// The code words are looked for sixteen places a step by their first two
// bytes, the last places one by one: a code line after filler of every
// length around the block edges is found, and the words' openings alone,
// or a word cut by the text's end, are not taken.
TEST(SmartCodePlugin, DetectFindsACodeWordWhereverItStands) {
    const std::pair<std::string, bool> lines[] = {
        {"import os", true},    {"const a = 1;", true}, {"public class A {", true}, {"x = function (e) {", true},
        {"im co fu pu", false}, {"impor", false},       {"functio", false},         {"public clas", false},
    };
    for (const auto& [line, matched] : lines) {
        for (std::size_t filler = 0; filler < 40; ++filler) {
            const std::string text = filler == 0 ? line : std::string(filler - 1, 'c') + "\n" + line;
            SliceInput slice;
            slice.text_storage = text;
            EXPECT_EQ(SmartCodePlugin{}.detect(slice).matched, matched) << text;
        }
    }
}

TEST(SmartCodePlugin, CompressTokenisesBlankRunsAndLongIdentifiers) {
    const std::pair<std::string, std::string> cases[] = {
        {"const veryLongIdentifier = computeSomething(x);\n", "const $PK1 = $PK2(x);\n"},
        {"    return eightchr;\n", "$S|4return eightchr;\n"},
        // A count that a digit follows would be read with it: such a run
        // of blanks stays as written, whatever script the digit is of.
        {"    s = {\"Mar  3 10:00:01\"};\n", "$S|4s = {\"Mar  3 10:00:01\"};\n"},
        {"    t = {1,  \u0663};\n", "$S|4t = {1,  \u0663};\n"},
        {"if (a) {\n\treturn b;\n}\n", "if (a) {\n\treturn b;\n}\n"},
        {"throw new ValueError(ConnectionResetError, NullPointerException, MyOwnException, BadFault);\n",
         "throw new ValueError(ConnectionResetError, NullPointerException, MyOwnException, BadFault);\n"},
        {"class A implements interface_list protected\n", "class A implements $PK1 protected\n"},
        {"x = ninechars + ninechars;\r\ny = 1;\r\n", "x = $PK1 + $PK1;\ny = 1;\n"},
        {"x = 1", "x = 1"},
        // Word boundaries are Unicode ones: no identifier starts inside a word.
        {"na\xC3\xAFvet\xC3\xA9_longer = \xC3\xBCnicode_identifier;\n", "$PK1 = \xC3\xBCnicode_identifier;\n"},
    };
    for (const auto& [text, expected] : cases) {
        PluginHarness harness;
        EXPECT_EQ(only_text(harness.run(SmartCodePlugin{}, text)), expected) << text;
    }
}

TEST(SmartCodePlugin, RestoreExpandsTokensOnEveryLineAndEndsLinesWithLineFeeds) {
    PluginHarness harness;
    const SmartCodePlugin plugin;
    const std::string text = "    const veryLongIdentifier = computeSomething(x);\n";
    const std::string block = only_text(harness.run(plugin, text));
    EXPECT_EQ(plugin.decompress(block, harness.manager->build_dictionary()), text);

    Dictionary dict;
    dict.packages.insert_or_assign("$PK1", "one");
    dict.packages.insert_or_assign("$PK\u0661", "two");
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"plain\n", std::nullopt},
        {"", std::nullopt},
        {"a$S|4b\r\nc", "a    b\nc\n"},
        {"keep $PK9 and $S|0 and $S|99999999999999999999999 end\n", "keep $PK9 and  and  end\n"},
        // Digits of other scripts belong to a token but count no blank.
        {"a$S|\u0663b$S|2\u0663c$S|2\u00e9\n", "abc  \u00e9\n"},
        {"$PK1$PK$PK12 $$PK\u0661x$PK1\u00e9\n", "one$PK$PK12 $twoxone\u00e9\n"},
        // Runs of one line, each line restored as it would be alone.
        {"$S|2x\n$S|2x\n$S|2x\r\n$S|2x\r\n$S|2x", "  x\n  x\n  x\n  x\n  x\n"},
        {"a\n$PK1$S|2\n$PK1$S|2\n$PK1$S|2\nb\r\n", "a\none  \none  \none  \nb\n"},
        {"$S|2x\ny\r\n$S|3z\n$S|2x\ny\r\n$S|3z\n$S|2x\ny\r\n$S|3z\n$S|2x\r\n",
         "  x\ny\n   z\n  x\ny\n   z\n  x\ny\n   z\n  x\n"},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(plugin.decompress(input, dict), expected) << input;
}

TEST(SmartCodePlugin, RestoreRefusesBlankRunsPastTheBoundBeforeBuildingThem) {
    const Dictionary dict;
    EXPECT_THROW((void)SmartCodePlugin{}.decompress("a$S|1073741824b\n", dict), RestoreBoundExceeded);
    EXPECT_THROW((void)SmartCodePlugin{}.decompress("$S|600000000 $S|600000000\n", dict), RestoreBoundExceeded);
    // A run of lines is weighed whole before a copy is written.
    std::string run;
    for (int i = 0; i < 2000; ++i) run += "$S|1000000\n";
    {
        const AddressSpaceCap cap(std::size_t{64} << 20);
        EXPECT_THROW((void)SmartCodePlugin{}.decompress(run, dict), RestoreBoundExceeded);
    }
    // The largest 64-bit count would wrap a plain sum round to a few bytes.
    EXPECT_THROW((void)SmartCodePlugin{}.decompress("a$S|18446744073709551615\n", dict), RestoreBoundExceeded);
}

TEST(SmartCodePlugin, RestoreRefusesPackagesPastTheBoundBeforeBuildingThem) {
    // Four bytes of text each stand for a mebibyte.
    Dictionary dict;
    dict.packages.insert_or_assign("$PK1", std::string(std::size_t{1} << 20, 'x'));
    std::string text;
    for (int i = 0; i < 1100; ++i) text += "$PK1";
    text += '\n';
    const AddressSpaceCap cap(std::size_t{256} << 20);
    EXPECT_THROW((void)SmartCodePlugin{}.decompress(text, dict), RestoreBoundExceeded);
}

TEST(SmartCodePlugin, RestoreOfALineOfManySpaceTokensTakesLittleMoreThanTheText) {
    // Each four-byte token held as a pattern match would take a few hundred.
    std::string text;
    for (int i = 0; i < (1 << 20); ++i) text += "$S|1";
    text += '\n';
    const AddressSpaceCap cap(std::size_t{64} << 20);
    EXPECT_EQ(SmartCodePlugin{}.decompress(text, Dictionary{}), std::string(std::size_t{1} << 20, ' ') + '\n');
}

// A line of tens of thousands of copies of a block from a "$" is restored a
// block at a time, as each token alone, the last copy read with what follows
// it: a digit, of ASCII or of another script, belongs to its token.
TEST(SmartCodePlugin, RestoreOfALineOfRepeatedBlocksIsEachTokenRestored) {
    struct Row {
        std::string_view block;
        std::string_view tail;
        std::string_view restored_block;
        std::string_view restored_last;
    };
    const Row rows[] = {
        {"$S|3 ", "", "    ", "    "},        {"$S|2", "4", "  ", std::string_view("                        ")},
        {"a$S|2", "\u0663", "a  ", "a"},      {"$S|1$S|", "5", " $S|", "      "},
        {"$S|2 x", "\ny", "   x", "   x\ny"},
    };
    constexpr int kCopies = 30000;
    for (const Row& row : rows) {
        std::string text;
        std::string expected;
        for (int copy = 0; copy + 1 < kCopies; ++copy) {
            text += row.block;
            expected += row.restored_block;
        }
        text += std::string(row.block) + std::string(row.tail) + "\n";
        expected += std::string(row.restored_last) + "\n";
        EXPECT_EQ(SmartCodePlugin{}.decompress(text, Dictionary{}), expected) << row.block << row.tail;
    }
}

TEST(SmartCodePlugin, ConfigureTakesOnlyItsSettings) {
    SmartCodePlugin plugin;
    EXPECT_EQ(plugin.configure(std::any(0)), "Invalid config type");
    EXPECT_EQ(plugin.configure(std::any(SmartCodeSettings{})), std::nullopt);
}

}  // namespace
}  // namespace zantibrel
