#include "core/compression_pipeline/run_on_names.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/compression_pipeline/compression_pipeline.hpp"
#include "core/dictionary_engine/digit_token_search.hpp"
#include "core/rehydration_pipeline/rehydration_pipeline.hpp"
#include "plugins/registry.hpp"

namespace zantibrel {
namespace {

// The one reading of a name: where the restore steps read "$", capitals and
// digits and the expansion reads on through identifier characters, the name
// runs on.
TEST(RunOnNames, ANameRunsOnWhereIdentifierCharactersFollowIt) {
    using Span = std::optional<std::pair<std::size_t, std::size_t>>;
    const std::pair<std::string, Span> cases[] = {
        {"src/$P1eware.js", Span{{4, 7}}},
        {"lib/$P1_test.cc", Span{{4, 7}}},
        {"a $P2X b", Span{{2, 5}}},
        {"$M3\u00e9", Span{{0, 3}}},
        {"$P1/x.c $P12 $PK3: $M4.", std::nullopt},
        // Digits of any script are the name's own, under both readings.
        {"$P1\u0663 ok", std::nullopt},
        {"$S|2x $ $$ $p1x", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(find_run_on_name(text, 0), expected) << text;
}

TEST(RunOnNames, AWrittenNameRunsIntoWhatFollowsOnlyWhereItWouldJoinIt) {
    struct Case {
        std::string written;
        std::string following;
        std::string run_into;
    };
    const Case cases[] = {
        {"$P1", "eware.js", "$P1"}, {"ns/$P5", "1", "$P5"}, {"$PK2", "_test", "$PK2"},
        {"$M7", "\u00b2", "$M7"},   {"$P1", "/main.c", ""}, {"$P1", "", ""},
        {"$P1/x", "y", ""},         {"plain", "word", ""},  {"$S|2", "3", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(name_run_into(c.written, c.following, 0), c.run_into) << c.written;
}

// A slice's compact form that names an entry where what follows runs on is
// caught, within a text and from one text token into the next; names of no
// entry (the input's own words) are not.
TEST(RunOnNames, TheNetCatchesRunOnNamesOfEntriesOnly) {
    DictionaryManager manager;
    ASSERT_EQ(manager.intern_path("request-handler-middl"), "$P1");
    ASSERT_EQ(manager.intern_package("keyring"), "$PK1");
    struct Case {
        const char* name;
        std::vector<Token> tokens;
        bool caught;
    };
    std::vector<Case> cases;
    cases.push_back({"letters after a path's name", {Token::text("src/$P1eware.js\n")}, true});
    cases.push_back({"underscore after a package's name", {Token::text("x $PK1_y\n")}, true});
    cases.push_back({"across two text tokens", {Token::text("src/$P1"), Token::text("eware.js\n")}, true});
    cases.push_back({"inside a repeat", {Token::repeat(Token::text("$P1x\n"), 3)}, true});
    cases.push_back({"names that end where they should", {Token::text("$P1/a.c $PK1: ok\n")}, false});
    cases.push_back({"a name of no entry", {Token::text("$P2x $M1y $PK9z\n")}, false});
    cases.push_back({"a reference beside a word", {Token::dict_ref("$P1"), Token::text("x\n")}, false});
    for (Case& c : cases) EXPECT_EQ(names_an_entry_run_on(c.tokens, manager), c.caught) << c.name;
}

// Claims every slice and writes a name for all of its text but the last
// word's four letters, which it leaves after the name.
class RunningOnPlugin : public Plugin {
public:
    std::string_view name() const override { return "running_on"; }
    std::uint8_t priority() const override { return 100; }
    Detection detect(const SliceInput&) const override { return {true, 1.0f}; }
    std::optional<PluginOutput> compress(const SliceInput& slice, PluginContext& context, PluginScratch&,
                                         Arena&) const override {
        std::string_view text = slice.text();
        const bool line_feed = text.ends_with('\n');
        if (line_feed) text.remove_suffix(1);
        PluginOutput out;
        out.plugin_name = name();
        out.tokens.push_back(Token::text(context.intern_macro(text.substr(0, text.size() - 4)) +
                                         std::string(text.substr(text.size() - 4)) + (line_feed ? "\n" : "")));
        return out;
    }
};

// Where a plugin writes a name that what follows runs on, its slice comes
// back as written, on both roads, and the result holds no entry for it.
TEST(RunOnNames, ASliceWhoseCompactFormRunsOnComesBackAsWritten) {
    std::string text;
    for (int i = 0; i < 400; ++i) text += "error in request-handler-middleware " + std::to_string(i) + " software\n";
    for (const std::uint64_t threshold : {std::uint64_t{1} << 40, std::uint64_t{1}}) {
        PipelineConfig config = PipelineConfig::defaults();
        config.parallel_threshold = threshold;
        config.min_chunk_bytes = 4096;
        PluginList plugins;
        plugins.push_back(std::make_unique<RunningOnPlugin>());
        CompressionPipeline pipeline(std::move(config), std::move(plugins), PipelineMetrics(MetricsSettings{}));
        const CompressionOutput output = pipeline.compress(text).value();
        EXPECT_TRUE(output.dictionary.macros.empty()) << threshold;
        const RehydrationPipeline restore(output.dictionary, builtin_plugins());
        EXPECT_EQ(restore.rehydrate(output).value(), text) << threshold;
    }
}

}  // namespace
}  // namespace zantibrel
