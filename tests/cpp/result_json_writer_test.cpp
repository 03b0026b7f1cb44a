#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "core/plugin_dispatcher/token_merging.hpp"
#include "core/rehydration_pipeline/restore_bound.hpp"
#include "result/result_json_reader.hpp"
#include "result/result_json_writer_escape.hpp"
#include "result/result_json_writer.hpp"
#include "result/shortest_number_text.hpp"

namespace zantibrel {
namespace {

constexpr std::string_view kEmptyResult =
    R"({"tokens":[],"dictionary":{"paths":{},"packages":{},"macros":{},"files":{},"directories":{},"flags":{},"custom":{},"aliases":{}},)"
    R"("metadata":{"original_size":0,"compressed_size":0,"original_tokens":0,"compressed_tokens":0,"token_savings":0,)"
    R"("compression_ratio":0.0,"token_ratio":0.0,"slice_count":0,"processing_time_ms":0,"order_info":null,"base_timestamp":null}})";

TEST(ResultJsonWriter, EmptyResultIsWrittenExactly) {
    EXPECT_EQ(write_compression_output(CompressionOutput{}), kEmptyResult);
}

CompressionOutput full_output() {
    CompressionOutput out;
    out.tokens.push_back(Token::text("build ok\n"));
    out.tokens.push_back(Token::dict_ref("$M1"));
    out.tokens.push_back(Token::repeat(Token::repeat(Token::text("x"), 2), 3));
    out.tokens.push_back(Token::marker(MarkerKind::LogLine, "m"));
    out.tokens.push_back(Token::diff("$P1", "+y"));
    // Insertion order, not key order, decides how a map is written.
    out.dictionary.macros.insert_or_assign("$M2", "second");
    out.dictionary.macros.insert_or_assign("$M1", "warning: unused variable x\n");
    StringMap inner;
    inner.insert_or_assign("k", "v");
    out.dictionary.custom.insert_or_assign("group", inner);
    out.dictionary.aliases.insert_or_assign("a", "b");
    auto& m = out.metadata;
    m.original_size = 18446744073709551615ull;
    m.compression_ratio = 0.5f;
    m.token_ratio = std::numeric_limits<float>::quiet_NaN();
    m.slice_count = 7;
    m.processing_time_ms = uint128{1} << 64;
    m.order_info = OrderInfo{4};
    m.base_timestamp = "2024-05-06T07:08:09.123+00:00";
    return out;
}

TEST(ResultJsonWriter, EveryRecordAndTokenKindInFieldOrder) {
    EXPECT_EQ(
        write_compression_output(full_output()),
        R"({"tokens":[{"Text":"build ok\n"},{"DictRef":"$M1"},)"
        R"({"Repeat":{"token":{"Repeat":{"token":{"Text":"x"},"count":2}},"count":3}},)"
        R"({"Marker":{"kind":"LogLine","value":"m"}},{"Diff":{"base":"$P1","patch":"+y"}}],)"
        R"("dictionary":{"paths":{},"packages":{},"macros":{"$M2":"second","$M1":"warning: unused variable x\n"},)"
        R"("files":{},"directories":{},"flags":{},"custom":{"group":{"k":"v"}},"aliases":{"a":"b"}},)"
        R"("metadata":{"original_size":18446744073709551615,"compressed_size":0,"original_tokens":0,)"
        R"("compressed_tokens":0,"token_savings":0,"compression_ratio":0.5,"token_ratio":null,"slice_count":7,)"
        R"("processing_time_ms":18446744073709551616,"order_info":{"context_groups":4},)"
        R"("base_timestamp":"2024-05-06T07:08:09.123+00:00"}})");
}

TEST(ResultJsonWriter, WrittenResultReadsBackEqual) {
    auto out = full_output();
    out.metadata.token_ratio = 1e-7f;  // NaN would read back as a type error
    const auto read = read_compression_output(write_compression_output(out));
    ASSERT_TRUE(read.ok()) << read.error().display();
    EXPECT_EQ(read.value(), out);
}

TEST(ResultJsonWriter, StringEscapes) {
    const struct {
        std::string raw;
        std::string written;
    } cases[] = {
        {"plain", R"("plain")"},
        {"q\"b\\", R"("q\"b\\")"},
        {"\b\t\n\f\r", R"("\b\t\n\f\r")"},
        {std::string("\x00\x01\x1b\x1f", 4), R"("\u0000\u0001\u001b\u001f")"},
        {"\x7f/é", "\"\x7f/é\""},
        {"a\tb\x1f"
         "c",
         R"("a\tb\u001fc")"},
        // Past eight bytes, where runs are scanned a word at a time.
        {"0123456789\"abcdefgh\\ijklmnop\n", R"("0123456789\"abcdefgh\\ijklmnop\n")"},
        {"sixteen plain by\x01 \x1f!", R"("sixteen plain by\u0001 \u001f!")"},
        {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\t\xe2\x82\xac", "\"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\\t\xe2\x82\xac\""},
    };
    for (const auto& c : cases) {
        std::string out;
        append_json_string(out, c.raw);
        EXPECT_EQ(out, c.written) << c.raw;
    }
}

TEST(ResultJsonWriter, ShortestFloatLayout) {
    const struct {
        float value;
        const char* written;
    } cases[] = {
        {0.0f, "0.0"},
        {-0.0f, "-0.0"},
        {0.5f, "0.5"},
        {100.0f, "100.0"},
        {3.0f, "3.0"},
        {12.25f, "12.25"},
        {-1.5f, "-1.5"},
        {0.1f, "0.1"},
        {123456.79f, "123456.79"},
        {1e-6f, "0.000001"},
        {1.5e-6f, "0.0000015"},
        {1e12f, "1000000000000.0"},
        {1e13f, "1e+13"},
        {1e-7f, "1e-7"},
        {1.5e-7f, "1.5e-7"},
        {3.4028235e38f, "3.4028235e+38"},
        {-2.5e20f, "-2.5e+20"},
    };
    for (const auto& c : cases) {
        std::string out;
        append_shortest_float(out, c.value);
        EXPECT_EQ(out, c.written);
    }
}

TEST(ResultJsonWriter, NonFiniteRatiosAreNull) {
    CompressionOutput out;
    out.metadata.compression_ratio = std::numeric_limits<float>::infinity();
    out.metadata.token_ratio = -std::numeric_limits<float>::infinity();
    const auto json = write_compression_output(out);
    EXPECT_NE(json.find(R"("compression_ratio":null,"token_ratio":null,)"), std::string::npos) << json;
}

}  // namespace
}  // namespace zantibrel

