#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include <oneapi/tbb/task_arena.h>

#include "result/result_json_reader.hpp"
#include "result/token_list_reader.hpp"

namespace zantibrel {
namespace {

const std::string kDict =
    R"({"paths":{"$P1":"/a/b"},"packages":{},"macros":{"$M12":"x\ny","$M2":"caf\u00e9"},"files":{},)"
    R"("directories":{},"flags":{},"custom":{"k":{"$X1":"v"}},"aliases":{}})";
const std::string kMeta =
    R"({"original_size":0,"compressed_size":0,"original_tokens":0,"compressed_tokens":0,"token_savings":0,)"
    R"("compression_ratio":0.0,"token_ratio":0.0,"slice_count":0,"processing_time_ms":0})";

std::string output(const std::string& tokens, const std::string& dictionary = kDict) {
    return R"({"tokens":[)" + tokens + R"(],"dictionary":)" + dictionary + R"(,"metadata":)" + kMeta + "}";
}

// `count` tokens of the kinds a result holds, a cut candidate "},{\"" after
// nearly every one, some with escapes and wide characters.
std::string mixed_tokens(std::size_t count) {
    const std::string kinds[] = {
        R"({"Text":"line one\nline two\n"})",
        R"({"DictRef":"$M12"})",
        R"({"Text":"caf\u00e9 \ud83d\ude00 \"q\" \\ end},{"})",
        R"({"Repeat":{"token":{"Text":"again\n"},"count":3}})",
        R"({"Marker":{"kind":"LogLine","value":"v"}})",
        R"({"Text":"x},{\"Text\":\"y\"}"})",
        R"({"Diff":{"base":"a","patch":"b"}})",
        R"({"Repeat":[{"DictRef":"$P1"},2]})",
    };
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        if (i != 0) out += ',';
        out += kinds[i % std::size(kinds)];
    }
    return out;
}

constexpr std::size_t kNever = ~std::size_t{0};

// Reads `json` cut in pieces of `piece_bytes` and in one pass: the same
// output, or the same message at the same place.
void expect_read_as_one_pass(const std::string& json, std::size_t piece_bytes) {
    const auto one_pass = read_compression_output(json, TokenListCut{kNever, piece_bytes});
    const auto in_pieces = read_compression_output(json, TokenListCut{0, piece_bytes});
    ASSERT_EQ(one_pass.ok(), in_pieces.ok()) << json << "\npieces of " << piece_bytes;
    if (one_pass.ok()) {
        EXPECT_EQ(one_pass.value(), in_pieces.value()) << json << "\npieces of " << piece_bytes;
    } else {
        EXPECT_EQ(one_pass.error().display(), in_pieces.error().display()) << json << "\npieces of " << piece_bytes;
    }
}

const std::size_t kPieceSizes[] = {1, 2, 3, 5, 11, 24, 64, 1000};

TEST(TokenListReader, PiecesReadAsOnePass) {
    const std::string huge_text(5000, 'w');
    const std::string cases[] = {
        output(""),
        output(mixed_tokens(1)),
        output(mixed_tokens(200)),
        // Few huge tokens, with and without cut candidates inside them.
        output(R"({"Text":")" + huge_text + R"("},{"Text":")" + huge_text + R"(},{\"a\":1}"})"),
        output(R"({"DictRef":"$M1"},{"Text":")" + huge_text + R"("},{"DictRef":"$M2"})"),
        // Candidates inside values a token's record skips.
        output(R"({"Text":"a"},{"Repeat":{"token":{"Text":"b"},"count":2,"x":[{"a":1},{"Text":"q"},{}]}},)" +
               mixed_tokens(20)),
        // White space and line breaks between and inside tokens.
        output("\n" + mixed_tokens(10) + " ,\n {\"Text\" : \"a\" }\n,{ \"DictRef\":\"b\"}\n"),
        // Nesting up to and past the limit.
        output(mixed_tokens(9) + "," + std::string(125, '[') + std::string(125, ']')),
        output(std::string(60, '{') + R"("Repeat":{"token":)"),
        // The dictionary after the list, read beside it only in the form
        // written, and taken only where the list's reader comes to it.
        output(mixed_tokens(30), R"({"x":[{"a":1},{}],)" + kDict.substr(1)),
        // The last piece begun inside a skipped value ends a nested list
        // that a dictionary's key follows.
        output(mixed_tokens(30) + R"(,{"Repeat":{"token":{"Text":"a"},"count":1,"x":[{"a":1},{"Text":"q"}],)" +
               R"("dictionary":{"paths":{"$P9":"elsewhere"})" + kDict.substr(kDict.find(',')) + "}}"),
        output(mixed_tokens(30), kDict + " "),
        output(mixed_tokens(30), " " + kDict),
        output(mixed_tokens(30), R"({"paths":{"$P1":"a"},"paths":{}})"),
        output(mixed_tokens(30), "[" + std::string(140, '[')),
        R"({"dictionary":)" + kDict + R"(,"tokens":[)" + mixed_tokens(30) + R"(],"dictionary":)" + kDict + "}",
        R"({"tokens":[)" + mixed_tokens(30) + R"(],"dictionary":)" + kDict + R"(,"dictionary":)" + kDict + "}",
        "[[" + mixed_tokens(30) + "]," + kDict + "," + kMeta + "]",
    };
    for (const std::string& json : cases) {
        for (const std::size_t piece : kPieceSizes) expect_read_as_one_pass(json, piece);
    }
}

std::string nested_repeats(int depth) {
    std::string token = R"({"Text":"x"})";
    for (int i = 0; i < depth; ++i) token = R"({"Repeat":{"token":)" + token + R"(,"count":2}})";
    return token;
}

