/*
 * Tests read_compression_output, which turns JSON text into a CompressionOutput or an error whose
 * display ends in a line and column. Small builders put together a whole result around the one
 * piece under test, so a case fails or passes because of that piece alone. Failure tests pin the
 * exact wording and position, while the others compare the tokens, maps and numbers that come out.
 * Several cases spell the same content in two ways, because the reader has a direct path for the
 * usual spelling and a general one for the rest, and both must agree.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "result/result_json_reader.hpp"

namespace zantibrel {
namespace {

// All eight maps are spelled out because the reader wants them even when empty: a dictionary
// object holding only macros is refused with a missing `paths`.
const std::string kDict =
    R"({"paths":{},"packages":{},"macros":{},"files":{},"directories":{},"flags":{},"custom":{},"aliases":{}})";

// Metadata without its two optional fields; `field`, when given, gets the
// value text `value`.
std::string metadata(const std::string& field = "", const std::string& value = "") {
    // The order here is also the order of the positional form, where metadata is an array: the
    // sixth element is compression_ratio, and the two optional fields follow processing_time_ms.
    const char* names[] = {"original_size",     "compressed_size", "original_tokens",
                           "compressed_tokens", "token_savings",   "compression_ratio",
                           "token_ratio",       "slice_count",     "processing_time_ms"};
    std::string out = "{";
    for (const char* name : names) {
        // Only the opening brace is there before the first name, so a length of 1 means no comma
        // yet.
        if (out.size() > 1) out += ',';
        // The value goes in as raw JSON text without quoting, so a case can plant malformed text
        // such as `tru` or `1.`. With the default empty field no name matches, and all nine values
        // are 0.
        out += '"' + std::string(name) + "\":" + (name == field ? value : "0");
    }
    return out + "}";
}

// Tokens are inserted between the brackets as they stand, so an argument may hold none, one, or
// several separated by commas. The opening `{"tokens":[` takes 11 bytes, which puts the first
// token at column 12 in the position tests.
std::string output(const std::string& tokens, const std::string& meta = metadata()) {
    return R"({"tokens":[)" + tokens + R"(],"dictionary":)" + kDict + R"(,"metadata":)" + meta + "}";
}

// Each level opens two containers, the variant object and its payload object. With the result
// object and the token array around them, depth 62 gives 2 + 124 = 126, and the innermost Text
// object is the 127th, which is still read. Depth 63 reaches 128 and hits the recursion limit.
std::string nested_repeats(int depth, std::string token = R"({"Text":"x"})") {
    for (int i = 0; i < depth; ++i) token = R"({"Repeat":{"token":)" + token + R"(,"count":2}})";
    return output(token);
}

// The message without its " at line L column C" suffix.
std::string message_of(const std::string& json) {
    const auto read = read_compression_output(json);
    // A successful read becomes a marker string, so a case that wrongly succeeds shows up as a
    // plain mismatch, and NumberRules can name success as an expected outcome.
    if (read.ok()) return "<read>";
    const std::string text = read.error().display();
    // Searches from the end because a message can quote text from the input, and only the last "
    // at line " belongs to the suffix.
    const auto at = text.rfind(" at line ");
    EXPECT_NE(at, std::string::npos) << text;
    return text.substr(0, at);
}

// Faults surface in reading order, so the first one met decides the message: an empty order_info
// array is reported although every required metadata field is absent as well. Unknown fields are
// skipped, but their syntax is still checked, which is why a missing comma inside `x` fails.
TEST(ResultJsonReader, FailureMessages) {
    // The groups run from the outer value through token variants, metadata and dictionary to
    // string escapes, truncated input and depth. A token object holds exactly one variant, so a
    // second key after the first is "expected value" and not an unknown field. Truncated inputs
    // name the innermost construct still open, except that after a comma the message speaks of a
    // missing value.
    const struct {
        std::string json;
        std::string message;
    } cases[] = {
        {"", "EOF while parsing a value"},
        {"   ", "EOF while parsing a value"},
        {"[1]", "invalid type: integer `1`, expected a sequence"},
        {"{}", "missing field `tokens`"},
        {"null", "invalid type: null, expected struct CompressionOutput"},
        {"\"abc\"", "invalid type: string \"abc\", expected struct CompressionOutput"},
        {"[[]," + kDict + "]", "invalid length 2, expected struct CompressionOutput with 3 elements"},
        {"[[]," + kDict + "," + metadata() + ",1]", "trailing characters"},
        {"[[]," + kDict + "," + metadata() + ",]", "trailing comma"},
        {output(R"({"Foo":"x"})"),
         "unknown variant `Foo`, expected one of `Text`, `DictRef`, `Repeat`, `Marker`, `Diff`"},
        {output(R"({"Text":"a","DictRef":"b"})"), "expected value"},
        {output("1"), "expected value"},
        {output(R"("Text")"), "invalid type: unit variant, expected newtype variant"},
        {output(R"("Diff")"), "invalid type: unit variant, expected struct variant"},
        {output(R"({"Text":5})"), "invalid type: integer `5`, expected a string"},
        {output(R"({"Repeat":{"token":{"Text":"x"}}})"), "missing field `count`"},
        {output(R"({"Repeat":[{"Text":"x"}]})"),
         "invalid length 1, expected struct variant Token::Repeat with 2 elements"},
        {output(R"({"Repeat":{"token":{"Text":"x"},"count":-3}})"), "invalid value: integer `-3`, expected u64"},
        {output(R"({"Repeat":{"token":{"Text":"x"},"count":1.5}})"),
         "invalid type: floating point `1.5`, expected u64"},
        {output(R"({"Repeat":{"token":{"Text":"x"},"count":18446744073709551616}})"),
         "invalid value: integer `18446744073709551616`, expected u64"},
        {output(R"({"Marker":{"kind":"Bad","value":""}})"),
         "unknown variant `Bad`, expected one of `StackFrame`, `LogLine`, `HtmlBlock`, `CodeBlock`, `JsonBlock`"},
        {output(R"({"Marker":{"kind":{"LogLine":1},"value":""}})"), "invalid type: integer `1`, expected unit"},
        {output(R"({"Marker":{"kind":7,"value":""}})"), "expected value"},
        {output(R"({"Diff":"x"})"), "invalid type: string \"x\", expected struct variant Token::Diff"},
        {R"({"tokens":[],"tokens":[]})", "duplicate field `tokens`"},
        {R"({"tokens":[],"dictionary":)" + kDict + "}", "missing field `metadata`"},
        {output("", R"({"original_size":0,"compressed_size":0,"original_tokens":0,"compressed_tokens":0,)"
                    R"("token_savings":0,"compression_ratio":0,"token_ratio":0,"processing_time_ms":0})"),
         "missing field `slice_count`"},
        {output("", metadata("processing_time_ms", "-1")), "number out of range"},
        {output("", metadata("processing_time_ms", "340282366920938463463374607431768211456")), "number out of range"},
        {output("", metadata("processing_time_ms", "01")), "invalid number"},
        {output("", metadata("processing_time_ms", "\"1\"")), "invalid number"},
        {output("", metadata("processing_time_ms", "1.5")), "expected `,` or `}`"},
        {output("", metadata("compression_ratio", "null")), "invalid type: null, expected f32"},
        {output("", metadata("original_size", "tru")), "expected ident"},
        {output("", metadata("original_size", "true")), "invalid type: boolean `true`, expected u64"},
        {output("", metadata("original_size", "-")), "invalid number"},
        {output("", metadata("original_size", "1.")), "invalid number"},
        {output("", R"({"order_info":[]})"), "invalid length 0, expected struct OrderInfo with 1 element"},
        {R"({"tokens":{}})", "invalid type: map, expected a sequence"},
        {R"({"tokens":[],"dictionary":{"paths":[]}})", "invalid type: sequence, expected a map"},
        {R"({"tokens":[],"dictionary":{"paths":{1:"a"}}})", "key must be a string"},
        {R"({"tokens":[],"dictionary":{"paths":{"a" "b"}}})", "expected `:`"},
        {R"({"tokens":[],"dictionary":{"paths":{"a":"b",}}})", "trailing comma"},
        {R"({"tokens":[{"Text":"a"},]})", "trailing comma"},
        {R"({"tokens":[{"Text":"a"} 1]})", "expected `,` or `]`"},
        {R"({"tokens":[] "x"})", "expected `,` or `}`"},
        {output(R"({"Text":"\x"})"), "invalid escape"},
        {output(R"({"Text":"\u12G4"})"), "invalid escape"},
        {output(R"({"Text":"\ud83d"})"), "unexpected end of hex escape"},
        {output(R"({"Text":"\ud83d\u0041"})"), "lone leading surrogate in hex escape"},
        {output(R"({"Text":"\ud83dx"})"), "lone leading surrogate in hex escape"},
        {output(R"({"Text":"\ude00"})"), "lone trailing surrogate in hex escape"},
        {output("{\"Text\":\"a\tb\"}"), "control character (\\u0000-\\u001F) found while parsing a string"},
        {R"({"tokens":[{"Text":"abc)", "EOF while parsing a string"},
        {R"({"tokens":[{"Text")", "EOF while parsing an object"},
        {R"({"tokens":[{"Text":"x"})", "EOF while parsing a list"},
        {R"({"tokens":[],)", "EOF while parsing a value"},
        {R"({"x":[1,2,)", "EOF while parsing a value"},
        {R"({"x":{"a":1)", "EOF while parsing an object"},
        {R"({"x":[1 2]})", "expected `,` or `]`"},
        {R"({"x":{"a" 1}})", "expected `:`"},
        {output("") + "x", "trailing characters"},
        {nested_repeats(63), "recursion limit exceeded"},
        // The marker's payload would be the 128th open container.
        {nested_repeats(62, R"({"Marker":{"kind":"LogLine","value":""}})"), "recursion limit exceeded"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(message_of(c.json), c.message) << c.json;
    }
}

// Columns count bytes from 1 and restart after each line feed, and the reported column is that of
// the last byte looked at. In the case with é, the letter takes columns 10 and 11, so the comma is
// at 13, where counting characters would give 12. Empty input has no byte to point to and reports
// column 0.
TEST(ResultJsonReader, FailurePositionCountsLinesAndBytes) {
    const struct {
        std::string json;
        std::string display;
    } cases[] = {
        {"", "EOF while parsing a value at line 1 column 0"},
        {"[1]", "invalid type: integer `1`, expected a sequence at line 1 column 2"},
        {"{\n  \"tokens\": x", "expected value at line 2 column 13"},
        {output("") + "\n\n  x", "trailing characters at line 3 column 3"},
        {"{\"tokens\":[\n{\"Text\":\"é\",", "expected value at line 2 column 13"},
        // The forms this system writes are read by a path of their own, which
        // fails where the path of any other form does, a blank further on.
        {output(R"({"DictRef":"a" x})"), "expected value at line 1 column 27"},
        {output(R"({"DictRef" :"a" x})"), "expected value at line 1 column 28"},
        {output(R"({"Text":"a"},{"DictRef":7})"), "invalid type: integer `7`, expected a string at line 1 column 36"},
        {output(R"({"Text":"a"},{"DictRef" :7})"), "invalid type: integer `7`, expected a string at line 1 column 37"},
    };
    for (const auto& c : cases) {
        const auto read = read_compression_output(c.json);
        // Must stop the test here, since the next line reads the error, which exists only after a
        // failed read.
        ASSERT_FALSE(read.ok()) << c.json;
        EXPECT_EQ(read.error().display(), c.display);
    }
}

TEST(ResultJsonReader, AcceptedForms) {
    // The same value as nested_repeats(62) describes, built from the inside out: one Text wrapped
    // 62 times with count 2, the deepest nesting of repeats the reader accepts.
    Token deep = Token::text("x");
    for (int i = 0; i < 62; ++i) deep = Token::repeat(std::move(deep), 2);
    // Dropping the first byte of metadata() removes its opening brace, so the optional fields can
    // be put in front of the required ones within one object. This also shows that the order of
    // the keys is free.
    const std::string meta_with_options =
        R"({"order_info":{"context_groups":5},"base_timestamp":"2024-01-01T00:00:00+00:00",)" + metadata().substr(1);
    // Nested far beyond the 127 containers allowed in values that are kept. It is read under the
    // unknown field `x`, so skipping a value must not be bound by that limit.
    const std::string deep_unknown = std::string(100000, '[') + std::string(100000, ']');
    // Only the tokens are compared, so for the cases about dictionary, metadata or unknown fields
    // the check is that the read succeeds. Structs and struct variants may be given as arrays, a
    // unit variant as an object holding null, and fields in another order; an unknown field may
    // even occur twice.
    const struct {
        std::string json;
        std::vector<Token> tokens;
    } cases[] = {
        {output(""), {}},
        {output("") + " \n\t\r", {}},
        {"[[]," + kDict + "," + metadata() + "]", {}},
        {"[[],[{},{},{},{},{},{},{},{}],[0,0,0,0,0,0.0,0,0,0,null,null]]", {}},
        {R"({"version":{"a":[1,2]},"version":"again",)" + output("").substr(1), {}},
        {R"({"x":)" + deep_unknown + "," + output("").substr(1), {}},
        {output("", meta_with_options), {}},
        {output(R"({"Marker":{"kind":{"CodeBlock":null},"value":"x"}})"), {Token::marker(MarkerKind::CodeBlock, "x")}},
        {output(R"({"Marker":["JsonBlock","y"]})"), {Token::marker(MarkerKind::JsonBlock, "y")}},
        {output(R"({"Diff":{"patch":"p","base":"b"}})"), {Token::diff("b", "p")}},
        {output(R"( { "Text" : "\u00e9\ud83d\ude00\/\\\"" } , {"DictRef":"$M1"})"),
         {Token::text("é😀/\\\""), Token::dict_ref("$M1")}},
        {output(R"({"Repeat":{"count":3,"token":{"Text":"z"},"note":[{}]}})"), {Token::repeat(Token::text("z"), 3)}},
        {nested_repeats(62), {deep}},
    };
    for (const auto& c : cases) {
        const auto read = read_compression_output(c.json);
        // Output is cut to 200 bytes because one case carries 200,000 brackets.
        ASSERT_TRUE(read.ok()) << read.error().display() << "\n" << c.json.substr(0, 200);
        EXPECT_EQ(read.value().tokens, c.tokens) << c.json.substr(0, 200);
    }
}

// Text and DictRef tokens written as this system writes them, without
// escapes, are taken whole; any other spelling goes the general way. Both
// ways must give the same tokens, and a broken token the same message at
// the same place (the places below are those of the general way alone).
TEST(ResultJsonReader, WrittenTokensReadAsTheGeneralForm) {
    // Pairs of spellings that differ by a blank, an escape or neither. The long text has 36 plain
    // characters before its escape, so the reader meets the escape only after a long run of
    // ordinary bytes.
    const struct {
        std::string token;
        std::vector<Token> read;
    } accepted[] = {
        {R"({"Text":"abc"})", {Token::text("abc")}},
        {R"({"DictRef":"$M1"})", {Token::dict_ref("$M1")}},
        {R"({"Text":""})", {Token::text("")}},
        {R"({"Text":"a\nb"})", {Token::text("a\nb")}},
        {R"({"Text":"abc" })", {Token::text("abc")}},
        {R"({"Text": "abc"})", {Token::text("abc")}},
        {R"({"Text":"0123456789abcdefghijklmnopqrstuvwxyz\u00e9"})",
         {Token::text("0123456789abcdefghijklmnopqrstuvwxyz\u00e9")}},
        {R"({"DictRef":"x"},{"Text":"y"} )", {Token::dict_ref("x"), Token::text("y")}},
    };
    for (const auto& c : accepted) {
        const auto read = read_compression_output(output(c.token));
        ASSERT_TRUE(read.ok()) << read.error().display() << "\n" << c.token;
        EXPECT_EQ(read.value().tokens, c.read) << c.token;
    }
    // Each input starts like the directly read form and breaks off at a different point. After
    // `{"tokens":[{"Text":"abc"`, which is 24 bytes, the byte that does not fit is at column 25; a
    // closed token followed by a second brace fails one further, at 26. In the `ab\"` case the
    // escaped quote does not end the string, so the text runs to the end of the input.
    const struct {
        std::string json;
        std::string display;
    } refused[] = {
        {R"({"tokens":[{"Text":"abc","x":1}]})", "expected value at line 1 column 25"},
        {R"({"tokens":[{"Text":"abc"}}]})", "expected `,` or `]` at line 1 column 26"},
        {R"({"tokens":[{"Text":"abc"]]})", "expected value at line 1 column 25"},
        {"{\"tokens\":[{\"Text\":\"abc\"}\n,{\"DictRef\":\"a\tb\"}]}",
         "control character (\\u0000-\\u001F) found while parsing a string at line 2 column 15"},
        {R"({"tokens":[{"Text":"ab\"]})", "EOF while parsing a string at line 1 column 26"},
        {R"({"tokens":[{"DictRef":"abc)", "EOF while parsing a string at line 1 column 26"},
        {R"({"tokens":[{"Text":"abc")", "EOF while parsing an object at line 1 column 24"},
    };
    for (const auto& c : refused) {
        const auto read = read_compression_output(c.json);
        ASSERT_FALSE(read.ok()) << c.json;
        EXPECT_EQ(read.error().display(), c.display) << c.json;
    }
}

// A map key written as this system writes it, its ':' straight after it, is
// taken whole; any other spelling goes the general way, with the same
// entries and the same message at the same place.
TEST(ResultJsonReader, MapKeysReadAsTheGeneralForm) {
    // The map starts at column 37, after 36 bytes of prefix. The dictionary has no other field, so
    // even a well-formed map ends in a failure.
    const auto with_macros = [](const std::string& map) {
        return R"({"tokens":[],"dictionary":{"macros":)" + map + "}}";
    };
    // The two cases reporting a missing `paths` are the ones whose map is read in full: the fault
    // is placed at the dictionary's closing brace. The first map is 37 bytes long and ends at
    // column 73, so the brace is at 74. The others stop inside the map, as with the second comma
    // at column 48.
    const struct {
        std::string map;
        std::string display;
    } cases[] = {
        {R"({"$M1":"a","$M2" :"b","$M\u0033":"c"})", "missing field `paths` at line 1 column 74"},
        {R"({"$M1":"a" ,"$M2":"b"})", "missing field `paths` at line 1 column 59"},
        {R"({"$M1":"a","$M2"})", "expected `:` at line 1 column 53"},
        {R"({"$M1":"a",,"$M2":"b"})", "key must be a string at line 1 column 48"},
        {R"({"$M1":"a","$M2";"b"})", "expected `:` at line 1 column 53"},
        {R"({"$M1":"a",})", "trailing comma at line 1 column 48"},
    };
    for (const auto& c : cases) {
        const auto read = read_compression_output(with_macros(c.map));
        ASSERT_FALSE(read.ok()) << c.map;
        EXPECT_EQ(read.error().display(), c.display) << c.map;
    }
    // The number 11 is the length of `"macros":{}`, the piece of kDict replaced by a filled map.
    // Here the other fields are present, so the read succeeds and the entries can be checked.
    const auto read = read_compression_output(
        output("").replace(output("").find(R"("macros":{})"), 11, R"("macros":{"$M1":"a","$M2" :"b","$M\u0033":"c"})"));
    ASSERT_TRUE(read.ok()) << read.error().display();
    const StringMap& macros = read.value().dictionary.macros;
    ASSERT_EQ(macros.size(), 3u);
    EXPECT_EQ(*macros.find("$M1"), "a");
    EXPECT_EQ(*macros.find("$M2"), "b");
    EXPECT_EQ(*macros.find("$M3"), "c");
}

TEST(ResultJsonReader, FieldValues) {
    // Values sit at the edges of their fields: the largest 64-bit and 128-bit unsigned integers, a
    // negative zero for an unsigned count, and 1e39, which a double can hold but a float cannot.
    const std::string json =
        R"({"tokens":[],"dictionary":{"paths":{"$P1":"a","$P2":"b","$P1":"c"},"packages":{},"macros":{},)"
        R"("files":{},"directories":{},"flags":{},"custom":{"g":{"k":"v"}},"aliases":{}},)"
        R"("metadata":{"original_size":18446744073709551615,"compressed_size":1,"original_tokens":2,)"
        R"("compressed_tokens":3,"token_savings":4,"compression_ratio":0.1,"token_ratio":1e39,"slice_count":-0,)"
        R"("processing_time_ms":340282366920938463463374607431768211455,"order_info":null,"base_timestamp":"t"}})";
    const auto read = read_compression_output(json);
    ASSERT_TRUE(read.ok()) << read.error().display();
    const auto& out = read.value();
    // A repeated key keeps its first place and takes the later value.
    std::vector<std::pair<std::string, std::string>> paths(out.dictionary.paths.begin(), out.dictionary.paths.end());
    EXPECT_EQ(paths, (std::vector<std::pair<std::string, std::string>>{{"$P1", "c"}, {"$P2", "b"}}));
    ASSERT_NE(out.dictionary.custom.find("g"), nullptr);
    EXPECT_EQ(*out.dictionary.custom.find("g")->find("k"), "v");
    const auto& m = out.metadata;
    EXPECT_EQ(m.original_size, 18446744073709551615ull);
    EXPECT_EQ(m.token_savings, 4u);
    // Exact equality is meant: the field must hold the float nearest to 0.1.
    EXPECT_EQ(m.compression_ratio, 0.1f);
    EXPECT_TRUE(std::isinf(m.token_ratio));
    EXPECT_EQ(m.slice_count, 0u);
    // All 128 bits set, which is the 340282366920938463463374607431768211455 in the input.
    EXPECT_EQ(m.processing_time_ms, ~uint128{0});
    // An explicit null reads the same as leaving the optional field out.
    EXPECT_FALSE(m.order_info.has_value());
    EXPECT_EQ(m.base_timestamp, "t");
}

// Every number rule of the result format: what an unsigned 64-bit field, a
// 32-bit float field and the 128-bit time field make of each kind of JSON
// number. A number never fails as a syntax fault because of its size, except
// in the time field, which reads plain decimal digits only.
TEST(ResultJsonReader, NumberRules) {
    // Too long for any integer type, so it tests both the overflow handling and the message, which
    // quotes the first 200 digits followed by "...".
    const std::string huge_integer(5000, '9');
    // Messages about a floating value show the number as parsed where a double can hold it, so 1e2
    // appears as 100.0 and 1e-400 as 0.0, while 1e400 is quoted as written. The time field stops
    // at the first byte that is not a digit: for 1e3 it takes 1 and then misses a comma or brace
    // at the e. A minus sign there is out of range, even before 0.
    const struct {
        std::string field;
        std::string value;
        std::string outcome;  // "<read>" or the failure message
    } cases[] = {
        {"original_size", "0", "<read>"},
        {"original_size", "-0", "<read>"},
        {"original_size", "18446744073709551615", "<read>"},
        {"original_size", "-1", "invalid value: integer `-1`, expected u64"},
        {"original_size", "-9223372036854775809", "invalid value: integer `-9223372036854775809`, expected u64"},
        {"original_size", "18446744073709551616", "invalid value: integer `18446744073709551616`, expected u64"},
        {"original_size", huge_integer,
         "invalid value: integer `" + huge_integer.substr(0, 200) + "...`, expected u64"},
        {"original_size", "1e400", "invalid type: floating point `1e400`, expected u64"},
        {"original_size", "-1e400", "invalid type: floating point `-1e400`, expected u64"},
        {"original_size", "1e2", "invalid type: floating point `100.0`, expected u64"},
        {"original_size", "2.0", "invalid type: floating point `2.0`, expected u64"},
        {"original_size", "1e-400", "invalid type: floating point `0.0`, expected u64"},
        {"original_size", "01", "invalid number"},
        {"original_size", "null", "invalid type: null, expected u64"},
        {"compression_ratio", "7", "<read>"},
        {"compression_ratio", "-2.5e-3", "<read>"},
        {"compression_ratio", "1e400", "<read>"},
        {"compression_ratio", huge_integer, "<read>"},
        {"compression_ratio", "1e-400", "<read>"},
        {"compression_ratio", "\"1\"", "invalid type: string \"1\", expected f32"},
        {"processing_time_ms", "340282366920938463463374607431768211455", "<read>"},
        {"processing_time_ms", huge_integer, "number out of range"},
        {"processing_time_ms", "-0", "number out of range"},
        {"processing_time_ms", "1e3", "expected `,` or `}`"},
        {"processing_time_ms", "null", "invalid number"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(message_of(output("", metadata(c.field, c.value))), c.outcome)
            << c.field << " " << c.value.substr(0, 40);
    }
    // A value too large for a number field elsewhere is named, not refused.
    EXPECT_EQ(message_of(output(R"({"Text":1e400})")), "invalid type: floating point `1e400`, expected a string");
    // One more than the largest unsigned 64-bit value, yet still named as an integer.
    EXPECT_EQ(message_of(output(R"({"Text":18446744073709551616})")),
              "invalid type: integer `18446744073709551616`, expected a string");
}

// Numbers beyond the float range become infinity with the sign kept, and ones too small become
// zero; neither makes the read fail. A plain integer is accepted for a float field, even one of
// 5,000 digits.
TEST(ResultJsonReader, FloatFieldsRoundToTheNearestFloat) {
    const struct {
        std::string value;
        float expected;
    } cases[] = {
        {"1e400", std::numeric_limits<float>::infinity()},
        {"-1e400", -std::numeric_limits<float>::infinity()},
        {std::string(5000, '9'), std::numeric_limits<float>::infinity()},
        {"1e-400", 0.0f},
        {"3", 3.0f},
        {"0.1", 0.1f},
    };
    for (const auto& c : cases) {
        const auto read = read_compression_output(output("", metadata("token_ratio", c.value)));
        ASSERT_TRUE(read.ok()) << c.value.substr(0, 40);
        EXPECT_EQ(read.value().metadata.token_ratio, c.expected) << c.value.substr(0, 40);
    }
}

}  // namespace
}  // namespace zantibrel