namespace zantibrel {
namespace {

// The JSON text between `{"tokens":[` and `],"dictionary"` of a result.
std::string written_tokens(const CompressionOutput& output) {
    const std::string json = write_compression_output(output);
    const std::size_t begin = json.find('[') + 1;
    return json.substr(begin, json.find("],\"dictionary\"") - begin);
}

// Long lists are written range by range on the task pool: the text must be
// the items written one by one, joined in order, with the ASCII shape found
// across every range (here the only non-ASCII byte sits in the last one).
TEST(ResultJsonWriter, LongListsAreWrittenAsTheirItemsInOrder) {
    for (const std::size_t count : {std::size_t{4095}, std::size_t{4096}, std::size_t{8193}, std::size_t{20000}}) {
        CompressionOutput output;
        std::string expected_tokens;
        std::string expected_paths = "\"paths\":{";
        for (std::size_t i = 0; i < count; ++i) {
            CompressionOutput one;
            one.tokens.push_back(i % 3 == 0 ? Token::text("line \"" + std::to_string(i) + "\"\n")
                                            : Token::repeat(Token::dict_ref("$P" + std::to_string(i)), i));
            if (i + 1 == count) one.tokens.back() = Token::dict_ref("caf\xC3\xA9");
            if (i != 0) expected_tokens += ',';
            expected_tokens += written_tokens(one);
            output.tokens.push_back(one.tokens.back());
            const std::string key = "$P" + std::to_string(i);
            output.dictionary.paths.insert_or_assign(key, "/src/" + std::to_string(i) + "\t");
            if (i != 0) expected_paths += ',';
            expected_paths += "\"" + key + "\":\"/src/" + std::to_string(i) + "\\t\"";
        }
        expected_paths += '}';
        const std::string json = write_compression_output(output);
        EXPECT_EQ(written_tokens(output), expected_tokens) << count;
        EXPECT_NE(json.find(expected_paths), std::string::npos) << count;
        JsonListPlans plans;
        const JsonTextShape shape = measure_compression_output(output, plans);
        EXPECT_EQ(shape.size, json.size()) << count;
        EXPECT_FALSE(shape.ascii) << count;
        std::string direct(shape.size, '\0');
        write_compression_output_into(output, plans, direct.data());
        EXPECT_EQ(direct, json) << count;
        RunCompressionOutput released{RunTokens(output.tokens), output.dictionary, output.metadata, {}};
        EXPECT_EQ(write_compression_output_releasing(released), json) << count;
    }
}

}  // namespace
}  // namespace zantibrel

