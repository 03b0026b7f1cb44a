/*
 * Checks the filter that decides from a text alone which plugins are worth asking to detect it.
 * Small plugins with chosen literals pin the matching rules, and the builtin plugins are then
 * compared with two references: a dispatcher that asks everyone, and a plain search for each
 * literal. The answer is one flag per plugin in list order, which the tests turn into names for
 * comparison. Filtering may save `detect` calls but must not change a dispatch result, the sticky
 * slot or the dictionary.
 */
#include "core/plugin_dispatcher/detect_prefilter.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "base/utils/ascii.hpp"
#include "base/utils/text_search.hpp"

#include "core/plugin_dispatcher/plugin_dispatcher.hpp"
#include "core/timestamp_converter/timestamp_converter.hpp"
#include "plugin_harness.hpp"
#include "plugins/registry.hpp"
#include "sample_files.hpp"
#include "sample_slices.hpp"

namespace zantibrel {
namespace {

// A plugin that declares the literals it is given and matches everything.
class LiteralPlugin : public Plugin {
public:
    LiteralPlugin(std::string name, DetectLiterals literals) : name_(std::move(name)), literals_(std::move(literals)) {}
    std::string_view name() const override { return name_; }
    std::uint8_t priority() const override { return 100; }
    // Saying yes to any slice makes the filter the only thing that can keep this plugin out of the
    // candidates. Priority and confidence are the same for each instance, and the dispatcher test
    // expects the candidates in list order.
    Detection detect(const SliceInput&) const override { return {true, 0.9f}; }
    DetectLiterals detect_literals() const override { return literals_; }
    std::optional<PluginOutput> compress(const SliceInput& slice, PluginContext&, PluginScratch&,
                                         Arena&) const override {
        return PluginOutput::passthrough(slice.text());
    }

private:
    std::string name_;
    DetectLiterals literals_;
};

PluginList literal_plugins() {
    PluginList plugins;
    // The first brace group holds the literals matched in their exact case, the second those
    // matched in any case. A plugin with both groups empty declares nothing and must always be
    // asked.
    plugins.push_back(std::make_unique<LiteralPlugin>("exact", DetectLiterals{{"Foo"}, {}}));
    plugins.push_back(std::make_unique<LiteralPlugin>("any_case", DetectLiterals{{}, {"bar"}}));
    plugins.push_back(std::make_unique<LiteralPlugin>("none", DetectLiterals{}));
    // Shares "Err" with the next plugin, which takes it in any case.
    plugins.push_back(std::make_unique<LiteralPlugin>("mixed", DetectLiterals{{"Err", "\x1B["}, {"WARN"}}));
    plugins.push_back(std::make_unique<LiteralPlugin>("err_any_case", DetectLiterals{{}, {"err"}}));
    return plugins;
}

// Joins the names of the asked plugins with commas, in list order; nobody asked gives an empty
// string. `at` throws if the filter returned fewer flags than there are plugins.
std::string asked_names(const PluginList& plugins, const std::vector<bool>& asked) {
    std::string names;
    for (std::size_t i = 0; i < plugins.size(); ++i) {
        if (asked.at(i)) names += std::string(names.empty() ? "" : ",") + std::string(plugins[i]->name());
    }
    return names;
}

TEST(DetectPrefilter, AsksPluginsWhoseLiteralsOccurInTheirCaseAndThoseDeclaringNone) {
    struct Case {
        std::string text;
        std::string asked;
    };
    // `ERR` wakes only the plugin that takes `err` in any case, while `eRr` with an escape
    // sequence also wakes `mixed`, through its other literal. The escape byte followed by `]`
    // matches nothing, since the literal needs `[` after it. In `FoErr` a broken-off start of
    // `Foo` must not hide the `Err` behind it.
    const std::vector<Case> cases = {
        {"", "none"},
        {"nothing here", "none"},
        {"Foo", "exact,none"},
        {"foo FOO fOo", "none"},
        {"xxBARxx", "any_case,none"},
        {"bAr and Foo", "exact,any_case,none"},
        {"Err", "none,mixed,err_any_case"},
        {"ERR", "none,err_any_case"},
        {"eRr \x1B[0m", "none,mixed,err_any_case"},
        {"\x1B]0;title", "none"},
        {"a warn b", "none,mixed"},
        {"FoErr", "none,mixed,err_any_case"},
    };
    const PluginList plugins = literal_plugins();
    const DetectPrefilter prefilter(plugins);
    for (const Case& c : cases) {
        EXPECT_EQ(asked_names(plugins, prefilter.plugins_to_ask(c.text)), c.asked) << c.text;
    }
}

// In `a / then /usr` the first slash already settles the plugin `slash`, yet the search has to go
// on, because `/usr` opens with the same byte further on. Stopping at the first hit for that byte
// would leave `usr` unasked.
TEST(DetectPrefilter, LiteralsSharingAFirstByteAreFoundAfterTheFirstPluginIsAsked) {
    PluginList plugins;
    plugins.push_back(std::make_unique<LiteralPlugin>("slash", DetectLiterals{{"/"}, {}}));
    plugins.push_back(std::make_unique<LiteralPlugin>("usr", DetectLiterals{{"/usr"}, {}}));
    plugins.push_back(std::make_unique<LiteralPlugin>("usr_any_case", DetectLiterals{{}, {"uSR"}}));
    // An empty literal stands in any text, so this plugin is expected in each row, even for the
    // empty text.
    plugins.push_back(std::make_unique<LiteralPlugin>("empty", DetectLiterals{{""}, {}}));
    const std::pair<std::string, std::string> cases[] = {
        {"a / then /usr", "slash,usr,usr_any_case,empty"},
        {"a / then /USR", "slash,usr_any_case,empty"},
        {"USR / x", "slash,usr_any_case,empty"},
        {"x/", "slash,empty"},
        {"", "empty"},
    };
    const DetectPrefilter prefilter(plugins);
    for (const auto& [text, asked] : cases) {
        EXPECT_EQ(asked_names(plugins, prefilter.plugins_to_ask(text)), asked) << text;
    }
}

TEST(DetectPrefilter, OneByteLiteralsOfEitherKindAndShared) {
    PluginList plugins;
    plugins.push_back(std::make_unique<LiteralPlugin>("colon", DetectLiterals{{":"}, {}}));
    plugins.push_back(std::make_unique<LiteralPlugin>("x_exact", DetectLiterals{{"x"}, {}}));
    plugins.push_back(std::make_unique<LiteralPlugin>("x_any_case", DetectLiterals{{}, {"X"}}));
    plugins.push_back(std::make_unique<LiteralPlugin>("colon_or_word", DetectLiterals{{":", "word"}, {}}));
    // `X` reaches only the any-case plugin, while the `x` at the very end of `ax` reaches both.
    // One colon must wake both plugins that declare it, and `WORD` wakes nobody because `word` is
    // an exact literal.
    const std::pair<std::string, std::string> cases[] = {
        {"a:b", "colon,colon_or_word"}, {"X", "x_any_case"}, {"ax", "x_exact,x_any_case"},
        {"a word", "colon_or_word"},    {"WORD", ""},        {"", ""},
    };
    const DetectPrefilter prefilter(plugins);
    for (const auto& [text, asked] : cases) {
        EXPECT_EQ(asked_names(plugins, prefilter.plugins_to_ask(text)), asked) << text;
    }
}

TEST(DetectPrefilter, PluginsWithoutLiteralsAreAlwaysAskedAndAnEmptyListAsksNobody) {
    PluginList plugins;
    // The answer has one flag per plugin, so an empty list gives an empty vector rather than a
    // single false.
    EXPECT_TRUE(DetectPrefilter(plugins).plugins_to_ask("anything").empty());
    plugins.push_back(std::make_unique<LiteralPlugin>("a", DetectLiterals{}));
    plugins.push_back(std::make_unique<LiteralPlugin>("b", DetectLiterals{}));
    EXPECT_EQ(DetectPrefilter(plugins).plugins_to_ask(""), (std::vector<bool>{true, true}));
}

TEST(DetectPrefilter, DispatcherSkipsOnlyWithTheFilterOn) {
    // For `bar` the filter leaves `any_case`, whose literal occurs, and `none`, which declares no
    // literal. With the filter off all five become candidates, since their `detect` accepts any
    // slice.
    for (const DetectPrefilterUse use : {DetectPrefilterUse::On, DetectPrefilterUse::Off}) {
        const PluginDispatcher dispatcher(literal_plugins(), use);
        SliceInput slice;
        slice.text_storage = std::string_view("bar");
        std::vector<std::string> names;
        for (const PluginCandidate& candidate : dispatcher.collect_plugin_candidates(slice)) {
            names.emplace_back(candidate.plugin->name());
        }
        const std::vector<std::string> expected =
            use == DetectPrefilterUse::On
                ? std::vector<std::string>{"any_case", "none"}
                : std::vector<std::string>{"exact", "any_case", "none", "mixed", "err_any_case"};
        EXPECT_EQ(names, expected);
    }
}

// Every file under the test fixtures and a generated sample of tool output,
// with a few texts that reach the plugins declaring literals.
std::vector<std::pair<std::string, std::string>> dispatch_samples() {
    // The added texts contain an escape sequence, backslashes, and neither of the two, so plugins
    // that depend on such literals are both reached and skipped.
    std::vector<std::pair<std::string, std::string>> samples = testing::fixture_and_generated_samples();
    const std::string padding(1000, 'x');
    samples.emplace_back("ansi", "\x1B[31merror:\x1B[0m build failed in /src/a.c\n" + padding);
    samples.emplace_back("backslash", "C:\\Users\\dev\\main.c(12): error C2065\n" + padding);
    samples.emplace_back("plain", "error: nothing to see\n" + padding);
    return samples;
}

// The slices the sequential road would dispatch, and the whole text as one.
std::vector<SliceInput> slices_of(const std::string& text) {
    // The whole text is added as a view, so callers keep the sample string alive while they use
    // the slices. Both callers do so by looping over the samples around the slices.
    std::vector<SliceInput> slices = testing::paragraph_slices(text);
    SliceInput whole;
    whole.text_storage = std::string_view(text);
    slices.push_back(std::move(whole));
    return slices;
}

// Dispatches slices in order with one sticky slot, as a chunk worker does.
struct DispatchRun {
    // Each run owns its dispatcher, harness, converter and sticky slot, so the filtered and the
    // unfiltered run cannot influence each other.
    explicit DispatchRun(DetectPrefilterUse use) : dispatcher(builtin_plugins(), use) {}

