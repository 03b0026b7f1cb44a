/*
 * Tests the JSON plugin from detection through compacting to restoring. A text that is one
 * document becomes a block opened by $JSON|, with long keys and values replaced by placeholders,
 * and restoring needs the dictionary of the harness in which the block was made. Tests that
 * restore therefore keep their harness, while the rest go through short helpers. The finder of
 * line beginnings and the store of key places are also tested alone, against simple models.
 */
#include "base/utils/unicode_space.hpp"
#include "plugins/json_plugin/json_plugin.hpp"
#include "plugins/json_plugin/key_begins.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "plugin_harness.hpp"

namespace zantibrel {
namespace {

using testing::only_text;
using testing::PluginHarness;

Detection detect(std::string_view text) { return testing::detect_in(JsonPlugin{}, text); }

// Each call has its own harness, so placeholder numbers start afresh and expected blocks can name
// $M1. The dictionary goes away with the harness, so a result from here cannot be restored.
std::string compress(std::string_view text) {
    PluginHarness harness;
    return only_text(harness.run(JsonPlugin{}, text));
}

// Three documents in a row are not one document: the text is detected with 0.8 and not 1.0, and
// compress gives it back unchanged.
const std::string kThreeObjectLines = "{\"a\":1}\n{\"a\":2}\n{\"a\":3}\n";

TEST(JsonPlugin, DetectGivesFullConfidenceOnlyToOneDocument) {
    // In the cases short of a whole document, the flag is true where an opener begins its line and
    // a quoted key and a colon follow, with blanks or line feeds allowed between. "[INFO] Build
    // failed" begins its line but has no such key, and "got {" has text before the opener.
    const std::pair<std::string, Detection> cases[] = {
        {"  [1, 2]\n", {true, 1.0f}},
        {"{\"a\": {\"b\": null}}", {true, 1.0f}},
        {"[INFO] Build failed [Help 1]", {false, 0.8f}},
        {"[\"a\", 1}", {false, 0.8f}},
        {"got\n  {\"a\": 1}\nback", {true, 0.8f}},
        {"ERROR got\n{\"a\": 1}\nback", {true, 0.8f}},
        {"Panic:\n{\"a\": 1}", {true, 0.8f}},
        {"got {\"a\": 1} back", {false, 0.8f}},
        {">       total([{\"price\": 1}])", {false, 0.8f}},
        {"    assert load() == {\"price\": 1}", {false, 0.8f}},
        {kThreeObjectLines, {true, 0.8f}},
        {"plain words only", {false, 0.8f}},
        {"x\n[ \t\n\"k\"\n: 1", {true, 0.8f}},
        {"x\n\u3000[\u3000\"k\":", {true, 0.8f}},
        {"x [\u3000\"k\":", {false, 0.8f}},
        {"x { 'k': 1 } [\"\":", {false, 0.8f}},
        {"x {\"k\" = 1", {false, 0.8f}},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(detect(text), expected) << text;
}

// Asked of every opener in order, the one reading of the text answers as
// reading each line back from the opener does.
TEST(JsonPlugin, LineBeginningsAnswerAsReadingTheLineBack) {
    const auto begins_its_line = [](std::string_view text, std::size_t at) {
        // At offset 0 the search is skipped, because at - 1 would wrap to the largest value and
        // rfind would search the whole text.
        const std::size_t line_feed = at == 0 ? std::string_view::npos : text.rfind('\n', at - 1);
        const std::size_t line_begin = line_feed == std::string_view::npos ? 0 : line_feed + 1;
        // Wide blanks such as U+3000 count as blank too, so an opener after one can still begin
        // its line.
        return trim_unicode_space(text.substr(line_begin, at - line_begin)).empty();
    };
    const std::string texts[] = {
        "{\"a\":1}\n  {\"b\"\n x {\"c\"",
        "\u3000{ \u3000[\n\t[{\n\n{",
        "x " + std::string(1000, '{'),
        "{[{[\n{[{[\r\n  {",
    };
    for (const std::string& text : texts) {
        // One object answers for the whole text, with the openers asked from left to right, so
        // whatever it keeps between questions is tested too.
        LineBeginnings line_beginnings(text);
        for (std::size_t at = 0; at < text.size(); ++at) {
            if (text[at] != '{' && text[at] != '[') continue;
            EXPECT_EQ(line_beginnings.begins_its_line(at), begins_its_line(text, at)) << text << " at " << at;
        }
    }
}

TEST(JsonPlugin, CompressWritesOneCompactBlockInDocumentOrderOrKeepsTheSlice) {
    std::string numbers = "[";
    std::string compact_numbers = "[";
    for (int i = 0; i < 1000; ++i) {
        numbers += i == 0 ? "7" : ",  7";
        compact_numbers += i == 0 ? "7" : ",7";
    }
    numbers += "]";
    compact_numbers += "]";
    // A result with the marker was compacted, any other is the input byte for byte. {"a":2} is a
    // document but has no blanks to drop, so a marker would make it longer. Numbers keep their
    // spelling: 1.50e3 and -0 are not rewritten, and thirty digits are not rounded.
    const std::pair<std::string, std::string> cases[] = {
        {"{\n  \"b\": 1,\n  \"a\": 2\n}\n", "$JSON|{\"b\":1,\"a\":2}\n"},
        {"{\"a\":2}", "{\"a\":2}"},
        {kThreeObjectLines, kThreeObjectLines},
        {"got\n{\"b\":   1,   \"a\": 2}\nback", "got\n{\"b\":   1,   \"a\": 2}\nback"},
        {"got {\"b\":   1,   \"a\": 2} back", "got {\"b\":   1,   \"a\": 2} back"},
        {">       total([{\"price\":   1}])", ">       total([{\"price\":   1}])"},
        {"ERROR: bad {\"b\":   1,   \"a\": 2} here", "ERROR: bad {\"b\":   1,   \"a\": 2} here"},
        {"[  1.50e3  ,   -0,   123456789012345678901234567890  ]",
         "$JSON|[1.50e3,-0,123456789012345678901234567890]\n"},
        {"{  \"a\"  :  \"x\\ty\",  \"a\"  :  true  }", "$JSON|{\"a\":true}\n"},
        {"{  \"z\" : 1,  \"a\" : 2,  \"z\" : 3  }", "$JSON|{\"z\":3,\"a\":2}\n"},
        {numbers, "$JSON|" + compact_numbers + "\n"},
        {"not json at all { here", "not json at all { here"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(compress(text), expected) << text;
}

struct PlaceholderCase {
    std::string key;
    std::string value;
    // Whether $M must appear. Nine bytes stay and ten are replaced, but a key with an escape stays
    // even at eleven bytes as written.
    bool key_interned;
    // Whether $P must appear. A value of 100 bytes stays and one of 101 is replaced, unless it
    // starts with $ or holds an escape.
    bool value_tokenized;
};

TEST(JsonPlugin, LongKeysAndValuesBecomePlaceholdersThatComeBack) {
    const PlaceholderCase cases[] = {
        {"ninebytes", std::string(100, 'v'), false, false},
        {"tenbytes!!", std::string(101, 'v'), true, true},
        {"tenbytes!!", "$" + std::string(100, 'v'), true, false},
        {"ten\\\"bytes!", std::string(100, 'v') + "\\\"", false, false},
        {"tenbytes\\\\!", std::string(100, 'v') + "\\t", false, false},
    };
    for (const PlaceholderCase& c : cases) {
        PluginHarness harness;
        const JsonPlugin plugin;
        // The value stands both as a member and inside an array, so restoring is checked in both
        // places.
        const std::string document = "{ \"" + c.key + "\" : \"" + c.value + "\" ,  \"~\": [\"" + c.value + "\"] }";
        const std::string block = only_text(harness.run(plugin, document));
        ASSERT_TRUE(block.starts_with("$JSON|")) << document;
        // No key or value in the cases contains $M or $P itself, so finding one in the block
        // proves that a placeholder was made.
        EXPECT_EQ(block.find("$M") != std::string::npos, c.key_interned) << block;
        EXPECT_EQ(block.find("$P") != std::string::npos, c.value_tokenized) << block;
        const std::optional<std::string> restored = plugin.decompress(block, harness.manager->build_dictionary());
        ASSERT_TRUE(restored.has_value());
        // Restoring gives the compact form and a line feed, not the input: the blanks are gone for
        // good.
        EXPECT_EQ(*restored, "{\"" + c.key + "\":\"" + c.value + "\",\"~\":[\"" + c.value + "\"]}\n");
    }
}

// Compacting interns as it reads, so a text found to be no document only
// after its long keys and values were read leaves no placeholder behind.
TEST(JsonPlugin, ATextThatIsNoDocumentMakesNoPlaceholder) {
    const std::string value = "\"" + std::string(101, 'v') + "\"";
    // The first text fails at the comma before its closing bracket, after the key and both values
    // have been read. The second fails on depth, with 200 arrays inside the outer one, after its
    // first element was read.
    const std::string texts[] = {
        "{\"tenbytes!!\": " + value + ", \"k\": [" + value + ", ]}",
        "[{\"tenbytes!!\": " + value + "}, " + std::string(200, '[') + std::string(200, ']') + "]",
    };
    for (const std::string& text : texts) {
        PluginHarness harness;
        EXPECT_EQ(only_text(harness.run(JsonPlugin{}, text)), text);
        EXPECT_EQ(harness.manager->build_dictionary(), Dictionary{}) << text.substr(0, 40);
    }
}

TEST(JsonPlugin, SameLongKeyGetsOnePlaceholderEverywhere) {
    const std::string block = compress("{\"outer_key_1\": {\"repeatedkey\": 1}, \"repeatedkey\": [ 2 ]}");
    // Numbers follow first appearance: outer_key_1 takes $M1 and the inner repeatedkey $M2, which
    // the outer repeatedkey then shares.
    EXPECT_EQ(block, "$JSON|{\"$M1\":{\"$M2\":1},\"$M2\":[2]}\n");
}

// A block opens a line wherever other slices' text stands before it; a
// marker inside a line is no block.
TEST(JsonPlugin, RestoreTakesTheMarkerOfEveryBlock) {
    PluginHarness harness;
    const std::string path = harness.manager->intern_path("/srv/app/requests/failed");
    const Dictionary dict = harness.manager->build_dictionary();
    // $P7 is left as it stands. Text around the blocks is kept, and each block loses just its
    // marker. No result means that no line opens with the marker, as in "a $JSON|{}".
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"$JSON|{\"a\":\"$P7\"}\n", "{\"a\":\"$P7\"}\n"},
        {"{\"a\":2}\n$JSON|{}\n", "{\"a\":2}\n{}\n"},
        {"use 'hg resolve' to retry\n$JSON|{\"msg\":\"" + path + "\"}\nnext\n$JSON|[1]\n",
         "use 'hg resolve' to retry\n{\"msg\":\"/srv/app/requests/failed\"}\nnext\n[1]\n"},
        {"a $JSON|{}\n", std::nullopt},
        {"{\"a\":2}\n", std::nullopt},
    };
    for (const auto& [text, restored] : cases) EXPECT_EQ(JsonPlugin{}.decompress(text, dict), restored) << text;
}

// A repeated key keeps its first member's place and takes its last value,
// the others of its members gone, whether the key stays as written or
// becomes a placeholder, at any depth and among many keys.
TEST(JsonPlugin, ARepeatedKeyKeepsItsFirstPlaceAndTakesItsLastValue) {
    std::string many = "{";
    std::string many_compacted = "{";
    for (int i = 0; i < 3000; ++i) {
        many += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
        // The final -1 of k7 is expected in the eighth place already, because a repeat changes the
        // value and not the position.
        many_compacted += "\"k" + std::to_string(i) + "\":" + std::to_string(i == 7 ? -1 : i) + ",";
    }
    many += "\"k7\":-1,\"repeatedkey\":1,\"repeatedkey\":2}";
    many_compacted += "\"$M1\":2}";
    const std::pair<std::string, std::string> cases[] = {
        {"{\"a\": 1, \"b\": 2, \"a\": 3, \"a\": [4], \"c\": 5}", "{\"a\":[4],\"b\":2,\"c\":5}"},
        {R"({"a\\": 1, "a\"b": 2, "a\u005c": 3, "\"": 4, "\u0022": 5})", R"({"a\\":3,"a\"b":2,"\"":5})"},
        {"{\"repeatedkey\": 1, \"other\": {\"x\": 1, \"x\": 2}, \"repeatedkey\": {\"y\": 3}}",
         "{\"$M1\":{\"y\":3},\"other\":{\"x\":2}}"},
        {many, many_compacted},
        {"{\"a\": {\"x\": 1, \"x\": [1, 2]}, \"b\": [{\"c\": 1, \"c\": 2}, {\"c\": 3}],"
         " \"a\": {\"y\": {\"z\": 1, \"z\": \"a longer value\"}}}",
         "{\"a\":{\"y\":{\"z\":\"a longer value\"}},\"b\":[{\"c\":2},{\"c\":3}]}"},
        {"{\"a\":1,\"a\":2,\"a\":3,\"a\":4,\"a\":5,\"a\":6,\"a\":7,\"a\":8,\"a\":9,\"b\":[],\"a\":{},"
         "\"c\":0,\"b\":10}",
         "{\"a\":{},\"b\":10,\"c\":0}"},
        {"{\"k0\":0,\"k1\":1,\"k2\":2,\"k3\":3,\"k4\":4,\"k5\":5,\"k6\":6,\"k7\":7,\"k8\":8,\"k9\":9,"
         "\"k1\":-1,\"k9\":-9,\"k1\":\"one\",\"k10\":10}",
         "{\"k0\":0,\"k1\":\"one\",\"k2\":2,\"k3\":3,\"k4\":4,\"k5\":5,\"k6\":6,\"k7\":7,\"k8\":8,"
         "\"k9\":-9,\"k10\":10}"},
    };
    for (const auto& [document, compacted] : cases) {
        EXPECT_EQ(compress(document), "$JSON|" + compacted + "\n") << document.substr(0, 80);
    }
}

// Objects of every size up to a few hundred members, their short keys (kept
// as written) repeated at random places: each key keeps its first place and
// takes its last value, however the table of keys is sized and probed.
TEST(JsonPlugin, EveryObjectSizeKeepsTheLastValueOfEachKey) {
    std::mt19937 random(73);
    // Sizes go up by one to 40 and then by 37: 77, 114 and so on to 299.
    for (std::size_t count = 1; count <= 300; count += count < 40 ? 1 : 37) {
        // Both ends are included, so count draws share count + 1 names and repeats are likely.
        std::uniform_int_distribution<std::size_t> pick(0, count);
        // The two vectors run in parallel: keys in order of first appearance, and for each the
        // position of its latest draw, which is also its value in the document.
        std::vector<std::string> keys;
        std::vector<std::size_t> values;
        // The blanks make the compacted block pay for its marker.
        std::string document = "{        ";
        for (std::size_t i = 0; i < count; ++i) {
            const std::string key = "k" + std::to_string(pick(random));
            document += (i > 0 ? ", \"" : "\"") + key + "\": " + std::to_string(i);
            // A plain linear search keeps this model free of any table like the one under test.
            const auto known = std::find(keys.begin(), keys.end(), key);
            if (known == keys.end()) {
                keys.push_back(key);
                values.push_back(i);
            } else {
                values[static_cast<std::size_t>(known - keys.begin())] = i;
            }
        }
        std::string compacted = "{";
        for (std::size_t i = 0; i < keys.size(); ++i) {
            compacted += (i > 0 ? ",\"" : "\"") + keys[i] + "\":" + std::to_string(values[i]);
        }
        EXPECT_EQ(compress(document + "}"), "$JSON|" + compacted + "}\n") << count;
    }
}

// Places kept narrow are widened, all of them, by the first that does not
// fit, and every place reads back as pushed, across forgetting the last ones.
TEST(JsonPlugin, KeyBeginsReadBackAsPushedAcrossTheirWidening) {
    struct Step {
        std::size_t keep;  // the places kept before pushing
        std::vector<std::size_t> pushed;
    };
    // The third step brings 256, the first place too big for a byte, while 0, 3, 254 and 255 are
    // held and must survive the change. 70000 then exceeds sixteen bits. The last steps empty the
    // store and go on after widening.
    const std::vector<Step> steps = {
        {0, {0, 3, 200, 255}}, {2, {254, 255}}, {4, {256, 300}}, {1, {70000}}, {0, {5}}, {1, {1u << 20}},
    };
    BasicKeyBegins<std::uint8_t> places;
    std::vector<std::size_t> expected;
    for (const Step& step : steps) {
        // The kept count does not exceed the current size in any step, so this drops places from
        // the end and adds none.
        places.resize(step.keep);
        expected.resize(step.keep);
        for (const std::size_t place : step.pushed) {
            places.push_back(place);
            expected.push_back(place);
        }
        ASSERT_EQ(places.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(places[i], expected[i]) << i;
    }
}

TEST(JsonPlugin, ConfigureTakesOnlyJsonSettings) {
    JsonPlugin plugin;
    EXPECT_EQ(plugin.configure(std::any(5)), "Invalid config");
    // The refused call leaves the settings as they were, and 100 is the length up to which the
    // values above stayed as written.
    EXPECT_EQ(plugin.config().max_string_len, 100u);
    EXPECT_EQ(plugin.configure(std::any(JsonSettings{10, 3, 2, false})), std::nullopt);
    EXPECT_EQ(plugin.config().max_string_len, 3u);
    PluginHarness harness;
    // With the limit at 3, the 19-byte value is shortened, and the placeholder covers just
    // /usr/local/lib while /abcd stays. The 15-byte key stays as written under these settings.
    EXPECT_EQ(only_text(harness.run(plugin, "{   \"longer_key_here\"   :    \"/usr/local/lib/abcd\"   }")),
              "$JSON|{\"longer_key_here\":\"$P1/abcd\"}\n");
}

}  // namespace
}  // namespace zantibrel