namespace zantibrel {
namespace {

// The measure of a result that is not all ASCII counts its characters and
// the width of its widest as those of the text written, wherever the wide
// characters stand (a text, a reference, a dictionary key or value, an
// escaped text) and whether the list is measured whole or in ranges.
TEST(ResultJsonWriter, MeasureCountsTheCharactersOfTheWrittenText) {
    const struct {
        const char* name;
        const char* wide;
    } cases[] = {{"one byte", "caf\xC3\xA9"},
                 {"two bytes", "\xE2\x80\x98v\xE2\x80\x99"},
                 {"four bytes", "\xF0\x9F\x98\x80 \xC3\xA9"},
                 {"escaped", "\t\xE2\x9C\x93 \"ok\"\n"}};
    for (const auto& c : cases) {
        for (const std::size_t count : {std::size_t{3}, std::size_t{9000}}) {
            CompressionOutput output;
            for (std::size_t i = 0; i < count; ++i) {
                output.tokens.push_back(i % 2 == 0 ? Token::text(std::string(c.wide) + std::to_string(i))
                                                   : Token::dict_ref(std::string("$P") + c.wide));
            }
            output.dictionary.paths.insert_or_assign(std::string("$P") + c.wide, std::string("/") + c.wide);
            const std::string json = write_compression_output(output);
            JsonListPlans plans;
            const JsonTextShape shape = measure_compression_output(output, plans);
            const TextFootprint written = TextFootprint::of(json);
            ASSERT_EQ(shape.size, json.size()) << c.name << '/' << count;
            EXPECT_FALSE(shape.ascii) << c.name << '/' << count;
            EXPECT_EQ(shape.chars(), written.chars) << c.name << '/' << count;
            EXPECT_EQ(shape.char_width, written.char_width) << c.name << '/' << count;
        }
    }
}

// A list of tokens whose Text runs were left as they came: every `run`
// consecutive texts (one of them with a byte to escape, one empty) are
// followed by a reference, so runs straddle the writer's ranges.
std::vector<Token> unmerged_tokens(std::size_t count, std::size_t run) {
    std::vector<Token> tokens;
    for (std::size_t i = 0; i < count; ++i) {
        if (i % (run + 1) == run) {
            tokens.push_back(Token::dict_ref("$P" + std::to_string(i)));
        } else {
            tokens.push_back(Token::text(i % 7 == 0 ? std::string() : "l\t" + std::to_string(i) + "\n"));
        }
    }
    return tokens;
}

// The output with its tokens held in lists of `run_size` tokens (the last
// one shorter).
RunCompressionOutput in_runs(const CompressionOutput& output, std::size_t run_size) {
    std::vector<std::vector<Token>> runs;
    for (std::size_t first = 0; first < output.tokens.size(); first += run_size) {
        const auto begin = output.tokens.begin() + static_cast<std::ptrdiff_t>(first);
        runs.emplace_back(begin, begin + static_cast<std::ptrdiff_t>(std::min(run_size, output.tokens.size() - first)));
    }
    return {RunTokens(std::move(runs)), output.dictionary, output.metadata, {}};
}

bool texts_released(const RunCompressionOutput& output) {
    return std::ranges::all_of(output.tokens.runs(), [](const std::vector<Token>& run) {
        return std::ranges::all_of(run,
                                   [](const Token& token) { return !token.is_text() || token.text_value().empty(); });
    });
}

// The writer writes each run of Text tokens as the one token merging them
// makes, in measuring, in writing, and in writing that releases the texts,
// measured first or in one pass, also where the tokens lie in several lists
// that cut through runs of Text tokens.
TEST(ResultJsonWriter, TextRunsAreWrittenAsTheirMergedToken) {
    const struct {
        std::size_t count;
        std::size_t run;
    } cases[] = {{1, 1}, {5, 2}, {3, 5}, {4096, 1}, {8193, 3}, {20000, 5000}, {12000, 20000}};
    for (const auto& c : cases) {
        CompressionOutput unmerged;
        unmerged.tokens = unmerged_tokens(c.count, c.run);
        CompressionOutput merged = unmerged;
        merged.tokens = merge_adjacent_text_tokens(merged.tokens);
        const std::string expected = write_compression_output(merged);
        EXPECT_EQ(write_compression_output(unmerged), expected) << c.count << '/' << c.run;
        for (const std::size_t list_size : {c.count, std::size_t{2}, std::size_t{1000}}) {
            RunCompressionOutput measured_first = in_runs(unmerged, list_size);
            RunCompressionOutput one_pass = in_runs(unmerged, list_size);
            JsonListPlans plans;
            const JsonTextShape shape = measure_compression_output(measured_first, plans);
            ASSERT_EQ(shape.size, expected.size()) << c.count << '/' << c.run << '/' << list_size;
            std::string released(shape.size, '\0');
            write_compression_output_releasing(measured_first, plans, released.data());
            EXPECT_EQ(released, expected) << c.count << '/' << c.run << '/' << list_size;
            EXPECT_TRUE(texts_released(measured_first)) << c.count << '/' << c.run << '/' << list_size;
            EXPECT_EQ(write_compression_output_releasing(one_pass), expected)
                << c.count << '/' << c.run << '/' << list_size;
            EXPECT_TRUE(texts_released(one_pass)) << c.count << '/' << c.run << '/' << list_size;
        }
    }
}

}  // namespace
}  // namespace zantibrel

