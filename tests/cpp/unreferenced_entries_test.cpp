#include "core/compression_pipeline/unreferenced_entries.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/compression_pipeline/compression_pipeline.hpp"
#include "core/compression_pipeline/placeholder_renumbering.hpp"
#include "core/compression_pipeline/placeholder_words.hpp"
#include "plugins/registry.hpp"
#include "sample_files.hpp"

namespace zantibrel {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

Entries entries(const StringMap& section) { return {section.begin(), section.end()}; }

// Tokens naming some entries in every way a token holds text; entries named
// only in a kept entry's value, only in a dropped entry's value, or nowhere;
// a key that is no placeholder.
CompressionOutput referring_output() {
    CompressionOutput output;
    output.tokens.push_back(Token::text("cc $P7/x.c; $M12x and $P01 are words of the input\n"));
    output.tokens.push_back(Token::dict_ref("$M5"));
    output.tokens.push_back(Token::repeat(Token::dict_ref("$M2"), 3));
    output.tokens.push_back(Token::diff("$M11", "0:a->b"));
    output.dictionary.paths.insert_or_assign("$P3", "/never/referred/to/");
    output.dictionary.paths.insert_or_assign("$P7", "$D2/include/");
    output.dictionary.directories.insert_or_assign("$D1", "/opt");
    output.dictionary.directories.insert_or_assign("$D2", "/srv");
    output.dictionary.macros.insert_or_assign("$M2", "two\n");
    output.dictionary.macros.insert_or_assign("$M4", "named only by the dropped $M8\n");
    output.dictionary.macros.insert_or_assign("$M5", "five in $M9\n");
    output.dictionary.macros.insert_or_assign("$M8", "dropped, names $M4\n");
    output.dictionary.macros.insert_or_assign("$M9", "named only in a kept entry's value\n");
    output.dictionary.macros.insert_or_assign("$M11", "base of a diff\n");
    output.dictionary.macros.insert_or_assign("not-a-placeholder", "stays\n");
    return output;
}

// The restore reaches an entry from a token, or from the value of an entry
// it reaches; nothing else is kept, on either road, and what is kept keeps
// its name (the sequential road) or is numbered by first appearance (the
// parallel road), never as a number the result's own words hold ("$P01").
TEST(UnreferencedEntries, OnlyWhatARestoreReachesIsKept) {
    CompressionOutput kept = referring_output();
    drop_unreferenced_entries(kept);
    EXPECT_EQ(entries(kept.dictionary.paths), (Entries{{"$P7", "$D2/include/"}}));
    EXPECT_EQ(entries(kept.dictionary.directories), (Entries{{"$D2", "/srv"}}));
    EXPECT_EQ(entries(kept.dictionary.macros), (Entries{{"$M2", "two\n"},
                                                        {"$M5", "five in $M9\n"},
                                                        {"$M9", "named only in a kept entry's value\n"},
                                                        {"$M11", "base of a diff\n"},
                                                        {"not-a-placeholder", "stays\n"}}));
    EXPECT_EQ(kept.tokens, referring_output().tokens);

    CompressionOutput renumbered = referring_output();
    renumber_placeholders(renumbered, InputPlaceholders{});
    EXPECT_EQ(entries(renumbered.dictionary.paths), (Entries{{"$P2", "$D1/include/"}}));
    EXPECT_EQ(entries(renumbered.dictionary.directories), (Entries{{"$D1", "/srv"}}));
    EXPECT_EQ(entries(renumbered.dictionary.macros), (Entries{{"$M1", "five in $M4\n"},
                                                              {"$M2", "two\n"},
                                                              {"$M3", "base of a diff\n"},
                                                              {"$M4", "named only in a kept entry's value\n"},
                                                              {"not-a-placeholder", "stays\n"}}));
}

// The placeholder words a restore meets, from the tokens on through the
// values of the entries they name.
std::set<std::string> reached_keys(CompressionOutput& output) {
    Dictionary& dictionary = output.dictionary;
    const StringMap* sections[] = {&dictionary.paths, &dictionary.packages, &dictionary.macros, &dictionary.directories,
                                   &dictionary.flags};
    std::set<std::string> reached;
    std::vector<std::string> values;
    const auto meet = [&](std::string_view word) {
        for (const StringMap* section : sections) {
            const std::string* value = section->find(word);
            if (value != nullptr && reached.emplace(word).second) values.push_back(*value);
        }
    };
    for (Token& token : output.tokens) {
        for_each_token_text(token, [&](std::string& text) { for_each_placeholder(text, meet); });
    }
    while (!values.empty()) {
        const std::string value = std::move(values.back());
        values.pop_back();
        for_each_placeholder(value, meet);
    }
    return reached;
}

// Over real and generated output (the generated sample leaves hundreds of
// macros that a compaction made and then gave up), every entry of a result
// is one a restore reaches, on both roads.
TEST(UnreferencedEntries, NoResultHoldsAnEntryNothingReferences) {
    for (const std::uint64_t parallel_threshold : {std::uint64_t{1} << 40, std::uint64_t{1}}) {
        PipelineConfig config = PipelineConfig::defaults();
        config.parallel_threshold = parallel_threshold;
        CompressionPipeline pipeline(std::move(config), builtin_plugins(), PipelineMetrics(MetricsSettings{}));
        for (const auto& [name, text] : testing::fixture_and_generated_samples()) {
            if (text.size() < 100000) continue;
            CompressionOutput output = pipeline.compress(text).value();
            const std::set<std::string> reached = reached_keys(output);
            const Dictionary& dictionary = output.dictionary;
            for (const StringMap* section : {&dictionary.paths, &dictionary.packages, &dictionary.macros,
                                             &dictionary.directories, &dictionary.flags}) {
                for (const auto& [key, value] : *section) {
                    EXPECT_TRUE(reached.contains(key)) << name << " " << parallel_threshold << " " << key;
                }
            }
        }
    }
}

}  // namespace
}  // namespace zantibrel
