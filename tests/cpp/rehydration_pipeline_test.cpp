#include "core/rehydration_pipeline/rehydration_pipeline.hpp"

#include <gtest/gtest.h>

#include "core/rehydration_pipeline/fuzzy_patch.hpp"
#include "core/rehydration_pipeline/rehydrate_tokens.hpp"
#include "core/rehydration_pipeline/restore_bound.hpp"
#include "plugins/registry.hpp"
#include "address_space_cap.hpp"
#include "counting_stop.hpp"

namespace zantibrel {
namespace {

Dictionary sample_dictionary() {
    Dictionary dict;
    dict.paths.insert_or_assign("$P1", "/a/b");
    dict.macros.insert_or_assign("$M1", "a repeated line\n");
    dict.macros.insert_or_assign("$M4", "one a three");
    dict.directories.insert_or_assign("$D5", "see $P1");
    // "$P2" follows an identifier letter and its value starts with one: the
    // two join, so the value is expanded pass by pass.
    dict.directories.insert_or_assign("$D6", "x$P2");
    dict.paths.insert_or_assign("$P2", "3y");
    return dict;
}

// `count` copies of `piece`, one after the other.
std::string times(std::string_view piece, std::size_t count) {
    std::string text;
    text.reserve(piece.size() * count);
    for (std::size_t i = 0; i < count; ++i) text += piece;
    return text;
}

// What the built-in restores make of `tokens` under `dict` with 64 MiB of
// address space to take: a restore that builds a large text whole fails.
Result<std::string, RehydrationError> rehydrated_within_64_mib(const Dictionary& dict, std::vector<Token> tokens,
                                                               std::optional<std::vector<std::string>> restores = {}) {
    const RehydrationPipeline pipeline(dict, builtin_call_plugins());
    CompressionOutput output;
    output.tokens = std::move(tokens);
    output.metadata.restores = std::move(restores);
    const testing::AddressSpaceCap cap(std::size_t{64} << 20);
    return pipeline.rehydrate(output);
}

std::string restored(std::vector<Token> tokens, PluginList plugins = {}) {
    const RehydrationPipeline pipeline(sample_dictionary(), std::move(plugins));
    CompressionOutput output;
    output.tokens = std::move(tokens);
    auto text = pipeline.rehydrate(output);
    EXPECT_TRUE(text.ok()) << (text.ok() ? "" : text.error().display());
    return text.ok() ? text.value() : "<error>";
}

// What a pipeline without plugins makes of the tokens under `dict`.
auto rehydrated(const Dictionary& dict, std::vector<Token> tokens) {
    const RehydrationPipeline pipeline(dict, {});
    CompressionOutput output;
    output.tokens = std::move(tokens);
    return pipeline.rehydrate(output);
}

TEST(RehydrationPipeline, RestoresEveryTokenKind) {
    struct Case {
        std::string name;
        std::vector<Token> tokens;
        std::string expected;
    };
    const Case cases[] = {
        {"no tokens", {}, ""},
        {"text", {Token::text("plain $P1 stays")}, "plain $P1 stays"},
        {"dict ref", {Token::dict_ref("$M1")}, "a repeated line\n"},
        {"dict ref of unknown placeholder", {Token::dict_ref("$M9")}, "$M9"},
        {"dict ref whose value names a placeholder", {Token::dict_ref("$D5")}, "see /a/b"},
        {"dict ref whose value joins a placeholder", {Token::dict_ref("$D6")}, "x3y"},
        {"dict ref holding more than a placeholder", {Token::dict_ref("$P1/c")}, "/a/b/c"},
        {"repeat", {Token::repeat(Token::text("ab"), 3)}, "ababab"},
        {"repeat zero", {Token::text("<"), Token::repeat(Token::text("ab"), 0), Token::text(">")}, "<>"},
        {"nested repeats multiply", {Token::repeat(Token::repeat(Token::text("x"), 2), 3)}, "xxxxxx"},
        {"repeat of a dict ref", {Token::repeat(Token::dict_ref("$P1"), 2)}, "/a/b/a/b"},
        // Nothing to copy, so the largest count costs no time.
        {"largest count of an empty text", {Token::repeat(Token::text(""), ~0ull)}, ""},
        {"largest counts of an empty repeat",
         {Token::repeat(Token::repeat(Token::marker(MarkerKind::LogLine, ""), ~0ull), ~0ull)},
         ""},
        {"markers", {Token::marker(MarkerKind::LogLine, "log "), Token::marker(MarkerKind::JsonBlock, "{}")}, "log {}"},
        {"diff without patch", {Token::diff("$M4", "")}, "one a three"},
        {"diff with patch", {Token::diff("$M4", "2:three->3")}, "one a 3"},
    };
    for (const auto& c : cases) EXPECT_EQ(restored(c.tokens), c.expected) << c.name;
}

TEST(RehydrationPipeline, RestoresPipelineMarkersAndNearDuplicates) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // Thousands of '$' before the marker, and none of them a marker.
    std::string dollars;
    for (int i = 0; i < 5000; ++i) dollars += "$x";
    const Case cases[] = {
        {dollars + "$PL echo", dollars + "[Pipeline] echo"},
        {dollars + "$FL at $P1", dollars + "$FL at /a/b"},
        {dollars + "$P1", dollars + "$P1"},
        {"$PL echo hi", "[Pipeline] echo hi"},
        {"line one\n$PL echo hi\ndone $PL", "line one\n[Pipeline] echo hi\ndone [Pipeline]"},
        {"($PL)", "([Pipeline])"},
        {"echo $PLATFORM $PL_X $PL2", "echo $PLATFORM $PL_X $PL2"},
        {"$FL at $P1", "$FL at /a/b"},
        {"no markers at $P1", "no markers at $P1"},
        {"int x; // [FUZZY_DUP] base=$M4, patch=1:a->b", "one b three\n"},
        {"keep\r\n// [FUZZY_DUP] patch=1:a->b\r\nlast", "keep\n// [FUZZY_DUP] patch=1:a->b\nlast\n"},
        {"// [FUZZY_DUP] base=, patch=1:a->b", "// [FUZZY_DUP] base=, patch=1:a->b\n"},
        {"// [FUZZY_DUP] base=$M4, patch=0:one->1, 2:three->3", "1 a three\n"},
        {"// [FUZZY_DUP]   base=$P9, base=$M4  ", "one a three\n"},
        // Lines the text repeats, alone and in blocks.
        {"// [FUZZY_DUP] base=$M4, patch=1:a->b\n// [FUZZY_DUP] base=$M4, patch=1:a->b\r\n"
         "// [FUZZY_DUP] base=$M4, patch=1:a->b\r\nx\r\nx\r\ny\nx\r\ny\nx",
         "one b three\none b three\none b three\nx\nx\ny\nx\ny\nx\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(restored({Token::text(c.text)}), c.expected) << c.text;
}

// A text from 1 MiB is searched for the near-duplicate marker in pieces of
// 256 KiB on all cores: a marker across a cut, at one, or in the last bytes
// is found; a text without one comes back as it was.
TEST(RehydrationPipeline, FindsANearDuplicateMarkerAcrossTheCutsOfALargeText) {
    constexpr std::size_t kCut = std::size_t{4} << 18;
    const std::string marker_line = "// [FUZZY_DUP] base=$M4, patch=1:a->b";
    for (const std::size_t line_start : {kCut - 5, kCut, kCut + 1, kCut - 1, std::size_t{3} << 20}) {
        const std::string before(line_start - 1, 'x');
        EXPECT_EQ(restored({Token::text(before + "\n" + marker_line)}), before + "\none b three\n") << line_start;
    }
    const std::string plain = std::string(kCut + 99, 'x') + "\n// [FUZZY_DUP\n";
    EXPECT_EQ(restored({Token::text(plain)}), plain);
}

// The restored text comes with its footprint, measured as the text it is:
// with or without a near-duplicate line, small or cut into pieces of 256 KiB
// (whose cuts fall inside characters of two, three and four bytes), and
// where the result leaves the near-duplicate step out.
TEST(RehydrationPipeline, MeasuresTheRestoredTextAsItIs) {
    const RehydrationPipeline pipeline(sample_dictionary(), PluginList{});
    // Characters of one to four bytes, over and over.
    std::string wide;
    while (wide.size() < (std::size_t{5} << 20)) wide += "a\u00E9b\u20AC\U0001F600\n";
    const std::string marker_line = "// [FUZZY_DUP] base=$M4, patch=1:a->b\n";
    // A result that lists the steps it needs, and none of them.
    const std::vector<std::string> left_out;
    struct Case {
        std::string name;
        std::string text;
        std::optional<std::vector<std::string>> restores;
    };
    const Case cases[] = {
        {"small, no marker", "caf\xC3\xA9 \xF0\x9F\x98\x80", std::nullopt},
        {"small, a marker", "caf\xC3\xA9\n" + marker_line, std::nullopt},
        {"large, no marker", wide, std::nullopt},
        {"large, a marker", wide + marker_line + wide, std::nullopt},
        {"large ASCII", std::string(std::size_t{3} << 20, 'x'), std::nullopt},
        {"large, the step left out", wide + marker_line, left_out},
    };
    for (const Case& c : cases) {
        CompressionOutput output;
        output.tokens = {Token::text(c.text)};
        output.metadata.restores = c.restores;
        const auto restored = pipeline.rehydrate_measured(output);
        ASSERT_TRUE(restored.ok()) << c.name;
        const TextFootprint expected = TextFootprint::of(restored.value().text);
        const TextFootprint& got = restored.value().footprint;
        EXPECT_EQ(got.bytes, expected.bytes) << c.name;
        EXPECT_EQ(got.chars, expected.chars) << c.name;
        EXPECT_EQ(got.char_width, expected.char_width) << c.name;
        EXPECT_EQ(got.ascii, expected.ascii) << c.name;
    }
}

class TaggingPlugin : public Plugin {
public:
    TaggingPlugin(std::string_view name, std::string tag) : name_(name), tag_(std::move(tag)) {}
    std::string_view name() const override { return name_; }
    std::uint8_t priority() const override { return 50; }
    Detection detect(const SliceInput&) const override { return {}; }
    std::optional<PluginOutput> compress(const SliceInput&, PluginContext&, PluginScratch&, Arena&) const override {
        return std::nullopt;
    }
    // Declares no marker, so it is asked for every text.
    RestoreDescription restore_description() const override { return RestoreDescription::always_asked(); }
    std::optional<std::string> decompress(std::string_view text, const Dictionary& dict) const override {
        return std::string(text) + tag_ + std::to_string(dict.macros.size());
    }

private:
    std::string_view name_;
    std::string tag_;
};

TEST(RehydrationPipeline, RunsPluginRestoresInRegistrationOrder) {
    PluginList plugins;
    plugins.push_back(std::make_unique<TaggingPlugin>("first", "|a"));
    plugins.push_back(std::make_unique<TaggingPlugin>("second", "|b"));
    plugins.push_back(std::make_unique<TaggingPlugin>("first", "|c"));  // takes the place of the first
    EXPECT_EQ(restored({Token::text("x")}, std::move(plugins)), "x|c2|b2");
}

// A dictionary of three macros, each naming the next a thousand times: its
// first expands to two gigabytes.
Dictionary thousandfold_macros() {
    const auto thousand = [](std::string_view text) {
        std::string many;
        for (int i = 0; i < 1000; ++i) many += text;
        return many;
    };
    Dictionary dict;
    dict.macros.insert_or_assign("$M1", thousand("$M2"));
    dict.macros.insert_or_assign("$M2", thousand("$M3"));
    dict.macros.insert_or_assign("$M3", thousand("xy"));
    return dict;
}

TEST(RehydrationPipeline, RefusesToRestoreMoreThanTheBound) {
    Token nested = Token::text("x");
    for (int i = 0; i < 40; ++i) nested = Token::repeat(std::move(nested), 10);
    const Dictionary thousandfold = thousandfold_macros();
    struct Case {
        std::string name;
        Dictionary dict;
        std::vector<Token> tokens;
    };
    const Case cases[] = {
        {"huge count", {}, {Token::repeat(Token::text(std::string(100, 'a')), 1'000'000'000'000'000ull)}},
        {"largest count", {}, {Token::repeat(Token::text("a"), ~0ull)}},
        {"nested repeats", {}, {nested}},
        {"repeat of a dictionary text", sample_dictionary(), {Token::repeat(Token::dict_ref("$M1"), 1ull << 40)}},
        {"thousandfold macro", thousandfold, {Token::dict_ref("$M1")}},
        {"thousandfold diff base", thousandfold, {Token::diff("$M1", "")}},
        {"thousandfold after the markers", thousandfold, {Token::text("$PL $M1")}},
        {"thousandfold near duplicate", thousandfold, {Token::text("// [FUZZY_DUP] base=$M1")}},
    };
    for (const auto& c : cases) {
        const auto text = rehydrated(c.dict, c.tokens);
        ASSERT_FALSE(text.ok()) << c.name;
        EXPECT_EQ(text.error().kind, RehydrationError::Kind::OutputTooLarge) << c.name;
        EXPECT_TRUE(text.error().display().starts_with("E_REHYDRATION_OUTPUT_TOO_LARGE:")) << c.name;
    }
}

// A dictionary, the tokens restored under it, and what comes of them.
struct DictionaryCase {
    std::string name;
    Dictionary dict;
    std::vector<Token> tokens;
    std::string expected;
};

// A value that names its own placeholder, at once or through other values,
// would come back in every pass of every restore step: the restore is
// refused before it starts, wherever the placeholder stands, even nowhere.
TEST(RehydrationPipeline, RefusesValuesThatNameThemselves) {
    const auto dictionary = [](std::vector<std::pair<std::string, std::string>> entries) {
        Dictionary dict;
        for (auto& [placeholder, value] : entries) {
            StringMap& map = placeholder.starts_with("$M") ? dict.macros : dict.paths;
            map.insert_or_assign(placeholder, value);
        }
        return dict;
    };
    using Case = DictionaryCase;
    const std::string names_p1 =
        "E_REHYDRATION_DICT_RESOLUTION_FAILED:the value of $P1 names $P1 again, so its expansion has no end";
    const Case cases[] = {
        {"itself", dictionary({{"$P1", "$P1/$P"}}), {Token::dict_ref("$P1")}, names_p1},
        {"itself before a dollar", dictionary({{"$P1", "$P1$"}}), {Token::text("a $P1 b")}, names_p1},
        {"through a macro", dictionary({{"$P1", "x$M1"}, {"$M1", "$P1"}}), {Token::diff("$P1", "")}, names_p1},
        {"named nowhere",
         dictionary({{"$M1", "($M1)"}}),
         {Token::text("x")},
         "E_REHYDRATION_DICT_RESOLUTION_FAILED:the value of $M1 names $M1 again, so its expansion has no end"},
        // The restore steps read "$P1" inside "$P1x" whatever follows it, and
        // put its value there once more on every step.
        {"itself run on by a letter", dictionary({{"$P1", "$P1x"}}), {Token::text("a $P1 b")}, names_p1},
        {"itself run on, thrice", dictionary({{"$P1", "$P1x$P1x$P1x"}}), {Token::dict_ref("$P1")}, names_p1},
        {"itself run on by '_'", dictionary({{"$P1", "a$P1_"}}), {Token::text("$P1")}, names_p1},
        {"itself run on by a letter past ASCII", dictionary({{"$P1", "$P1\u00e9"}}), {Token::text("$P1")}, names_p1},
        {"through a macro run on", dictionary({{"$P1", "$M1x"}, {"$M1", "/$P1"}}), {Token::text("$P1")}, names_p1},
    };
    for (const auto& c : cases) {
        const auto text = rehydrated(c.dict, c.tokens);
        ASSERT_FALSE(text.ok()) << c.name;
        EXPECT_EQ(text.error().display(), c.expected) << c.name;
    }
}

// A name is quoted in part: a key of megabytes gives no message of megabytes.
TEST(RehydrationPipeline, TheRefusalOfAValueThatNamesItselfQuotesAtMostAShortExcerptOfTheName) {
    Dictionary dict;
    const std::string name = "$P" + std::string(100'000, '1');
    dict.paths.insert_or_assign(name, name + "/");
    const auto text = rehydrated(dict, {Token::text("x")});
    ASSERT_FALSE(text.ok());
    const std::string excerpt = name.substr(0, 200) + "...";
    EXPECT_EQ(text.error().display(), "E_REHYDRATION_DICT_RESOLUTION_FAILED:the value of " + excerpt + " names " +
                                          excerpt + " again, so its expansion has no end");
}

// A value that names another placeholder run on by identifier characters
// ("$P2x") is read as that placeholder by the restore steps, one step at a
// time, and as a placeholder of its own, which has no value, by the
// expansion: a chain of such values would come back expanded part of the
// way. It is refused.
TEST(RehydrationPipeline, RefusesValuesThatNameAPlaceholderRunOn) {
    Dictionary chain;
    for (int i = 1; i < 12; ++i)
        chain.paths.insert_or_assign("$P" + std::to_string(i), "$P" + std::to_string(i + 1) + "x");
    chain.paths.insert_or_assign("$P12", "end");
    Dictionary one;
    one.paths.insert_or_assign("$P1", "/src/$M1_2/a.c");
    one.macros.insert_or_assign("$M1", "lib");
    struct Case {
        std::string name;
        const Dictionary& dict;
        std::string display;
    };
    const Case cases[] = {
        {"a chain deeper than the restore steps", chain,
         "E_REHYDRATION_DICT_RESOLUTION_FAILED:the value of $P1 holds $P2x, which the restore steps read as $P2 and "
         "the expansion does not, so it would come back expanded only part of the way"},
        {"one run on by '_'", one,
         "E_REHYDRATION_DICT_RESOLUTION_FAILED:the value of $P1 holds $M1_2, which the restore steps read as $M1 and "
         "the expansion does not, so it would come back expanded only part of the way"},
    };
    for (const auto& c : cases) {
        const auto text = rehydrated(c.dict, {Token::text("a $P1 b")});
        ASSERT_FALSE(text.ok()) << c.name;
        EXPECT_EQ(text.error().display(), c.display) << c.name;
    }
}

// Values that name other values, however long the chain or many the
// names, come to an end: they are restored.
TEST(RehydrationPipeline, RestoresValuesThatNameOthers) {
    Dictionary chain;
    for (int i = 1; i < 100'000; ++i)
        chain.macros.insert_or_assign("$M" + std::to_string(i), "$M" + std::to_string(i + 1));
    chain.macros.insert_or_assign("$M100000", "end");
    chain.paths.insert_or_assign("$P1", "$M99999$M99999$P");
    const auto text = rehydrated(chain, {Token::dict_ref("$M99995"), Token::text(" "), Token::dict_ref("$P1")});
    ASSERT_TRUE(text.ok()) << text.error().display();
    EXPECT_EQ(text.value(), "end endend$P");
}

// A chain of values deeper than ten passes of the expansion is followed to
// its end, wherever a placeholder of it stands; one too deep to follow, or
// one whose placeholders join into new ones pass after pass, is refused:
// nothing comes back expanded part of the way.
TEST(RehydrationPipeline, ChainsDeeperThanTenPassesAreExpandedWholeOrRefused) {
    const auto chain = [](int depth) {
        Dictionary dict;
        for (int i = 1; i < depth; ++i)
            dict.macros.insert_or_assign("$M" + std::to_string(i), "$M" + std::to_string(i + 1));
        dict.macros.insert_or_assign("$M" + std::to_string(depth), "end");
        return dict;
    };
    // "$P1" names the chain's first value behind a letter, where the two
    // could join: the value is expanded pass by pass.
    const auto behind_letter = [](Dictionary dict) {
        dict.paths.insert_or_assign("$P1", "x$M1");
        return dict;
    };
    using Case = DictionaryCase;
    // The built-in restore steps expand the placeholders of texts.
    const auto rehydrated = [](const Dictionary& dict, std::vector<Token> tokens) {
        const RehydrationPipeline pipeline(dict, builtin_call_plugins());
        CompressionOutput output;
        output.tokens = std::move(tokens);
        return pipeline.rehydrate(output);
    };
    const Case whole[] = {
        {"twelve deep in a text", chain(12), {Token::text("a $M1 b")}, "a end b\n"},
        {"two hundred deep in a text", chain(200), {Token::text("a $M1 b")}, "a end b\n"},
        {"two hundred deep in a reference", chain(200), {Token::dict_ref("$M1")}, "end\n"},
        {"a hundred and ninety deep in a reference", chain(190), {Token::dict_ref("$M1")}, "end\n"},
        {"twelve deep after a letter", chain(12), {Token::text("x$M1")}, "xend\n"},
        {"twelve deep after a letter in a value", behind_letter(chain(12)), {Token::dict_ref("$P1")}, "xend\n"},
        {"a hundred and ninety deep after a letter in a value",
         behind_letter(chain(190)),
         {Token::dict_ref("$P1")},
         "xend\n"},
    };
    for (const auto& c : whole) {
        const auto text = rehydrated(c.dict, c.tokens);
        ASSERT_TRUE(text.ok()) << c.name << ": " << text.error().display();
        EXPECT_EQ(text.value(), c.expected) << c.name;
    }
    // "$M" gives "$$MA", whose "$MA" gives "M", which joins the '$' before
    // it into "$M" again: no value names itself, and the text never ends.
    Dictionary joining;
    joining.macros.insert_or_assign("$M", "$$MA");
    joining.macros.insert_or_assign("$MA", "M");
    joining.paths.insert_or_assign("$P1", "x$M");
    const Case refused[] = {
        {"a hundred thousand deep",
         chain(100'000),
         {Token::text("a $M1 b")},
         "E_REHYDRATION_DICT_RESOLUTION_FAILED:a chain of values through $M201 runs more than 200 values deep, "
         "deeper than the expansion follows"},
        {"joining on every pass",
         joining,
         {Token::dict_ref("$P1")},
         "E_REHYDRATION_DICT_RESOLUTION_FAILED:the expansion of $P1 still changes after 200 passes, its "
         "placeholders joining into new ones"},
    };
    for (const auto& c : refused) {
        const auto text = rehydrated(c.dict, c.tokens);
        ASSERT_FALSE(text.ok()) << c.name << ": " << text.value();
        EXPECT_EQ(text.error().display(), c.expected) << c.name;
    }
}

// A restore step that would pass the restore bound and says so.
class OverflowingPlugin : public TaggingPlugin {
public:
    OverflowingPlugin() : TaggingPlugin("overflowing", "") {}
    std::optional<std::string> decompress(std::string_view, const Dictionary&) const override {
        throw RestoreBoundExceeded();
    }
};

TEST(RehydrationPipeline, APluginRestoreReportingTheBoundFailsTheWholeRestore) {
    PluginList plugins;
    plugins.push_back(std::make_unique<TaggingPlugin>("first", "|a"));
    plugins.push_back(std::make_unique<OverflowingPlugin>());
    const RehydrationPipeline pipeline(sample_dictionary(), std::move(plugins));
    CompressionOutput output;
    output.tokens = {Token::text("x")};
    const auto text = pipeline.rehydrate(output);
    ASSERT_FALSE(text.ok());
    EXPECT_EQ(text.error().kind, RehydrationError::Kind::OutputTooLarge);
    EXPECT_NE(text.error().display().find("overflowing"), std::string::npos) << text.error().display();
}

// A step asked both for its own markers and for the placeholders it expands,
// which refuses to go on.
class OverflowingMarkedPlugin : public OverflowingPlugin {
public:
    RestoreDescription restore_description() const override {
        return {RestoreKind::own_markers, {"|q"}, {"$Q"}, false};
    }
};

// A refusal names a plugin only where the text holds that plugin's own
// markers: a step asked for the placeholders alone restores the
// dictionary's values, not the plugin's output, which the result may not
// hold at all.
TEST(RehydrationPipeline, ARefusedStepIsNamedByItsPluginOnlyWhereTheTextHoldsItsMarkers) {
    const std::string bound = std::to_string(kMaxRestoredBytes);
    struct Case {
        std::string text;
        std::string display;
    };
    const Case cases[] = {
        {"a $Q1 b",
         "E_REHYDRATION_OUTPUT_TOO_LARGE:the placeholder expansion would restore more than " + bound + " bytes"},
        {"a |q $Q1 b",
         "E_REHYDRATION_OUTPUT_TOO_LARGE:the restore step of overflowing would restore more than " + bound + " bytes"},
    };
    for (const auto& c : cases) {
        PluginList plugins;
        plugins.push_back(std::make_unique<OverflowingMarkedPlugin>());
        const RehydrationPipeline pipeline(sample_dictionary(), std::move(plugins));
        CompressionOutput output;
        output.tokens = {Token::text(c.text)};
        const auto text = pipeline.rehydrate(output);
        ASSERT_FALSE(text.ok()) << c.text;
        EXPECT_EQ(text.error().display(), c.display) << c.text;
    }
}

// Restore work is bounded as well as restore output: values named many times
// are expanded once, and work past the budget fails like output past the
// bound, never with a half-expanded text.
TEST(RehydrationPipeline, BoundsTheWorkOfHostileDictionaries) {
    const auto wide = [](std::string m2, int copies) {
        Dictionary dict;
        std::string many;
        for (int i = 0; i < copies; ++i) many += "$M2";
        dict.macros.insert_or_assign("$M1", many);
        dict.macros.insert_or_assign("$M2", std::move(m2));
        return dict;
    };
    struct Case {
        std::string name;
        Dictionary dict;
        std::vector<Token> tokens;
        std::optional<std::string> restored;  // none: fails as too large
    };
    const std::vector<Token> many_refs(100'000, Token::dict_ref("$M1"));
    const std::vector<Token> many_diffs(8, Token::diff("$M1", "0:a->b"));
    const Case cases[] = {
        {"references to an empty expansion", wide("", 1'000'000), many_refs, ""},
        {"diffs of a base of blanks", wide(std::string(100'000, ' '), 100), many_diffs, ""},
        {"two texts past the bound together",
         wide(std::string(600'000, 'y'), 1000),
         {Token::text("a $M1 b\nc $M1 d\n"), Token::text("$FL")},
         std::nullopt},
        {"a value named twice", wide("w", 3), {Token::dict_ref("$M1"), Token::diff("$M1", "")}, "wwwwww"},
    };
    for (const auto& c : cases) {
        const auto text = rehydrated(c.dict, c.tokens);
        if (c.restored) {
            ASSERT_TRUE(text.ok()) << c.name << ": " << text.error().display();
            EXPECT_EQ(text.value(), *c.restored) << c.name;
        } else {
            ASSERT_FALSE(text.ok()) << c.name;
            EXPECT_EQ(text.error().kind, RehydrationError::Kind::OutputTooLarge) << c.name;
        }
    }
}

TEST(RehydrationError, DisplaysItsCode) {
    using Kind = RehydrationError::Kind;
    EXPECT_EQ((RehydrationError{Kind::UnknownToken, "t"}).display(), "E_REHYDRATION_UNKNOWN_TOKEN:t");
    EXPECT_EQ((RehydrationError{Kind::DictResolutionFailed, "d"}).display(), "E_REHYDRATION_DICT_RESOLUTION_FAILED:d");
    EXPECT_EQ((RehydrationError{Kind::PluginNotFound, "p"}).display(), "E_REHYDRATION_PLUGIN_NOT_FOUND:p");
    EXPECT_EQ((RehydrationError{Kind::PluginDecompressFailed, "f"}).display(),
              "E_REHYDRATION_PLUGIN_DECOMPRESS_FAILED:f");
    EXPECT_EQ((RehydrationError{Kind::AstReconstructionFailed, ""}).display(),
              "E_REHYDRATION_AST_RECONSTRUCTION_FAILED");
}

// Both refusals keep one code; the detail tells the size of the text from
// the work of restoring it.
TEST(RehydrationError, ARefusedRestoreNamesTheLimitItMet) {
    RestoreBudget spent;
    EXPECT_TRUE(spent.charge(kMaxRestoreWorkBytes - 1));
    EXPECT_FALSE(spent.charge(2));
    struct Case {
        const RestoreBudget& budget;
        std::string display;
    };
    const RestoreBudget fresh;
    const Case cases[] = {
        {fresh, "E_REHYDRATION_OUTPUT_TOO_LARGE:a repeat would restore more than 1073741824 bytes"},
        {spent, "E_REHYDRATION_OUTPUT_TOO_LARGE:a repeat would take more than 4294967296 bytes of restore work"},
    };
    for (const auto& c : cases) EXPECT_EQ(RehydrationError::refused_restore("a repeat", c.budget).display(), c.display);
}

// Tokens whose text calls for several restore steps (a traceback line, an
// xcode line, carriage returns before line feeds), the pipeline markers and
// a near-duplicate line, restored asking `stop`.
Result<std::string, RehydrationError> restored_asking(StopCheck* stop) {
    RehydrationPipeline pipeline(sample_dictionary(), builtin_call_plugins());
    if (stop) pipeline.stop_when(*stop);
    CompressionOutput output;
    output.tokens = {Token::text("$PY|TB|x\r\n"), Token::text("$XC|B|3|x|y\n"), Token::text("$PL echo\r\n"),
                     Token::text("// [FUZZY_DUP] base=$M4, patch=1:a->b\n")};
    return pipeline.rehydrate(output);
}

// Asked after the token walk, before each restore step that runs and before
// the final stages: a stop at any of them ends the call; a check that never
// stops leaves the text as it is.
TEST(RehydrationPipeline, AStopAskedAtAnyPointEndsTheCall) {
    const auto unasked = restored_asking(nullptr);
    ASSERT_TRUE(unasked.ok());
    testing::CountingStop never(0);
    const auto asked = restored_asking(&never);
    ASSERT_TRUE(asked.ok());
    EXPECT_EQ(asked.value(), unasked.value());
    // After the walk, before the traceback, xcode and line-ending steps, and
    // before the markers and the near duplicates.
    EXPECT_GE(never.questions(), 5);
    for (const int stop_from : {1, never.questions() / 2, never.questions()}) {
        testing::CountingStop stop(stop_from);
        EXPECT_THROW(static_cast<void>(restored_asking(&stop)), CallStopped) << "stopped from question " << stop_from;
    }
}

// A result of a few hundred bytes may hold a few lines repeated millions of
// times, or one line of millions of copies. Each stretch of lines is
// restored once and written as often as it stands, so the walk's text,
// which a later step shortens (carriage returns dropped, near duplicates
// rebuilt, a line cut to its first fields) or which a chain of steps would
// hold beside each result, is never built whole: under the cap, building
// it meets bad_alloc. The text is that of the whole restored at once.
TEST(RehydrationPipeline, RepeatedLinesAreRestoredOnceAndWrittenAsOftenAsTheyStand) {
    const std::string near_duplicate = "// [FUZZY_DUP] base=$M4, patch=1:a->b\n";
    const std::string block = "$S|3 a\n$PY|FL|a.py|3|f\nplain\r\n";
    const std::string restored_block = "    a\n  File \"f\", line a.py, in 3\nplain\n";
    struct Case {
        std::string name;
        std::vector<Token> tokens;
        std::optional<std::vector<std::string>> restores;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"carriage returns a step drops",
         {Token::text("$PY|TB|x\n"), Token::repeat(Token::text("\r\r\n"), 24'000'000)},
         std::nullopt,
         "Traceback (most recent call last):\n" + std::string(24'000'000, '\n')},
        {"near duplicates rebuilt shorter",
         {Token::repeat(Token::text(near_duplicate), 2'000'000)},
         std::nullopt,
         times("one b three\n", 2'000'000)},
        {"a block of three steps' lines between other lines",
         {Token::text("head\r\n"), Token::repeat(Token::text(block), 1'200'000), Token::text("tail")},
         std::nullopt,
         "head\n" + times(restored_block, 1'200'000) + "tail\n"},
        {"nested repeats after a tagged line, then a line without its line feed",
         {Token::text("$PY|TB|x\n"), Token::repeat(Token::repeat(Token::text("\r\r\r\n"), 1000), 18'000),
          Token::text("end\r")},
         std::nullopt,
         "Traceback (most recent call last):\n" + std::string(18'000'000, '\n') + "end\n"},
        {"a reference repeated, to a value of line endings",
         {Token::text("$PY|TB|x\n"), Token::repeat(Token::dict_ref("$M7"), 24'000'000)},
         std::nullopt,
         "Traceback (most recent call last):\n" + std::string(24'000'000, '\n')},
        // A value too large to be a small part, standing a thousand times.
        {"a large value repeated",
         {Token::text("$PY|TB|x\n"), Token::repeat(Token::dict_ref("$M8"), 1100)},
         std::nullopt,
         "Traceback (most recent call last):\n" + std::string(24'200'000, '\n')},
        {"a reference to values of values of line endings",
         {Token::text("$PY|TB|x\n"), Token::dict_ref("$M20"), Token::text("end\n")},
         std::nullopt,
         "Traceback (most recent call last):\n" + std::string(24'000'000, '\n') + "end\n"},
        // Two steps that end lines are left out, and each drops the carriage
        // return before the line feed.
        {"steps left out end the lines themselves",
         {Token::repeat(Token::text("$S|3 x" + std::string(10, '\r') + "\n"), 4'000'000)},
         std::vector<std::string>{"python_traceback"},
         times("$S|3 x" + std::string(8, '\r') + "\n", 4'000'000)},
        // Each run of a line is asked about one copy more apart.
        {"two runs of copies on one line",
         {Token::repeat(Token::text("$JST|x"), 6'000'000), Token::repeat(Token::text("$JEX|y"), 6'000'000),
          Token::text("\n")},
         std::nullopt,
         "\tat x$JST.x$JSTx$JST\n"},
        // One line of copies a step shrinks to its first fields: a few copies
        // are asked about, and the line is never built.
        {"one line of frame copies",
         {Token::repeat(Token::text("$PY|FL|a.py|3|f"), 5'000'000)},
         std::nullopt,
         "  File \"f$PY\", line a.py, in 3\n"},
        {"a diff repeated, its base's lines joined into one line",
         {Token::repeat(Token::diff(times("$PY|FL|a.py|3|f\n", 30), times("$JEX|x\n", 30)), 200'000)},
         std::nullopt,
         "  File \"f $PY\", line a.py, in 3\n"},
        {"a tagged line of millions of fields between a head and a tail",
         {Token::text("top\n$PY|EX|E|m"), Token::repeat(Token::text("|x"), 40'000'000), Token::text("|y\r\nend")},
         std::nullopt,
         "top\nE: m\nend\n"},
        {"near duplicate markers on one line after other text",
         {Token::text("a "), Token::repeat(Token::text("// [FUZZY_DUP] base=$M4, patch=1:a->b"), 2'000'000)},
         std::nullopt,
         "one b three\n"},
        // Each name restored shorter: the line is written as copies of what
        // one name restores to.
        {"one line of names each restored shorter",
         {Token::repeat(Token::text("$M9"), 25'000'000), Token::text("\nend\n")},
         std::nullopt,
         std::string(25'000'000, 'a') + "\nend\n"},
        // "\n" and a marker repeated: the line feed of each copy but the
        // first ends the line before it, so the copies are whole lines.
        {"near duplicates each after a line feed",
         {Token::repeat(Token::text("\n// [FUZZY_DUP] base=$M4, patch=1:a->b"), 2'000'000)},
         std::nullopt,
         "\n" + times("one b three\n", 2'000'000)},
    };
    Dictionary dict = sample_dictionary();
    dict.macros.insert_or_assign("$M7", "\r\r\n");
    dict.macros.insert_or_assign("$M8", times("\r\r\n", 22'000));
    dict.macros.insert_or_assign("$M20", times("$M21", 1000));
    dict.macros.insert_or_assign("$M21", times("$M22", 1000));
    dict.macros.insert_or_assign("$M22", times("\r\r\n", 24));
    dict.macros.insert_or_assign("$M9", "a");
    for (const Case& c : cases) {
        const auto text = rehydrated_within_64_mib(dict, c.tokens, c.restores);
        ASSERT_TRUE(text.ok()) << c.name << ": " << text.error().display();
        EXPECT_EQ(text.value().size(), c.expected.size()) << c.name;
        EXPECT_TRUE(text.value() == c.expected) << c.name;
    }
}

// A step that writes its result in place of the text reads a block the
// line repeats from the block's own first copy: the copy before it may be
// written over already. Blocks from a "$" of a long line after text a step
// shortened (each space token's blanks one byte shorter than it).
TEST(RehydrationPipeline, ABlockOfALongLineIsReadAheadOfTheTextWrittenInItsPlace) {
    const std::string block = "|$S|3 $PY|TB|x";
    const std::string text = times("$JSON|{\"a\":1}", 200'000) + times("one a three", 100'000);
    CompressionOutput output;
    output.tokens = {Token::text(text + times(block, 100'000))};
    output.metadata.restores = std::vector<std::string>{"smart_code"};
    const RehydrationPipeline pipeline(Dictionary{}, builtin_call_plugins());
    const auto restored = pipeline.rehydrate(output);
    ASSERT_TRUE(restored.ok());
    EXPECT_TRUE(restored.value() == text + times("|    $PY|TB|x", 100'000) + "\n");
}

// A step that restores each line after the first line opening with its
// marker ("$Q"), upper-casing it.
class UpperAfterMarkerPlugin : public TaggingPlugin {
public:
    UpperAfterMarkerPlugin() : TaggingPlugin("upper", "") {}
    RestoreDescription restore_description() const override {
        return RestoreDescription::line_by_line(RestoreDescription::own_markers_of({"$Q"}),
                                                LinesRead::the_line_after_the_first_marker);
    }
    std::optional<std::string> decompress(std::string_view text, const Dictionary&) const override {
        const std::size_t marker = text.starts_with("$Q") ? 0 : text.find("\n$Q");
        if (marker == std::string_view::npos) return std::nullopt;
        std::string out(text);
        for (std::size_t i = marker; i < out.size(); ++i) {
            if (out[i] >= 'a' && out[i] <= 'z') out[i] = static_cast<char>(out[i] - 'a' + 'A');
        }
        return out;
    }
};

// Where the lines a step restores depend on a marker before them, a part is
// restored after the parts before it, and the first copy of lines that hold
// that marker is restored apart from the copies after it.
TEST(RehydrationPipeline, RepeatedLinesAfterAFirstMarkerAreRestoredAsTheWholeText) {
    constexpr std::size_t kCopies = 3'000'000;
    struct Case {
        std::string name;
        std::vector<Token> tokens;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"the marker in the repeated lines",
         {Token::text("top\n"), Token::repeat(Token::text("ab\n$Q\ncd\n"), kCopies)},
         "top\nab\n$Q\nCD\n" + times("AB\n$Q\nCD\n", kCopies - 1)},
        {"the marker between repeats",
         {Token::repeat(Token::text("ab\n"), kCopies), Token::text("$Q\n"),
          Token::repeat(Token::text("cd\n"), kCopies)},
         times("ab\n", kCopies) + "$Q\n" + times("CD\n", kCopies)},
    };
    for (const Case& c : cases) {
        PluginList plugins;
        plugins.push_back(std::make_unique<UpperAfterMarkerPlugin>());
        const RehydrationPipeline pipeline(sample_dictionary(), std::move(plugins));
        CompressionOutput output;
        output.tokens = c.tokens;
        const auto text = pipeline.rehydrate(output);
        ASSERT_TRUE(text.ok()) << c.name;
        EXPECT_TRUE(text.value() == c.expected) << c.name << ": " << text.value().substr(0, 40);
    }
}

// Where a step would make such a text pass the bound, the text is refused
// as the restore of the whole text would refuse it, naming the same step,
// before the walk's text is built (under the cap, building it meets
// bad_alloc).
TEST(RehydrationPipeline, RepeatedLinesAStepWouldMakeTooLargeAreRefusedBeforeTheyAreBuilt) {
    const std::string past_the_bound = " would restore more than " + std::to_string(kMaxRestoredBytes) + " bytes";
    struct Case {
        std::vector<Token> tokens;
        std::string where;
    };
    const std::vector<Case> cases = {
        {{Token::repeat(Token::text("$PY|FL|a.py|3|f\n"), 62'500'000)}, "the restore step of python_traceback"},
        {{Token::repeat(Token::text("$S|9 a\n"), 130'000'000)}, "the restore step of smart_code"},
        {{Token::repeat(Token::text("$M4 x\n"), 150'000'000)}, "the placeholder expansion"},
        // The same frame lines through values of values.
        {{Token::dict_ref("$M30")}, "the restore step of python_traceback"},
    };
    Dictionary dict = sample_dictionary();
    dict.macros.insert_or_assign("$M30", times("$M31", 1000));
    dict.macros.insert_or_assign("$M31", times("$M32", 500));
    dict.macros.insert_or_assign("$M32", times("$PY|FL|a.py|3|f\n", 125));
    for (const Case& c : cases) {
        const auto text = rehydrated_within_64_mib(dict, c.tokens);
        ASSERT_FALSE(text.ok()) << c.where;
        EXPECT_EQ(text.error().display(), "E_REHYDRATION_OUTPUT_TOO_LARGE:" + c.where + past_the_bound);
    }
}

// The token walk and each restore step ask the check as they write, not
// only between one another: a step writing a gigabyte is stopped within it.
// A check that never stops is asked at least once for every few mebibytes
// each shape writes.
TEST(RehydrationPipeline, AStopIsAskedAsTheWalkAndEachStepWrite) {
    constexpr std::uint64_t kLines = std::uint64_t{1} << 22;
    struct Case {
        std::string name;
        std::vector<Token> tokens;
    };
    const std::vector<Case> cases = {
        {"the walk's repeat", {Token::repeat(Token::text("abcdefg\n"), kLines)}},
        {"lines after a traceback line", {Token::text("$PY|TB|x\n"), Token::repeat(Token::text("abcdef\r\n"), kLines)}},
        {"traceback lines", {Token::repeat(Token::text("$PY|TB|x\r\n"), kLines)}},
        {"xcode lines", {Token::repeat(Token::text("$XC|B|3|x|y\n"), kLines)}},
        {"runs of blanks", {Token::repeat(Token::text("$S|3 x\n"), kLines)}},
        {"line endings alone", {Token::repeat(Token::text("abcdef\r\n"), kLines)}},
        {"near duplicates", {Token::repeat(Token::text("// [FUZZY_DUP] base=$M4, patch=1:a->b\n"), kLines / 2)}},
    };
    for (const Case& c : cases) {
        testing::CountingStop never(0);
        RehydrationPipeline asking(sample_dictionary(), builtin_call_plugins());
        asking.stop_when(never);
        CompressionOutput output;
        output.tokens = c.tokens;
        const auto text = asking.rehydrate(output);
        ASSERT_TRUE(text.ok()) << c.name;
        const std::size_t mebibytes = (text.value().size() >> 20) + 1;
        EXPECT_GE(static_cast<std::size_t>(never.questions()), mebibytes) << c.name;
    }
}

TEST(FuzzyPatch, ReplacesWordsByIndex) {
    struct Case {
        std::string base;
        std::string patch;
        std::string expected;
    };
    const Case cases[] = {
        {"a\t\tb  c", "", "a\t\tb  c"},
        {"a\t\tb  c", "9:x->y", "a b c"},
        {"a b", "0:x->y", "y b"},
        {"a b", "+1:b->B", "a B"},
        {"a b", "0:a->b,1:b->c", "b c"},
        {"a b", "0:->", " b"},
        {"a b", "x:a->b,-1:a->b, 1:a->b,:a->b,+:a->b", "a b"},
        {"a b", "18446744073709551616:a->b", "a b"},
        {"a b", "1a->b,1:ab,1:a->b->c", "a b"},
        {"a b", "0:a-->c", "c b"},
        {"a\xE2\x80\x83"
         "b",
         "1:b->c", "a c"},                           // em space separates words
        {"a b c", "2:c->x,0:a->y,2:c->z", "y b z"},  // the last item for an index wins
    };
    for (const auto& c : cases) EXPECT_EQ(apply_fuzzy_patch(c.base, c.patch), c.expected) << c.base << " / " << c.patch;
}

// A base read in pieces is patched as the whole base is, wherever the pieces
// are cut: within a word, within white space of several bytes, and with
// words longer than what is held before it is read.
TEST(FuzzyPatch, ABaseReadInPiecesIsPatchedAsTheWholeBase) {
    const std::string em_space = "\xE2\x80\x83";
    const std::string long_word(200'000, 'l');
    const std::string bases[] = {
        "a b  c",
        "one" + em_space + "two" + em_space + em_space + "three\xC3",
        " \t" + long_word + em_space + "x " + long_word,
    };
    const std::string patches[] = {"", "1:b->c", "0:a->z,2:c->"};
    for (const std::string& base : bases) {
        // Cuts every byte for short bases, then pieces of a few sizes.
        for (const std::size_t piece_size : {std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{70'000}}) {
            const BasePieces pieces = [&](const std::function<void(std::string_view)>& visit) {
                for (std::size_t at = 0; at < base.size(); at += piece_size) {
                    visit(std::string_view(base).substr(at, piece_size));
                }
            };
            for (const std::string& patch : patches) {
                const std::string whole = apply_fuzzy_patch(base, patch);
                std::string read;
                append_fuzzy_patch(read, pieces, patch);
                EXPECT_TRUE(read == whole) << base.size() << " bytes, pieces of " << piece_size << ", " << patch;
                EXPECT_EQ(fuzzy_patch_size(pieces, patch), whole.size()) << piece_size << ", " << patch;
            }
        }
    }
}

}  // namespace
}  // namespace zantibrel
