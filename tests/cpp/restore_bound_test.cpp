#include "core/rehydration_pipeline/restore_bound.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "address_space_cap.hpp"
#include "core/rehydration_pipeline/rehydration_pipeline.hpp"

namespace zantibrel {
namespace {

using testing::AddressSpaceCap;

std::string repeated(std::string_view piece, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += piece;
    return text;
}

TEST(TextFootprint, CountsTheTextAsUtf8AndAsThePythonStringItBecomes) {
    struct Case {
        std::string text;
        std::uint64_t chars;
        std::uint64_t python_bytes;
        bool ascii;
    };
    const std::vector<Case> cases = {
        {"", 0, 0, true},
        {"abc", 3, 3, true},
        {"caf\xC3\xA9", 4, 4, false},       // U+00E9 still takes one byte
        {"\xC3\xBF\xC3\xBF", 2, 2, false},  // U+00FF, the widest of one byte
        {"a\xC4\x80", 2, 4, false},         // U+0100 makes every character take two
        {"\xE2\x82\xAC"
         "abc",
         4, 8, false},                  // U+20AC
        {"\xEF\xBF\xBF", 1, 2, false},  // U+FFFF, the widest of two bytes
        {"\xF0\x9F\x99\x82"
         "$$$",
         4, 16, false},           // U+1F642 makes every character take four
        {"ab\xC3", 3, 3, false},  // a lead byte alone is no ASCII
        // Long texts are counted in blocks: every block counts, the last too.
        {repeated("\xC3\xA9", 700), 700, 700, false},
        {std::string(1000, 'a') + "\xF0\x9F\x99\x82", 1001, 4004, false},
        {std::string(1000, 'a'), 1000, 1000, true},
        // Sixteen bytes a step, with 255 steps to a sum: bytes past ASCII
        // at the first and last byte of a step, past a sum, in the tail.
        {"\xC3\xA9" + std::string(12, 'a') + "\xC3\xA9", 14, 14, false},
        {repeated("\xE2\x82\xAC", 16 * 255 + 7), 16 * 255 + 7, 2 * (16 * 255 + 7), false},
        {std::string(16 * 255 * 2, 'a') + "\xF0\x9F\x99\x82" + std::string(5, 'b'), 16 * 255 * 2 + 6,
         4 * (16 * 255 * 2 + 6), false},
        {std::string(31, 'a') + "\xC3", 32, 32, false},
    };
    for (const auto& c : cases) {
        const TextFootprint footprint = TextFootprint::of(c.text);
        EXPECT_EQ(footprint.bytes, c.text.size()) << c.text;
        EXPECT_EQ(footprint.chars, c.chars) << c.text;
        EXPECT_EQ(footprint.python_bytes(), c.python_bytes) << c.text;
        EXPECT_EQ(footprint.ascii, c.ascii) << c.text;
    }
}

// From 1 MiB a text is counted in pieces of 256 KiB on all cores: characters
// across the cuts, the widest in the last piece only, all ASCII.
TEST(TextFootprint, CountsALargeTextPieceByPieceAsAWhole) {
    struct Case {
        std::string text;
        std::uint64_t chars;
        std::uint8_t char_width;
        bool ascii;
    };
    const std::vector<Case> cases = {
        {repeated("\xE2\x82\xAC", (1 << 20) / 3 + 5), (1 << 20) / 3 + 5, 2, false},
        {std::string((1 << 20) + 7, 'a') + "\xF0\x9F\x99\x82", (1 << 20) + 8, 4, false},
        {"\xC3\xA9" + std::string(3 << 20, 'a'), (3 << 20) + 1, 1, false},
        {std::string(1 << 20, 'a'), 1 << 20, 1, true},
    };
    for (const auto& c : cases) {
        const TextFootprint footprint = TextFootprint::of(c.text);
        EXPECT_EQ(footprint.bytes, c.text.size());
        EXPECT_EQ(footprint.chars, c.chars);
        EXPECT_EQ(footprint.char_width, c.char_width);
        EXPECT_EQ(footprint.ascii, c.ascii);
    }
}

TEST(TextFootprint, CopiesAndSumsSaturateAndKeepTheWidestCharacter) {
    TextFootprint sum = TextFootprint::of("ab");
    sum += TextFootprint::of("\xF0\x9F\x99\x82").times(3);
    EXPECT_EQ(sum.bytes, 14u);
    EXPECT_EQ(sum.chars, 5u);
    EXPECT_EQ(sum.python_bytes(), 20u);
    EXPECT_FALSE(sum.ascii);
    EXPECT_TRUE(sum.within_restore_bound());
    const TextFootprint huge = TextFootprint::of("ab").times(~0ull);
    EXPECT_EQ(huge.bytes, ~0ull);
    EXPECT_FALSE(huge.within_restore_bound());
    EXPECT_EQ(TextFootprint::of("ab").times(0).bytes, 0u);
}

// The tokens' text, with `macros` in the dictionary.
Result<std::string, RehydrationError> rehydrated(std::vector<Token> tokens,
                                                 const std::vector<std::pair<std::string, std::string>>& macros = {}) {
    Dictionary dictionary;
    for (const auto& [name, value] : macros) dictionary.macros.insert_or_assign(name, value);
    const RehydrationPipeline pipeline(std::move(dictionary), {});
    CompressionOutput output;
    output.tokens = std::move(tokens);
    return pipeline.rehydrate(output);
}

// A repeat's size is known before it is built: one too large for the bound,
// counted as UTF-8 or as the Python string it would become, is refused
// before its memory is taken (the cap turns building it into bad_alloc).
TEST(RestoreBound, ARepeatPastTheBoundIsRefusedBeforeItIsBuilt) {
    const std::string smile = "\xF0\x9F\x99\x82";
    const std::uint64_t gib = std::uint64_t{1} << 30;
    struct Case {
        std::string name;
        std::vector<Token> tokens;
    };
    const std::vector<Case> cases = {
        {"a wide character makes every one take four bytes",
         {Token::text(smile), Token::repeat(Token::text("$"), gib - 16)}},
        {"a wide character after the repeat", {Token::repeat(Token::text("$"), gib / 4), Token::text(smile)}},
        {"two-byte characters", {Token::repeat(Token::text("\xC4\x80"), gib / 2)}},
        {"exactly the bound leaves no room for the final line feed", {Token::repeat(Token::text("a"), gib)}},
        {"nested repeats of a wide character", {Token::repeat(Token::repeat(Token::text(smile), gib / 64), 16)}},
        {"a carriage return short of the bound", {Token::text(smile), Token::repeat(Token::text("\r"), gib - 1)}},
    };
    for (const auto& c : cases) {
        const AddressSpaceCap cap(std::size_t{64} << 20);
        const auto text = rehydrated(c.tokens);
        ASSERT_FALSE(text.ok()) << c.name;
        EXPECT_EQ(text.error().kind, RehydrationError::Kind::OutputTooLarge) << c.name;
    }
}

// A repeat of no copies builds nothing, however large the token it would
// copy and whatever that token names: under the cap, building it first
// meets bad_alloc.
TEST(RestoreBound, ARepeatOfNoCopiesBuildsNothing) {
    const std::uint64_t copies = 100'000'000;
    const std::vector<std::vector<Token>> cases = {
        {Token::text("a\n"), Token::repeat(Token::repeat(Token::text("abcdefgh\n"), copies), 0)},
        {Token::text("a\n"), Token::repeat(Token::dict_ref("$M1"), 0)},
        {Token::text("a\n"), Token::repeat(Token::repeat(Token::dict_ref("$M1"), 1'000'000), 0)},
    };
    for (const auto& tokens : cases) {
        const AddressSpaceCap cap(std::size_t{64} << 20);
        const auto text = rehydrated(tokens, {{"$M1", std::string(std::size_t{1} << 20, 'm')}});
        ASSERT_TRUE(text.ok()) << text.error().display();
        EXPECT_EQ(text.value(), "a\n");
    }
}

// A diff's base of hundreds of megabytes that its patch keeps little of is
// read a piece at a time, never built whole (the cap turns building it into
// bad_alloc): its words come back joined by single blanks, as from any base.
// So is a near-duplicate line's. However its values meet (a blank between
// them, side by side, or a name two values join into) and whatever text
// holds them, the base is read so.
TEST(RestoreBound, APatchOfALargeBaseHoldsOnlyWhatItKeeps) {
    const std::string word_and_blanks = "w" + std::string(std::size_t{1} << 20, ' ');
    using Macros = std::vector<std::pair<std::string, std::string>>;
    const Macros apart = {{"$M1", repeated("$M2 ", 16)}, {"$M2", repeated("$M3 ", 16)}, {"$M3", word_and_blanks}};
    const Macros side_by_side = {{"$M1", repeated("$M2", 16)}, {"$M2", repeated("$M3", 16)}, {"$M3", word_and_blanks}};
    // "$M" and the "2" that $M5 gives on the third pass join into "$M2".
    const Macros joining = {{"$M1", "$M$M5"},
                            {"$M5", "$M6"},
                            {"$M6", "2"},
                            {"$M2", repeated("$M3", 16)},
                            {"$M3", repeated("$M4", 16)},
                            {"$M4", word_and_blanks}};
    // The same join, formed on the fifth pass, after the base is built.
    const Macros joining_late = {{"$M1", repeated("$M2", 16) + "$M$M7"},
                                 {"$M2", repeated("$M3", 16)},
                                 {"$M3", word_and_blanks},
                                 {"$M7", "$M6"},
                                 {"$M6", "$M5"},
                                 {"$M5", "4"},
                                 {"$M4", "z"}};
    // Each $M3 ends in a name as it stands and begins with a letter once
    // expanded, but never both on one pass: nothing joins.
    const std::string long_name = "$M" + std::string(16, '4');
    const Macros never_on_one_pass = {
        {"$M1", repeated("$M3", 2048)}, {"$M3", repeated(long_name, 1850)}, {long_name, "w"}};
    std::string words = "v";
    for (int i = 1; i < 256; ++i) words += " w";
    std::string more_words = words;
    for (int i = 0; i < 256; ++i) more_words += " w";
    struct Case {
        const Macros& macros;
        std::vector<Token> tokens;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {apart, {Token::text(">"), Token::repeat(Token::diff("$M1", "0:w->v"), 3)}, ">" + words + words + words},
        {apart, {Token::text("// [FUZZY_DUP] base=$M1, patch=0:w->v\na\n")}, words + "\na\n"},
        {side_by_side, {Token::text(">"), Token::repeat(Token::diff("$M1", "0:w->v"), 3)}, ">" + words + words + words},
        {side_by_side, {Token::text("// [FUZZY_DUP] base=$M1, patch=0:w->v\na\n")}, words + "\na\n"},
        {joining, {Token::text(">"), Token::repeat(Token::diff("$M1", "0:w->v"), 2)}, ">" + words + words},
        {joining_late, {Token::text(">"), Token::diff("$M1", "0:w->v")}, ">" + words + " z"},
        {never_on_one_pass, {Token::text(">"), Token::diff("$M1", "0:w->v")}, ">v"},
        {side_by_side,
         {Token::text(">"), Token::repeat(Token::repeat(Token::diff("$M1$M1", "0:w->v"), 2), 2)},
         ">" + repeated(more_words, 4)},
    };
    for (const Case& c : cases) {
        const AddressSpaceCap cap(std::size_t{64} << 20);
        const auto text = rehydrated(c.tokens, c.macros);
        ASSERT_TRUE(text.ok()) << text.error().display();
        EXPECT_TRUE(text.value() == c.expected) << text.value().substr(0, 100);
    }
}

// Values side by side whose names never join are bound by what they restore,
// as values apart are, not by the passes a pass-by-pass expansion would
// build: a third pass of 3 GiB of empty names restores to nothing, while
// the same names of one letter each are refused before anything is built.
TEST(RestoreBound, ValuesSideBySideAreBoundByWhatTheyRestore) {
    struct Case {
        std::string last_value;
        bool restored;
    };
    const std::vector<Case> cases = {{"", true}, {"x", false}};
    for (const Case& c : cases) {
        const std::vector<std::pair<std::string, std::string>> macros = {{"$M1", repeated("$M2", 1024)},
                                                                         {"$M2", repeated("$M3", 1024)},
                                                                         {"$M3", repeated("$M4", 1024)},
                                                                         {"$M4", c.last_value}};
        const AddressSpaceCap cap(std::size_t{64} << 20);
        const auto text = rehydrated({Token::text("a"), Token::dict_ref("$M1"), Token::text("\n")}, macros);
        ASSERT_EQ(text.ok(), c.restored) << c.last_value;
        if (c.restored) {
            EXPECT_EQ(text.value(), "a\n");
        } else {
            EXPECT_EQ(text.error().kind, RehydrationError::Kind::OutputTooLarge);
        }
    }
}

// A value that names a chain of large values is built holding its own text,
// not a copy of every value of the chain: under the cap, eight copies meet
// bad_alloc. (A diff's base below the size read in pieces is built so.)
TEST(RestoreBound, AChainOfLargeValuesIsHeldOnce) {
    std::vector<std::pair<std::string, std::string>> macros = {
        {"$M8", repeated("$M9 ", 12)}, {"$M9", "w" + std::string((std::size_t{1} << 20) - 1, ' ')}};
    for (int k = 1; k < 8; ++k) macros.emplace_back("$M" + std::to_string(k), "$M" + std::to_string(k + 1) + ".");
    const AddressSpaceCap cap(std::size_t{64} << 20);
    const auto text = rehydrated({Token::diff("$M1", "0:w->v"), Token::text("\n")}, macros);
    ASSERT_TRUE(text.ok()) << text.error().display();
    EXPECT_EQ(text.value(), "v w w w w w w w w w w w .......\n");
}

// Within the bound, a large repeat is built by copying what is written, and
// one of a wide character is counted by its Python string.
TEST(RestoreBound, RepeatsWithinTheBoundAreWrittenWhole) {
    const std::string smile = "\xF0\x9F\x99\x82";
    struct Case {
        std::vector<Token> tokens;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {{Token::repeat(Token::text("ab"), 5)}, "ababababab"},
        {{Token::text(">"), Token::repeat(Token::repeat(Token::text(smile + "x"), 3), 2), Token::text("<")},
         ">" + smile + "x" + smile + "x" + smile + "x" + smile + "x" + smile + "x" + smile + "x<"},
        {{Token::repeat(Token::text("abc"), 1'000'003)},
         [] {
             std::string many;
             for (int i = 0; i < 1'000'003; ++i) many += "abc";
             return many;
         }()},
    };
    for (const auto& c : cases) {
        const auto text = rehydrated(c.tokens);
        ASSERT_TRUE(text.ok()) << text.error().display();
        EXPECT_EQ(text.value(), c.expected);
    }
    // Four bytes for each of 2^26 characters: a quarter of the bound.
    const auto wide = rehydrated({Token::text(smile), Token::repeat(Token::text("$"), (std::uint64_t{1} << 26) - 1)});
    ASSERT_TRUE(wide.ok()) << wide.error().display();
    EXPECT_EQ(TextFootprint::of(wide.value()).python_bytes(), std::uint64_t{1} << 28);
}

// References are measured only once the text nears the bound: a wide
// character before them still makes the text they build too large as the
// Python string it becomes, though it fits as UTF-8, and the walk stops
// there rather than at the bound of the UTF-8 text.
TEST(RestoreBound, ReferencesPastTheBoundAsAPythonStringAreRefused) {
    const std::string smile = "\xF0\x9F\x99\x82";
    Dictionary dict;
    dict.macros.insert_or_assign("$M1", std::string(std::size_t{1} << 26, 'a'));
    const RehydrationPipeline pipeline(std::move(dict), {});
    for (const std::size_t references : {3, 16}) {
        CompressionOutput output;
        output.tokens = {Token::text(smile)};
        output.tokens.insert(output.tokens.end(), references, Token::dict_ref("$M1"));
        const auto text = pipeline.rehydrate(output);
        if (references == 3) {
            ASSERT_TRUE(text.ok()) << text.error().display();
            EXPECT_EQ(text.value().size(), 4 + 3 * (std::size_t{1} << 26));
            continue;
        }
        ASSERT_FALSE(text.ok());
        EXPECT_EQ(text.error().kind, RehydrationError::Kind::OutputTooLarge);
        EXPECT_NE(text.error().display().find("the restored text"), std::string::npos) << text.error().display();
    }
}

}  // namespace
}  // namespace zantibrel
