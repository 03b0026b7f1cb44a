#include "core/compression_pipeline/chunk_placeholders.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/utils/thread_stop_check.hpp"
#include "counting_stop.hpp"
#include "manager_fills.hpp"

namespace zantibrel {
namespace {

std::vector<Token> texts(std::initializer_list<std::string> values) {
    std::vector<Token> tokens;
    for (const auto& value : values) tokens.push_back(Token::text(value));
    return tokens;
}

// The new name of a placeholder the chunk made.
std::string name_of(const ChunkPlaceholderNames& names, const std::string& placeholder) {
    const std::optional<std::string> name = names.find(placeholder);
    EXPECT_TRUE(name.has_value()) << placeholder;
    return name.value_or(std::string());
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
    const ChunkPlaceholderNames first_names = adopt_chunk_entries(call, std::move(first), none);
    const ChunkPlaceholderNames second_names = adopt_chunk_entries(call, std::move(second), none);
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
    const ChunkPlaceholderNames first_names = adopt_chunk_entries(call, std::move(first), first_tokens);
    const ChunkPlaceholderNames second_names = adopt_chunk_entries(call, std::move(second), second_tokens);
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
    const ChunkPlaceholderNames names = adopt_chunk_entries(call, std::move(chunk), tokens);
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
    const ChunkPlaceholderNames names = adopt_chunk_entries(call, std::move(chunk), tokens);
    const struct {
        std::string word;
        bool named;
    } cases[] = {
        {path, true},       {macro, true},      {"$P01", false}, {"$P1x", false},
        {"$PK1", false},    {"$P2", false},     {"$M1", false},  {"$M3000", false},
        {"$P", false},      {"P1", false},      {"$C1", false},  {"$P99999999999999999999999", false},
        {"$M03001", false}, {"$MM3001", false}, {"$X1", false},  {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(names.find(c.word).has_value(), c.named) << c.word;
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
    const ChunkPlaceholderNames names = adopt_chunk_entries(call, std::move(chunk), tokens);
    const struct {
        std::string placeholder;
        bool adopted;
    } cases[] = {
        {named_path, true},     {path_in_macro, true},    {macro, true}, {absolute_path, true}, {unnamed_path, false},
        {unnamed_macro, false}, {unnamed_package, false},
    };
    for (const auto& c : cases) EXPECT_EQ(names.find(c.placeholder).has_value(), c.adopted) << c.placeholder;
    const Dictionary dictionary = call.build_dictionary();
    EXPECT_EQ(dictionary.paths.size(), 3u);
    EXPECT_EQ(dictionary.macros.size(), 1u);
    EXPECT_EQ(dictionary.packages.size(), 0u);
}

// A family's ids stand in a list from its first id on; those far past its
// entry count, which the input's own words made the chunk skip to, apart.
// Each is found under its own name, and no id between them is.
TEST(ChunkPlaceholders, EntriesWhoseIdsLieFarApartKeepTheirOwnNames) {
    DictionaryManager call;
    DictionaryManager chunk;
    std::string input;
    for (int id = 2; id <= 5000; ++id) input += "$P" + std::to_string(id) + " ";
    for (int id = 1; id <= 7000; ++id) input += "$M" + std::to_string(id) + " ";
    chunk.avoid_placeholders_of(input);
    call.avoid_placeholders_as(chunk);
    std::vector<std::string> texts_in_order;
    std::vector<std::string> placeholders;
    const auto intern_path = [&](std::string text) {
        placeholders.push_back(chunk.intern_path(text));
        texts_in_order.push_back(std::move(text));
    };
    intern_path("/srv/app/first.cfg");
    intern_path("/srv/app/second.cfg");
    intern_path("/srv/app/third.cfg");
    placeholders.push_back(chunk.intern_macro("a repeated line, far from the first ids\n"));
    texts_in_order.push_back("a repeated line, far from the first ids\n");
    ASSERT_EQ(placeholders, (std::vector<std::string>{"$P1", "$P5001", "$P5002", "$M7001"}));
    std::vector<Token> tokens;
    for (const std::string& placeholder : placeholders) tokens.push_back(Token::dict_ref(placeholder));
    const ChunkPlaceholderNames names = adopt_chunk_entries(call, std::move(chunk), tokens);
    rename_chunk_placeholders(tokens, names);
    const Dictionary dictionary = call.build_dictionary();
    for (std::size_t i = 0; i < placeholders.size(); ++i) {
        const std::string name = std::get<Token::DictRef>(tokens[i].value).token;
        EXPECT_EQ(name, name_of(names, placeholders[i]));
        const std::string* text = i < 3 ? dictionary.paths.find(name) : dictionary.macros.find(name);
        ASSERT_NE(text, nullptr) << placeholders[i];
        EXPECT_EQ(*text, texts_in_order[i]) << placeholders[i];
    }
    for (const char* word : {"$P2", "$P5000", "$P5003", "$M1", "$M7000", "$M7002", "$P6000", "$M14000"}) {
        EXPECT_FALSE(names.find(word).has_value()) << word;
    }
}

// An entry can name one that names another, in any order of making: each
// is adopted with the texts it names under their new names, one made after
// the entry that names it too; entries naming each other are adopted as
// they are, the second under the first's new name.
TEST(ChunkPlaceholders, EntriesNamingOthersInAChainAreAdoptedUnderTheirNewNames) {
    DictionaryManager call;
    DictionaryManager chunk;
    // The call holds other entries first, so no new name is the old one.
    call.intern_path("/srv/app/already/there.cfg");
    call.intern_macro("a macro the call already held");
    const std::string names_later = chunk.intern_macro("names $M3 made later");
    const std::string path = chunk.intern_path("/srv/app/chained.cfg");
    const std::string names_path = chunk.intern_macro("names " + path + " first");
    const std::string names_macro = chunk.intern_macro("names " + names_path + " second");
    const std::string in_cycle = chunk.intern_macro("cycle names $M5 after it");
    const std::string cycle_back = chunk.intern_macro("cycle names " + in_cycle + " back");
    ASSERT_EQ(names_later, "$M1");
    ASSERT_EQ(names_macro, "$M3");
    ASSERT_EQ(cycle_back, "$M5");
    std::vector<Token> tokens = texts({"see " + names_macro + " and " + names_later + "\n"});
    tokens.push_back(Token::dict_ref(cycle_back));
    const ChunkPlaceholderNames names = adopt_chunk_entries(call, std::move(chunk), tokens);
    const Dictionary dictionary = call.build_dictionary();
    const auto call_text = [&](const std::string& placeholder) {
        const std::string* text = dictionary.macros.find(name_of(names, placeholder));
        return text ? *text : "(not adopted) " + placeholder;
    };
    const struct {
        std::string placeholder;
        std::string text;
    } cases[] = {
        {names_path, "names " + name_of(names, path) + " first"},
        {names_macro, "names " + name_of(names, names_path) + " second"},
        {names_later, "names " + name_of(names, names_macro) + " made later"},
        {in_cycle, "cycle names $M5 after it"},
        {cycle_back, "cycle names " + name_of(names, in_cycle) + " back"},
    };
    for (const auto& c : cases) EXPECT_EQ(call_text(c.placeholder), c.text) << c.placeholder;
    EXPECT_EQ(dictionary.paths.size(), 2u);
    EXPECT_EQ(dictionary.macros.size(), 6u);
}

// A chunk none of whose entries the result reads adopts none: the call's
// manager is left as it was and the tokens as they are.
TEST(ChunkPlaceholders, AChunkWhoseEntriesNothingReadsAdoptsNone) {
    DictionaryManager call;
    DictionaryManager chunk;
    const std::string path = chunk.intern_path("src/left/as/written.c");
    chunk.intern_macro("a compaction given back as written");
    chunk.intern_package("org.example.unused");
    std::vector<Token> tokens = texts({"the slice as written, $P7 and $M1x too\n"});
    const ChunkPlaceholderNames names = adopt_chunk_entries(call, std::move(chunk), tokens);
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(names.chunk_entries(), 3u);
    EXPECT_FALSE(names.find(path).has_value());
    rename_chunk_placeholders(tokens, names);
    EXPECT_EQ(tokens.front().text_value(), "the slice as written, $P7 and $M1x too\n");
    EXPECT_TRUE(call.has_given_no_id());
    EXPECT_EQ(call.build_dictionary(), Dictionary{});
}

// A chunk of many distinct lines makes as many entries, each read and
// adopted into the call's manager: long work, which asks the stop check.
TEST(ChunkPlaceholders, AdoptingManyEntriesAsksTheStopCheckAndStopsWhereAsked) {
    const auto filled = [](DictionaryManager& chunk) {
        std::vector<Token> tokens;
        for (int i = 0; i < 3 * 4096; ++i)
            tokens.push_back(Token::dict_ref(chunk.intern_macro("a line of the chunk, number " + std::to_string(i))));
        return tokens;
    };
    {
        DictionaryManager chunk;
        std::vector<Token> tokens = filled(chunk);
        DictionaryManager call;
        testing::CountingStop never(0);
        const ScopedStopCheck scope(&never);
        EXPECT_EQ(adopt_chunk_entries(call, std::move(chunk), tokens).chunk_entries(), 3u * 4096);
        // The tokens, the entries' index and their adoption, three questions each at least.
        EXPECT_GE(never.questions(), 9);
    }
    DictionaryManager chunk;
    std::vector<Token> tokens = filled(chunk);
    DictionaryManager call;
    testing::CountingStop at_ninth(9);
    const ScopedStopCheck scope(&at_ninth);
    EXPECT_THROW(adopt_chunk_entries(call, std::move(chunk), tokens), CallStopped);
}

// An entry's number is kept whole whatever it is: the states, the call's
// ids below and past 32 bits, for ids the list holds and ids past it, a
// number set again over one of another width.
TEST(ChunkEntryNumbers, KeepsEveryNumberWhole) {
    DictionaryManager chunk;
    std::string input;
    for (int id = 3; id <= 3000; ++id) input += "$M" + std::to_string(id) + " ";
    chunk.avoid_placeholders_of(input);
    ASSERT_EQ(chunk.intern_macro("a repeated line, the first"), "$M1");
    ASSERT_EQ(chunk.intern_macro("a repeated line, the second"), "$M2");
    ASSERT_EQ(chunk.intern_macro("a repeated line, far from the first ids"), "$M3001");
    ChunkEntryNumbers numbers(chunk);
    constexpr std::uint64_t k32 = std::uint64_t{1} << 32;
    const std::uint64_t values[] = {ChunkEntryNumbers::kUnread,
                                    1,
                                    k32 - 4,
                                    k32 - 3,
                                    k32 - 2,
                                    k32 - 1,
                                    k32,
                                    std::uint64_t{1} << 40,
                                    ChunkEntryNumbers::kNotWaitedFor - 1,
                                    ChunkEntryNumbers::kNotWaitedFor,
                                    ChunkEntryNumbers::kWaiting,
                                    7};
    using Family = DictionaryManager::EntryFamily;
    const ChunkEntryNumbers::FamilyAndId first{Family::macro, 1};
    const ChunkEntryNumbers::FamilyAndId second{Family::macro, 2};
    const ChunkEntryNumbers::FamilyAndId far{Family::macro, 3001};
    for (const auto& entry : {first, second, far}) EXPECT_EQ(numbers.get(entry), ChunkEntryNumbers::kUnread);
    numbers.set(second, 5);
    for (const std::uint64_t value : values) {
        for (const auto& entry : {first, far}) {
            numbers.set(entry, value);
            EXPECT_EQ(numbers.get(entry), value) << entry.second;
        }
        EXPECT_EQ(numbers.get(second), 5u) << value;
    }
    EXPECT_EQ(numbers.entry_count(), 3u);
}

// The chunk's manager lets its texts go block by block as they are adopted:
// every entry the result reads is adopted whole under its new name, across
// block ends, texts larger than a block and ids far apart, none other is,
// and the chunk's manager is left with no entry.
TEST(ChunkPlaceholders, AChunkTakenBlockByBlockAdoptsEveryReadEntryWhole) {
    for (const testing::ManagerFill& c : testing::manager_fills()) {
        DictionaryManager call;
        DictionaryManager chunk;
        // Every seventh entry is left unread (relative paths are adopted only where named).
        std::vector<std::pair<std::string, std::string>> read;
        std::vector<std::string> unread;
        std::vector<Token> tokens;
        testing::fill_manager(chunk, c, [&](int i, const std::string& placeholder, const std::string& text) {
            if (i % 7 == 3) {
                unread.push_back(placeholder);
                return;
            }
            read.emplace_back(placeholder, text);
            tokens.push_back(Token::dict_ref(placeholder));
        });
        call.avoid_placeholders_as(chunk);
        const ChunkPlaceholderNames names = adopt_chunk_entries(call, std::move(chunk), tokens);
        EXPECT_EQ(names.chunk_entries(), read.size() + unread.size()) << c.name;
        const Dictionary dictionary = call.build_dictionary();
        EXPECT_EQ(dictionary.paths.size() + dictionary.macros.size(), read.size()) << c.name;
        for (const auto& [placeholder, text] : read) {
            const std::string name = name_of(names, placeholder);
            const std::string* adopted =
                placeholder.starts_with("$P") ? dictionary.paths.find(name) : dictionary.macros.find(name);
            ASSERT_NE(adopted, nullptr) << c.name << ": " << placeholder;
            ASSERT_EQ(*adopted, text) << c.name << ": " << placeholder;
        }
        for (const std::string& placeholder : unread) EXPECT_FALSE(names.find(placeholder)) << c.name << placeholder;
        std::size_t left = 0;
        chunk.for_each_entry([&left](const DictionaryManager::Entry&) { ++left; });
        EXPECT_EQ(left, 0u) << c.name;
    }
}

// Entries naming each other are adopted in the order they were made, each
// pair's first as written and its second under the first's new name,
// wherever the chunk stored them.
TEST(ChunkPlaceholders, EntriesNamingEachOtherAreAdoptedInTheOrderTheyWereMade) {
    DictionaryManager call;
    DictionaryManager chunk;
    call.intern_macro("a macro the call already held");
    std::vector<std::pair<std::string, std::string>> pairs;
    std::vector<Token> tokens;
    for (int pair = 0; pair < 64; ++pair) {
        const std::string first_text = "pair " + std::to_string(pair) + " names $M" + std::to_string(2 * pair + 2);
        const std::string first = chunk.intern_macro(first_text);
        ASSERT_EQ(first, "$M" + std::to_string(2 * pair + 1));
        const std::string second = chunk.intern_macro("pair " + std::to_string(pair) + " names back " + first);
        pairs.emplace_back(first, second);
        tokens.push_back(Token::dict_ref(second));
    }
    const ChunkPlaceholderNames names = adopt_chunk_entries(call, std::move(chunk), tokens);
    const Dictionary dictionary = call.build_dictionary();
    for (std::size_t pair = 0; pair < pairs.size(); ++pair) {
        const auto& [first, second] = pairs[pair];
        const std::string* first_text = dictionary.macros.find(name_of(names, first));
        const std::string* second_text = dictionary.macros.find(name_of(names, second));
        ASSERT_NE(first_text, nullptr) << first;
        ASSERT_NE(second_text, nullptr) << second;
        EXPECT_EQ(*first_text, "pair " + std::to_string(pair) + " names " + second) << first;
        EXPECT_EQ(*second_text, "pair " + std::to_string(pair) + " names back " + name_of(names, first)) << second;
    }
}

// A stop asked at any point of the adoption leaves both managers whole: the
// chunk's with all its entries or none, each of the call's a text of the
// chunk, and both still interning.
TEST(ChunkPlaceholders, AStopAnywhereInTheAdoptionLeavesBothManagersWhole) {
    const auto filled = [](DictionaryManager& chunk, std::set<std::string>& texts) {
        std::vector<Token> tokens;
        for (int i = 0; i < 2 * 4096; ++i) {
            std::string text = "a line of the chunk, number " + std::to_string(i);
            if (i % 100 == 0) text += " naming $M" + std::to_string(i / 2 + 1);
            tokens.push_back(Token::dict_ref(chunk.intern_macro(text)));
            texts.insert(std::move(text));
        }
        return tokens;
    };
    int questions = 0;
    {
        DictionaryManager chunk;
        std::set<std::string> texts;
        std::vector<Token> tokens = filled(chunk, texts);
        DictionaryManager call;
        testing::CountingStop never(0);
        const ScopedStopCheck scope(&never);
        adopt_chunk_entries(call, std::move(chunk), tokens);
        questions = never.questions();
    }
    ASSERT_GE(questions, 6);
    for (int stop_at = 1; stop_at <= questions; ++stop_at) {
        DictionaryManager chunk;
        std::set<std::string> texts;
        std::vector<Token> tokens = filled(chunk, texts);
        DictionaryManager call;
        testing::CountingStop stop(stop_at);
        {
            const ScopedStopCheck scope(&stop);
            EXPECT_THROW(adopt_chunk_entries(call, std::move(chunk), tokens), CallStopped) << stop_at;
        }
        std::size_t left = 0;
        chunk.for_each_entry([&](const DictionaryManager::Entry& entry) {
            ++left;
            EXPECT_TRUE(texts.contains(std::string(entry.text))) << stop_at;
        });
        EXPECT_TRUE(left == 0 || left == texts.size()) << stop_at << ": " << left;
        call.for_each_entry([&](const DictionaryManager::Entry& entry) {
            // An entry naming others is adopted under the new names.
            if (entry.text.find('$') == std::string_view::npos) {
                EXPECT_TRUE(texts.contains(std::string(entry.text))) << stop_at;
            }
        });
        EXPECT_NE(chunk.intern_macro("a text interned after the stop"), "a text interned after the stop");
        EXPECT_NE(call.intern_macro("a text interned after the stop"), "a text interned after the stop");
    }
}

}  // namespace
}  // namespace zantibrel
