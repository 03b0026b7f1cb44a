#include "core/compression_pipeline/chunk_placeholders.hpp"

#include <gtest/gtest.h>

#include "base/utils/thread_stop_check.hpp"
#include "counting_stop.hpp"

namespace zantibrel {
namespace {

std::vector<Token> texts(std::initializer_list<std::string> values) {
    std::vector<Token> tokens;
    for (const auto& value : values) tokens.push_back(Token::text(value));
    return tokens;
}

// The new name of a placeholder the chunk made.
std::string name_of(const ChunkPlaceholderNames& names, const std::string& placeholder) {
    const std::string* name = names.find(placeholder);
    EXPECT_NE(name, nullptr) << placeholder;
    return name ? *name : std::string();
}

TEST(ChunkPlaceholders, OneTextKeepsOneEntryAcrossChunks) {
    DictionaryManager call;
    DictionaryManager first;
    DictionaryManager second;
    const std::string shared_in_first = first.intern_path("/srv/app/shared.cfg");
    const std::string own = second.intern_path("/srv/app/second.cfg");
    const std::string shared_in_second = second.intern_path("/srv/app/shared.cfg");
    // Each chunk numbers its own texts from the start.
    ASSERT_EQ(shared_in_first, own);
    ASSERT_NE(shared_in_second, own);

    // Absolute paths are adopted whether or not a token names them.
    std::vector<Token> none;
    const ChunkPlaceholderNames first_names = adopt_chunk_entries(call, first, none);
    const ChunkPlaceholderNames second_names = adopt_chunk_entries(call, second, none);
    EXPECT_EQ(name_of(first_names, shared_in_first), name_of(second_names, shared_in_second));
    EXPECT_NE(name_of(second_names, own), name_of(second_names, shared_in_second));
    EXPECT_EQ(call.build_dictionary().paths.size(), 2u);

    std::vector<Token> tokens = texts({"open " + own + " and " + shared_in_second + "\n"});
    rename_chunk_placeholders(tokens, second_names);
    EXPECT_EQ(tokens.front().text_value(),
              "open " + name_of(second_names, own) + " and " + name_of(second_names, shared_in_second) + "\n");
}

TEST(ChunkPlaceholders, TextsNamingOtherEntriesAreComparedUnderTheNewNames) {
    DictionaryManager call;
    DictionaryManager first;
    DictionaryManager second;
    // The same words in two chunks, naming different paths.
    const std::string first_path = first.intern_path("/srv/app/one.cfg");
    const std::string first_macro = first.intern_macro("reading " + first_path + " again");
    second.intern_path("/srv/app/two.cfg");
    const std::string second_macro = second.intern_macro("reading " + first_path + " again");

    std::vector<Token> first_tokens = texts({first_macro});
    std::vector<Token> second_tokens = texts({second_macro});
    const ChunkPlaceholderNames first_names = adopt_chunk_entries(call, first, first_tokens);
    const ChunkPlaceholderNames second_names = adopt_chunk_entries(call, second, second_tokens);
    EXPECT_NE(name_of(first_names, first_macro), name_of(second_names, second_macro));
    const Dictionary dictionary = call.build_dictionary();
    const std::string* second_text = dictionary.macros.find(name_of(second_names, second_macro));
    ASSERT_NE(second_text, nullptr);
    EXPECT_EQ(*second_text, "reading " + name_of(second_names, first_path) + " again");
}

TEST(ChunkPlaceholders, WordsThatNameNoEntryStay) {
    DictionaryManager call;
    DictionaryManager chunk;
    const std::string path = chunk.intern_path("/srv/app/main.cfg");
    std::vector<Token> tokens = texts({path + "abc " + path + "/x $PK9 $$"});
    tokens.push_back(Token::dict_ref(path));
    const ChunkPlaceholderNames names = adopt_chunk_entries(call, chunk, tokens);
    rename_chunk_placeholders(tokens, names);
    EXPECT_EQ(tokens[0].text_value(), path + "abc " + name_of(names, path) + "/x $PK9 $$");
    EXPECT_EQ(std::get<Token::DictRef>(tokens[1].value).token, name_of(names, path));
}

// Names are found by family and id, from a list or, for ids far past the
// chunk's entry count, from a map; only the exact words the chunk wrote.
TEST(ChunkPlaceholders, FindsExactlyThePlaceholdersTheChunkWrote) {
    DictionaryManager call;
    DictionaryManager chunk;
    // The input's own words make the chunk skip its first 3000 macro ids.
    std::string input;
    for (int id = 1; id <= 3000; ++id) input += "$M" + std::to_string(id) + " ";
    chunk.avoid_placeholders_of(input);
    const std::string path = chunk.intern_path("/srv/app/main.cfg");
    const std::string macro = chunk.intern_macro("a repeated line long enough\n");
    ASSERT_EQ(path, "$P1");
    ASSERT_EQ(macro, "$M3001");
    std::vector<Token> tokens = texts({macro + " at " + path});
    const ChunkPlaceholderNames names = adopt_chunk_entries(call, chunk, tokens);
    const struct {
        std::string word;
        bool named;
    } cases[] = {
        {path, true},       {macro, true},      {"$P01", false}, {"$P1x", false},
        {"$PK1", false},    {"$P2", false},     {"$M1", false},  {"$M3000", false},
        {"$P", false},      {"P1", false},      {"$C1", false},  {"$P99999999999999999999999", false},
        {"$M03001", false}, {"$MM3001", false}, {"$X1", false},  {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(names.find(c.word) != nullptr, c.named) << c.word;
}

// A compaction that came out no shorter leaves the entries it made unnamed:
// only what the tokens name, what the entries they name name in turn, and
// the absolute paths the directories are counted from reach the call.
TEST(ChunkPlaceholders, OnlyEntriesTheResultCanReadAreAdopted) {
    DictionaryManager call;
    DictionaryManager chunk;
    const std::string named_path = chunk.intern_path("src/named.c");
    const std::string path_in_macro = chunk.intern_path("src/in_macro.c");
    const std::string macro = chunk.intern_macro("building " + path_in_macro + " now");
    const std::string unnamed_path = chunk.intern_path("src/unnamed.c");
    const std::string unnamed_macro = chunk.intern_macro("a line left as written");
    const std::string unnamed_package = chunk.intern_package("org.example.unnamed");
    const std::string absolute_path = chunk.intern_path("/srv/app/unnamed.cfg");
    std::vector<Token> tokens = texts({"see " + named_path + "\n"});
    tokens.push_back(Token::dict_ref(macro));
    const ChunkPlaceholderNames names = adopt_chunk_entries(call, chunk, tokens);
    const struct {
        std::string placeholder;
        bool adopted;
    } cases[] = {
        {named_path, true},     {path_in_macro, true},    {macro, true}, {absolute_path, true}, {unnamed_path, false},
        {unnamed_macro, false}, {unnamed_package, false},
    };
    for (const auto& c : cases) EXPECT_EQ(names.find(c.placeholder) != nullptr, c.adopted) << c.placeholder;
    const Dictionary dictionary = call.build_dictionary();
    EXPECT_EQ(dictionary.paths.size(), 3u);
    EXPECT_EQ(dictionary.macros.size(), 1u);
    EXPECT_EQ(dictionary.packages.size(), 0u);
}

// A chunk of many distinct lines makes as many entries, each read and
// adopted into the call's manager: long work, which asks the stop check.
TEST(ChunkPlaceholders, AdoptingManyEntriesAsksTheStopCheckAndStopsWhereAsked) {
    DictionaryManager chunk;
    std::vector<Token> tokens;
    for (int i = 0; i < 3 * 4096; ++i)
        tokens.push_back(Token::dict_ref(chunk.intern_macro("a line of the chunk, number " + std::to_string(i))));
    {
        DictionaryManager call;
        testing::CountingStop never(0);
        const ScopedStopCheck scope(&never);
        EXPECT_EQ(adopt_chunk_entries(call, chunk, tokens).chunk_entries(), 3u * 4096);
        // The tokens, the entries' index and their adoption, three questions each at least.
        EXPECT_GE(never.questions(), 9);
    }
    DictionaryManager call;
    testing::CountingStop at_ninth(9);
    const ScopedStopCheck scope(&at_ninth);
    EXPECT_THROW(adopt_chunk_entries(call, chunk, tokens), CallStopped);
}

}  // namespace
}  // namespace zantibrel
