/*
 * Holds several readers of JSON text to the same answers: the tree from parse_json_document, the
 * yes or no of is_json_document, and the events that read_json_events sends. The tree is the
 * reference. A helper walks it along key paths to work out the kinds that member_kinds_at must
 * return for the same text. A small event receiver flattens the events into one string, so that
 * their order can be compared as text. Depth cases stand on both sides of 128 open containers,
 * with objects and arrays counted together.
 */
#include "base/json/json_document.hpp"

#include <gtest/gtest.h>

#include <string>

namespace zantibrel {
namespace {

using Kind = JsonNode::Kind;

TEST(JsonDocument, NumbersKeepTheirTextAndKind) {
    struct Case {
        std::string text;
        // The kind follows the value more than the sign: -0 is Unsigned although it has a minus,
        // while -17 is Negative.
        Kind kind;
        std::string number_text;
        // True where the text has neither a fraction nor an exponent, whatever its kind.
        // 18446744073709551616 is Float and true, 1E3 is Float and false.
        bool written_as_integer;
    };
    const Case cases[] = {
        {"0", Kind::Unsigned, "0", true},
        {"-0", Kind::Unsigned, "-0", true},
        {"42", Kind::Unsigned, "42", true},
        {"-17", Kind::Negative, "-17", true},
        {"18446744073709551615", Kind::Unsigned, "18446744073709551615", true},
        // Past 64 bits: not an integer the reader can hold, still written as one.
        {"18446744073709551616", Kind::Float, "18446744073709551616", true},
        {"-9223372036854775809", Kind::Float, "-9223372036854775809", true},
        {"1.50", Kind::Float, "1.50", false},
        {"1E3", Kind::Float, "1E3", false},
        {"-2.5e-07", Kind::Float, "-2.5e-07", false},
    };
    for (const auto& c : cases) {
        // The added blanks must be skipped on both sides and must not end up in number_text.
        const auto node = parse_json_document(" " + c.text + " ");
        ASSERT_TRUE(node) << c.text;
        EXPECT_EQ(node->kind, c.kind) << c.text;
        EXPECT_TRUE(node->is_number()) << c.text;
        EXPECT_EQ(node->number_text, c.number_text);
        EXPECT_EQ(node->written_as_integer(), c.written_as_integer) << c.text;
    }
}

TEST(JsonDocument, MembersInOrderAndTheLastRepeatWins) {
    const auto node = parse_json_document(R"({"a": 1, "b": [true, null, "s"], "a": {"c": 2.0}})");
    ASSERT_TRUE(node);
    // The repeated name stays in keys, so two distinct names give three entries. A lookup by name
    // takes the last one, which makes a the object and not the number 1.
    EXPECT_EQ(node->keys, (std::vector<std::string>{"a", "b", "a"}));
    const JsonNode* a = node->member("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->kind, Kind::Object);
    ASSERT_NE(a->member("c"), nullptr);
    EXPECT_EQ(a->member("c")->number_text, "2.0");
    EXPECT_EQ(node->member("missing"), nullptr);
    const JsonNode* b = node->member("b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->member("0"), nullptr);  // an array has no members
    ASSERT_EQ(b->items.size(), 3u);
    EXPECT_EQ(b->items[2].string, "s");
    EXPECT_FALSE(b->items[1].is_number());
}

// The values read, written back as the events give them.
class EventText final : public JsonValueEvents {
public:
    std::string text;
    // A string is added bare and any other scalar as #, so 1, true and null look the same in the
    // text.
    void scalar(JsonNode&& value) override { text += value.kind == Kind::String ? value.string : "#"; }
    void key(std::string&& key) override { text += key + ":"; }
    void open(Kind container) override { text += container == Kind::Object ? "{" : "["; }
    // The call does not say which container ends, so one sign closes objects and arrays alike.
    void close() override { text += ")"; }
};

// The tree, the check that builds nothing and the events accept the same
// texts.
TEST(JsonDocument, RefusesBadTextAndNestingPast128) {
    const std::string at_limit = std::string(128, '[') + std::string(128, ']');
    const std::string too_deep = std::string(129, '[') + std::string(129, ']');
    // The object is the first level and the brackets add 128, which makes 129. The same brackets
    // alone are accepted.
    const std::string nested_too_deep = "{\"a\": " + std::string(128, '[') + std::string(128, ']') + "}";
    const std::pair<std::string, bool> cases[] = {
        {at_limit, true},
        {" {\"a\": [1, \"s\", null], \"b\": {}} ", true},
        {"{\"a\": 1, \"b\": \"x\"}", true},
        {too_deep, false},
        {nested_too_deep, false},
        // Far deeper than any stack would allow a recursive reader.
        {std::string(1'000'000, '['), false},
        {"", false},
        {"{", false},
        {"[1,]", false},
        {"01", false},
        {"1 2", false},
        {"{\"a\" 1}", false},
        {"{\"a\": 1,}", false},
        {"nul", false},
        {"\"\\x\"", false},
    };
    for (const auto& [text, parses] : cases) {
        // One case is a million brackets long, so messages show at most 40 bytes of a text.
        const std::string shown = text.substr(0, 40);
        EXPECT_EQ(parse_json_document(text).has_value(), parses) << shown;
        EXPECT_EQ(is_json_document(text), parses) << shown;
        EventText events;
        EXPECT_EQ(read_json_events(text, events), parses) << shown;
    }
}

TEST(JsonDocument, EventsComeInDocumentOrder) {
    EventText events;
    ASSERT_TRUE(read_json_events(R"({"a": [1, "s", {"b": null}], "a": true, "c": {}})", events));
    // The first a holds [ # s {b:# ) ), where the two closing signs end the object and then the
    // array. The second a is reported as well: events tell of each member as it is met and do not
    // fold repeats.
    EXPECT_EQ(events.text, "{a:[#s{b:#))a:#c:{))");
}

// What member_kinds_at stands for, read from the whole tree.
std::optional<JsonMemberKinds> member_kinds_from_tree(std::string_view text, std::span<const JsonMemberPath> paths) {
    const std::optional<JsonNode> root = parse_json_document(text);
    if (!root) return std::nullopt;
    JsonMemberKinds kinds;
    for (const JsonMemberPath path : paths) {
        const JsonNode* value = &*root;
        // Once a key is not found, value stays null for the rest of the path, and member is not
        // called through it.
        for (const std::string_view key : path) value = value == nullptr ? nullptr : value->member(key);
        // An empty entry means that this path leads nowhere. It differs from the empty result
        // above, which means that the text is no document at all.
        kinds.push_back(value == nullptr ? std::nullopt : std::optional(value->kind));
    }
    return kinds;
}

TEST(JsonDocument, MemberKindsAtAgreeWithTheTree) {
    // The object uses one of the 128 levels, so 127 arrays still fit. The one extra bracket in
    // too_deep makes that text no document.
    const std::string nested_object = "{\"msg\":" + std::string(127, '[') + std::string(127, ']') + "}";
    const std::string too_deep = "{\"msg\":" + std::string(128, '[') + std::string(128, ']') + "}";
    const std::string cases[] = {
        "{\"msg\":\"m\"}",
        "{\"msg\":1,\"msg\":\"m\"}",
        "{\"msg\":\"m\",\"msg\":null}",
        "{\"m\\u0073g\":\"m\"}",
        "{\"a\":{\"msg\":\"m\"}}",
        "[{\"msg\":\"m\"}]",
        "{\"a\":[{\"msg\":\"m\"}],\"msg\":[1]}",
        "{\"msg\":{\"msg\":\"m\"}}",
        "{\"msg\":-0}",
        "{\"msg\":-3}",
        "{\"msg\":1.5}",
        "{\"msg\":true}",
        "\"msg\"",
        "{\"msg\":\"m\"",
        "{\"msg\":\"m\"} x",
        "",
        nested_object,
        too_deep,
        // The one-line records read by hand: every kind of simple value, a
        // later repeat, no such member, and forms the hand reader declines.
        "{\"msg\":null}",
        "{\"msg\":false}",
        "{\"msg\":7}",
        "{\"msg\":-0}",
        "{ \"a\" : 1 , \"msg\" : \"m\" }\r\n",
        "{\"msg\":\"m\",\"msg\":-12}",
        "{\"a\":\"msg\"}",
        "{}",
        "{\"msg\":01}",
        "{\"msg\":\"m\",}",
        "{\"msg\":1234567890123456789}",
        "{\"msg\":\"\\n\"}",
    };
    // A top-level member, a member of it, and a member of another member.
    const std::string_view keys[] = {"msg", "msg", "a", "msg"};
    // Each path is a start and a length within keys, so the three are msg, msg/msg and a/msg, and
    // keys must outlive them.
    const JsonMemberPath paths[] = {{&keys[0], 1}, {&keys[0], 2}, {&keys[2], 2}};
    for (const std::string& text : cases) {
        EXPECT_EQ(member_kinds_at(text, paths), member_kinds_from_tree(text, paths)) << text;
    }
    EXPECT_EQ(member_kinds_at("{\"msg\":\"m\"}", paths), (JsonMemberKinds{Kind::String, std::nullopt, std::nullopt}));
    // The answers follow the order of paths, not of the text: msg is an object, msg/msg an array
    // and a/msg the number 1, though a is written first.
    EXPECT_EQ(member_kinds_at("{\"a\":{\"msg\":1},\"msg\":{\"msg\":[]}}", paths),
              (JsonMemberKinds{Kind::Object, Kind::Array, Kind::Unsigned}));
    EXPECT_EQ(member_kinds_at(too_deep, paths), std::nullopt);
}

// A later member of the same name replaces the earlier one with all it
// held; a member of an array element is no member of the array.
TEST(JsonDocument, MemberKindsAtForgetWhatARepeatedMemberHeld) {
    const std::string_view keys[] = {"t", "$date"};
    // The paths are t and t/$date, which share their first key.
    const JsonMemberPath paths[] = {{&keys[0], 1}, {&keys[0], 2}};
    const std::string cases[] = {
        R"({"t":{"$date":"x"}})",
        R"({"t":{"$date":"x"},"t":{}})",
        R"({"t":{"$date":"x"},"t":5})",
        R"({"t":{},"t":{"$date":1}})",
        R"({"t":{"$date":"x","$date":null}})",
        R"({"t":[{"$date":"x"}]})",
        R"({"u":{"$date":"x"},"t":{"v":{"$date":1}}})",
        R"({"t":{"a":[1,{"b":2}],"$date":true}})",
    };
    for (const std::string& text : cases) {
        EXPECT_EQ(member_kinds_at(text, paths), member_kinds_from_tree(text, paths)) << text;
    }
    // The second t is {}, so t is still an object, but the $date of the first t must not show
    // through.
    EXPECT_EQ(member_kinds_at(cases[1], paths), (JsonMemberKinds{Kind::Object, std::nullopt}));
}

}  // namespace
}  // namespace zantibrel