    PluginOutput dispatch(const SliceInput& slice) {
        // The same sticky slot and harness serve each call, so a result may depend on the slices
        // before it. Two runs are comparable only if they get the same slices in the same order.
        return dispatcher.dispatch(slice, {harness.context, harness.scratch, harness.arena, converter}, sticky);
    }

    PluginDispatcher dispatcher;
    testing::PluginHarness harness;
    TimestampConverter converter;
    StickySlot sticky;
};

TEST(DetectPrefilter, BuiltinPluginsDispatchEveryFixtureAndGeneratedSampleAsWhenAllAreAsked) {
    std::size_t slices_dispatched = 0;
    for (const auto& [name, text] : dispatch_samples()) {
        // Both runs start afresh for each sample, so a difference can be traced to the sample
        // named in the message.
        DispatchRun filtered(DetectPrefilterUse::On);
        DispatchRun everyone(DetectPrefilterUse::Off);
        for (const SliceInput& slice : slices_of(text)) {
            const PluginOutput a = filtered.dispatch(slice);
            const PluginOutput b = everyone.dispatch(slice);
            // These checks stop the test at the first difference, because the later slices would
            // build on state that has already diverged.
            ASSERT_EQ(a.plugin_name, b.plugin_name) << name << " line " << slice.start_line;
            ASSERT_EQ(a.metadata, b.metadata) << name << " line " << slice.start_line;
            ASSERT_EQ(a.tokens, b.tokens) << name << " line " << slice.start_line;
            ASSERT_EQ(filtered.sticky, everyone.sticky) << name << " line " << slice.start_line;
            ++slices_dispatched;
        }
        // Compared after the last slice, when the dictionary reflects everything the sample put
        // into it. Equal output per slice would not show an entry that only one run had
        // registered.
        EXPECT_EQ(filtered.harness.manager->build_dictionary(), everyone.harness.manager->build_dictionary()) << name;
    }
    // The generated sample alone cuts into many slices.
    EXPECT_GT(slices_dispatched, 100u);
}

// Each plugin asked where it declares no literal or one of its literals
// stands in the text, in its case where it asks for that case.
std::vector<bool> asked_plainly(const PluginList& plugins, std::string_view text) {
    // Serves as the slow but obvious reference: one separate search per literal, with no shared
    // scan that could miss an overlap.
    std::vector<bool> asked;
    for (const auto& plugin : plugins) {
        const DetectLiterals literals = plugin->detect_literals();
        const auto in_its_case = [&](std::string_view literal) { return text.find(literal) != std::string_view::npos; };
        const auto in_any_case = [&](std::string_view literal) {
            // The literal is lowered first because a plugin may declare it in any mix of cases, as
            // `uSR` does above.
            return contains_ignoring_ascii_case(text, ascii_lower(literal));
        };
        asked.push_back(literals.empty() || std::any_of(literals.exact.begin(), literals.exact.end(), in_its_case) ||
                        std::any_of(literals.any_case.begin(), literals.any_case.end(), in_any_case));
    }
    return asked;
}

// Texts of every length around the thirty-two-byte steps, of the builtin
// plugins' literals in random case between letters and line ends, and
// every dispatched slice of the samples.
TEST(DetectPrefilter, BuiltinPluginsAreAskedExactlyWhereTheirLiteralsStand) {
    const PluginList plugins = builtin_plugins();
    const DetectPrefilter prefilter(plugins);
    std::vector<std::string_view> literals;
    for (const auto& plugin : plugins) {
        const DetectLiterals declared = plugin->detect_literals();
        literals.insert(literals.end(), declared.exact.begin(), declared.exact.end());
        literals.insert(literals.end(), declared.any_case.begin(), declared.any_case.end());
    }
    // The fixed seed makes each run produce the same texts, so a failing round can be repeated.
    std::mt19937 random(3);
    const std::string filler = "etaoin shrdlu\nETAOIN:{[\"/";
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        // Sizes run from 0 to 119 and come round again at least sixteen times in 2000 rounds. A
        // literal is appended whole, so a text can end up longer than its size.
        const std::size_t size = static_cast<std::size_t>(round % 120);
        while (text.size() < size) {
            if (random() % 8 == 0) {
                for (const char c : literals[random() % literals.size()]) {
                    // Flipping bit 0x20 changes the case of an ASCII letter but turns other bytes
                    // into different ones: `[` (0x5B) becomes `{` (0x7B). The texts thus also hold
                    // near misses that folding by that bit alone would wrongly accept.
                    text.push_back(random() % 4 == 0 ? static_cast<char>(c ^ 0x20) : c);
                }
            } else {
                text.push_back(filler[random() % filler.size()]);
            }
        }
        ASSERT_EQ(prefilter.plugins_to_ask(text), asked_plainly(plugins, text)) << text;
    }
    for (const auto& [name, text] : dispatch_samples()) {
        for (const SliceInput& slice : slices_of(text)) {
            // Real slices put the literals in natural surroundings and at lengths the random texts
            // do not reach.
            ASSERT_EQ(prefilter.plugins_to_ask(slice.text()), asked_plainly(plugins, slice.text()))
                << name << " line " << slice.start_line;
        }
    }
}

}  // namespace
}  // namespace zantibrel