namespace zantibrel {
namespace {

// Each byte on its own, as a JSON string body states it.
std::string escaped_byte_by_byte(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte >= 0x20) {
            out += c;
        } else if (const std::size_t named = std::string_view("\b\t\n\f\r").find(c); named != std::string_view::npos) {
            out += '\\';
            out += "btnfr"[named];
        } else {
            out += "\\u00";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
    return out;
}

// Texts are read a block of bytes at a time: every byte to escape, at every
// place around a block's edges, in texts of every length up to three
// blocks, measures and writes as the byte-by-byte escape, and the written
// body never reaches past its measured room.
TEST(ResultJsonWriter, EscapedBodiesAgreeWithByteByByteEscaping) {
    const std::string_view specials[] = {"\"", "\\", "\n", std::string_view("\0", 1), "\x1f", "\x7f", "\xc3\xa9"};
    for (std::size_t length = 0; length <= 48; ++length) {
        for (const std::string_view special : specials) {
            for (std::size_t at = 0; at <= length; ++at) {
                std::string text(length, 'a');
                text.insert(at, special);
                if (at % 3 == 0) text.insert(0, special);
                const std::string expected = escaped_byte_by_byte(text);
                const EscapedSize measured = measure_escaped_json_string(text);
                ASSERT_EQ(measured.size, expected.size()) << length << '/' << at;
                EXPECT_EQ(measured.ascii, special != "\xc3\xa9") << length << '/' << at;
                std::string room(expected.size() + 16, '#');
                const char* end = write_escaped_json_string(text, room.data());
                ASSERT_EQ(static_cast<std::size_t>(end - room.data()), expected.size()) << length << '/' << at;
                EXPECT_EQ(room, expected + std::string(16, '#')) << length << '/' << at;
                std::string appended = "x";
                append_escaped_json_string(appended, text);
                EXPECT_EQ(appended, "x" + expected);
            }
        }
    }
}

}  // namespace
}  // namespace zantibrel

namespace zantibrel {
namespace {

// A result with every section filled, the numbered ones with `count`
// entries each (one of them to escape, one past the short-string room).
CompressionOutput output_with_sections(std::size_t count) {
    CompressionOutput output;
    output.tokens.push_back(Token::dict_ref("$P0"));
    const auto sections = numbered_sections(output.dictionary);
    for (std::size_t s = 0; s < sections.size(); ++s) {
        for (std::size_t i = 0; i < count; ++i) {
            const std::string value = i % 5 == 0 ? "a \"quoted\"\tvalue " + std::to_string(i) : std::to_string(s * i);
            sections[s]->insert_or_assign("$" + std::to_string(s) + "_" + std::to_string(i), value);
        }
    }
    output.dictionary.files.insert_or_assign("f", "file");
    StringMap inner;
    inner.insert_or_assign("k", "v");
    output.dictionary.custom.insert_or_assign("group", inner);
    output.dictionary.aliases.insert_or_assign("a", "b");
    return output;
}

// The same result with its numbered sections held in lists, as compress
// leaves them.
RunCompressionOutput with_numbered_lists(const CompressionOutput& output) {
    RunCompressionOutput held{RunTokens(output.tokens), output.dictionary, output.metadata, {}};
    SectionEntries lists;
    const auto sections = numbered_sections(held.dictionary);
    for (std::size_t s = 0; s < sections.size(); ++s) lists[s] = SectionList(std::exchange(*sections[s], {}));
    held.numbered_entries = std::move(lists);
    return held;
}

// Numbered sections held in lists are written as their maps are, measured
// first (long lists range by range, the longest in several waves, each
// letting go of what it wrote) or in one pass, and gathered into them.
TEST(ResultJsonWriter, NumberedSectionsHeldInListsWriteAsTheirMaps) {
    for (const std::size_t count : {std::size_t{0}, std::size_t{3}, std::size_t{9000}, std::size_t{70000}}) {
        const CompressionOutput output = output_with_sections(count);
        const std::string expected = write_compression_output(output);
        RunCompressionOutput measured_first = with_numbered_lists(output);
        JsonListPlans plans;
        const JsonTextShape shape = measure_compression_output(measured_first, plans);
        ASSERT_EQ(shape.size, expected.size()) << count;
        std::string written(shape.size, '\0');
        write_compression_output_releasing(measured_first, plans, written.data());
        EXPECT_EQ(written, expected) << count;
        RunCompressionOutput one_pass = with_numbered_lists(output);
        EXPECT_EQ(write_compression_output_releasing(one_pass), expected) << count;
        EXPECT_TRUE(with_numbered_lists(output).gathered() == output) << count;
    }
}

}  // namespace
}  // namespace zantibrel