TEST(TokenListReader, NestingBudgetAsOnePass) {
    for (const int depth : {60, 124, 125, 126, 127}) {
        const std::string json = output(mixed_tokens(12) + "," + nested_repeats(depth) + "," + mixed_tokens(12));
        for (const std::size_t piece : {3, 40}) expect_read_as_one_pass(json, piece);
    }
}

// Every text that a valid result becomes when cut short or when one byte
// is changed to one that breaks a string, a token or the list: each is read
// cut in pieces as in one pass, so faults at, before and after every cut
// candidate and inside every escape are met.
TEST(TokenListReader, BrokenTextsReadAsOnePass) {
    const std::string json = output(mixed_tokens(16));
    for (std::size_t length = 0; length < json.size(); ++length) {
        expect_read_as_one_pass(json.substr(0, length), 7);
    }
    for (std::size_t at = 0; at < json.size(); ++at) {
        for (const char c : {'"', '}', '{', ',', '\\', '\n', ']'}) {
            if (json[at] == c) continue;
            std::string broken = json;
            broken[at] = c;
            expect_read_as_one_pass(broken, 5);
        }
    }
}

// A result past the size from which the list is read on all cores, with
// the pieces as large as they are made.
TEST(TokenListReader, LargeResultReadAsOnePass) {
    const std::string json = output(mixed_tokens(40000));
    ASSERT_GT(json.size(), TokenListCut{}.on_all_cores_from);
    const auto one_pass = read_compression_output(json, TokenListCut{kNever, 1});
    const auto in_pieces = read_compression_output(json, TokenListCut{});
    ASSERT_TRUE(one_pass.ok()) << one_pass.error().display();
    ASSERT_TRUE(in_pieces.ok()) << in_pieces.error().display();
    EXPECT_EQ(in_pieces.value().tokens.size(), 40000u);
    EXPECT_EQ(one_pass.value(), in_pieces.value());
    std::string broken = json;
    broken[json.size() / 2] = '\x01';
    const auto broken_read = read_compression_output(broken);
    ASSERT_FALSE(broken_read.ok());
    EXPECT_EQ(broken_read.error(), read_compression_output(broken, TokenListCut{kNever, 1}).error());
}

// A large list's pieces are read on the worker pool while its dictionary is
// read beside them, into runs that are then freed on the pool: the runs hold
// the one-pass tokens in order, the dictionary is the one-pass dictionary,
// and a dictionary broken past the list fails as in one pass. (The pool's
// runtime is not built with the thread sanitizer, so this is no concurrency
// test by name.)
TEST(TokenListReader, PiecesReadBesideTheDictionaryGiveTheOnePassResult) {
    std::string macros;
    for (int i = 0; i < 20000; ++i)
        macros += R"("$M)" + std::to_string(i) + R"(":"value )" + std::to_string(i) + R"(",)";
    const std::string dictionary = R"({"paths":{},"packages":{},"macros":{)" + macros + R"("$M0":"last"},"files":{},)" +
                                   R"("directories":{},"flags":{},"custom":{},"aliases":{}})";
    const std::string json = output(mixed_tokens(20000), dictionary);
    ASSERT_GT(json.size(), TokenListCut{}.on_all_cores_from);
    const auto one_pass = read_compression_output(json, TokenListCut{kNever, 1});
    auto in_runs = read_compression_output_runs(json, TokenListCut{});
    ASSERT_TRUE(one_pass.ok()) << one_pass.error().display();
    ASSERT_TRUE(in_runs.ok()) << in_runs.error().display();
    EXPECT_GT(in_runs.value().tokens.runs().size(), 1u);
    std::vector<Token> tokens;
    for (const std::vector<Token>& run : in_runs.value().tokens.runs())
        tokens.insert(tokens.end(), run.begin(), run.end());
    EXPECT_EQ(tokens, one_pass.value().tokens);
    EXPECT_EQ(in_runs.value().dictionary, one_pass.value().dictionary);
    in_runs.value().tokens.free_on_all_cores();
    EXPECT_TRUE(in_runs.value().tokens.runs().empty());
    EXPECT_EQ(in_runs.value().tokens.size(), 0u);
    std::string broken = json;
    broken[json.find(R"("$M19999")") + 3] = '\\';
    const auto broken_read = read_compression_output_runs(broken);
    ASSERT_FALSE(broken_read.ok());
    EXPECT_EQ(broken_read.error(), read_compression_output(broken, TokenListCut{kNever, 1}).error());
}

// A large list is cut only where the pool has more than one worker: with
// one, the pieces would be read one after another, and it is read in one
// pass into one run; the tokens are the same either way.
TEST(TokenListReader, LargeListCutOnlyForMoreThanOneWorker) {
    const std::string json = output(mixed_tokens(40000));
    ASSERT_GT(json.size(), TokenListCut{}.on_all_cores_from);
    const struct {
        int workers;
        bool cut;
    } kCases[] = {{1, false}, {2, true}, {4, true}};
    const auto one_pass = read_compression_output(json, TokenListCut{kNever, 1});
    ASSERT_TRUE(one_pass.ok()) << one_pass.error().display();
    for (const auto& c : kCases) {
        oneapi::tbb::task_arena arena(c.workers);
        arena.execute([&] {
            auto read = read_compression_output_runs(json);
            ASSERT_TRUE(read.ok()) << read.error().display();
            EXPECT_EQ(read.value().tokens.runs().size() > 1, c.cut) << c.workers << " workers";
            std::vector<Token> tokens;
            for (const std::vector<Token>& run : read.value().tokens.runs()) {
                tokens.insert(tokens.end(), run.begin(), run.end());
            }
            EXPECT_EQ(tokens, one_pass.value().tokens) << c.workers << " workers";
        });
    }
}

}  // namespace
}  // namespace zantibrel
