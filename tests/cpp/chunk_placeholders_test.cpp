#include "core/compression_pipeline/chunk_placeholders.hpp"

#include <gtest/gtest.h>

namespace zantibrel {
namespace {

std::vector<Token> texts(std::initializer_list<std::string> values) {
    std::vector<Token> tokens;
    for (const auto& value : values) tokens.push_back(Token::text(value));
    return tokens;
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

    const ChunkPlaceholderNames first_names = adopt_chunk_entries(call, first);
    const ChunkPlaceholderNames second_names = adopt_chunk_entries(call, second);
    EXPECT_EQ(first_names.at(shared_in_first), second_names.at(shared_in_second));
    EXPECT_NE(second_names.at(own), second_names.at(shared_in_second));
    EXPECT_EQ(call.build_dictionary().paths.size(), 2u);

    std::vector<Token> tokens = texts({"open " + own + " and " + shared_in_second + "\n"});
    rename_chunk_placeholders(tokens, second_names);
    EXPECT_EQ(tokens.front().text_value(),
              "open " + second_names.at(own) + " and " + second_names.at(shared_in_second) + "\n");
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

    const ChunkPlaceholderNames first_names = adopt_chunk_entries(call, first);
    const ChunkPlaceholderNames second_names = adopt_chunk_entries(call, second);
    EXPECT_NE(first_names.at(first_macro), second_names.at(second_macro));
    const Dictionary dictionary = call.build_dictionary();
    const std::string* second_text = dictionary.macros.find(second_names.at(second_macro));
    ASSERT_NE(second_text, nullptr);
    EXPECT_EQ(*second_text, "reading " + second_names.at(first_path) + " again");
}

TEST(ChunkPlaceholders, WordsThatNameNoEntryStay) {
    DictionaryManager call;
    DictionaryManager chunk;
    const std::string path = chunk.intern_path("/srv/app/main.cfg");
    const ChunkPlaceholderNames names = adopt_chunk_entries(call, chunk);
    std::vector<Token> tokens = texts({path + "abc " + path + "/x $PK9 $$"});
    tokens.push_back(Token::dict_ref(path));
    rename_chunk_placeholders(tokens, names);
    EXPECT_EQ(tokens[0].text_value(), path + "abc " + names.at(path) + "/x $PK9 $$");
    EXPECT_EQ(std::get<Token::DictRef>(tokens[1].value).token, names.at(path));
}

}  // namespace
}  // namespace zantibrel
