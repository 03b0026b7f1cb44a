#include "base/json/simple_json_object.hpp"

#include <functional>
#include <random>

#include <gtest/gtest.h>

#include "base/utils/thread_stop_check.hpp"
#include "counting_stop.hpp"

namespace zantibrel {
namespace {

void expect_same_tree(const JsonNode& a, const JsonNode& b, std::string_view text) {
    EXPECT_EQ(a.kind, b.kind) << text;
    EXPECT_EQ(a.boolean, b.boolean) << text;
    EXPECT_EQ(a.unsigned_value, b.unsigned_value) << text;
    EXPECT_EQ(a.string, b.string) << text;
    EXPECT_EQ(a.number_text, b.number_text) << text;
    EXPECT_EQ(a.keys, b.keys) << text;
    ASSERT_EQ(a.items.size(), b.items.size()) << text;
    for (std::size_t i = 0; i < a.items.size(); ++i) expect_same_tree(a.items[i], b.items[i], text);
}

// Whatever the hand reader accepts, the full reader reads to the same tree.
// Returns whether the hand reader accepted the text.
bool expect_as_full_reader(std::string_view text) {
    const std::optional<JsonNode> simple = read_simple_json_object(text);
    if (!simple) return false;
    const std::optional<JsonNode> full = parse_json_document(text);
    EXPECT_TRUE(full.has_value()) << text;
    if (full) expect_same_tree(*simple, *full, text);
    return true;
}

TEST(SimpleJsonObject, ReadsOneLineRecordsAsTheFullReader) {
    const std::string accepted[] = {
        R"({"ts":"2024-03-14T06:18:00Z","level":"warn","msg":"resolve frame","latency_ms":32})",
        " {\t\"a\" : -7 , \"b\":0,\"c\":-0, \"d\" :true,\"e\":false,\"f\":null,\"a\":\"again\"}\r\n",
        "{}",
        R"({"n":999999999999999999,"m":-999999999999999999})",
    };
    for (const std::string& text : accepted) EXPECT_TRUE(expect_as_full_reader(text)) << text;
    // Other forms, valid JSON or not, are left to the full reader.
    const std::string declined[] = {
        R"({"a":"\n"})",
        R"({"a":{"b":1}})",
        R"({"a":[1]})",
        R"({"a":1.5})",
        R"({"a":1e3})",
        R"({"a":01})",
        R"({"a":1234567890123456789})",
        "{\"a\":\"\xC3\xA9\"}",
        R"({"a":1,})",
        R"({"a":1} x)",
        R"([1])",
        "",
        R"({"a":tru})",
        "{\"a\":\"\t\"}",
    };
    for (const std::string& text : declined) EXPECT_FALSE(read_simple_json_object(text)) << text;
}

// One-line records built from parts that are mostly, not always, of the
// simple form.
std::string random_record(std::mt19937& random) {
    static const std::vector<std::string> keys = {"\"msg\"", "\"s\"", "\"a b\"", "\"\"", "\"k\\\"\"", "k"};
    static const std::vector<std::string> values = {"0",        "-0",          "7",        "-12",
                                                    "012",      "1.5",         "1e3",      "true",
                                                    "false",    "null",        "tru",      "\"v\"",
                                                    "\"\"",     "{}",          "[1]",      "123456789012345678",
                                                    "-",        "--1",         "\"\x01\"", "1234567890123456789",
                                                    "\"x\\n\"", "\"\xC3\xA9\""};
    static const std::vector<std::string> spaces = {"", "", " ", "\t", "\n", "\r", "\v"};
    auto pick = [&](const std::vector<std::string>& from) { return from[random() % from.size()]; };
    std::string text = pick(spaces) + "{";
    const std::size_t members = random() % 5;
    for (std::size_t i = 0; i < members; ++i) {
        if (i > 0) text += ",";
        text += pick(spaces) + pick(keys) + pick(spaces) + ":" + pick(spaces) + pick(values) + pick(spaces);
    }
    if (random() % 10 == 0) text += ",";
    text += "}" + pick(spaces);
    if (random() % 10 == 0) text += "x";
    return text;
}

TEST(SimpleJsonObject, AgreesWithTheFullReaderOnRandomRecords) {
    std::mt19937 random(9);
    int accepted = 0;
    for (int round = 0; round < 5000; ++round) accepted += expect_as_full_reader(random_record(random)) ? 1 : 0;
    // The draw reaches the accepted form often enough to compare.
    EXPECT_GT(accepted, 500);
}

// Strings are scanned many bytes a step: a byte outside printable ASCII, a
// quote or a backslash refuses the record wherever it stands in a long
// string, and any other byte is kept, at every place of every block.
TEST(SimpleJsonObject, JudgesEveryByteOfLongStrings) {
    struct Case {
        char byte;
        bool kept;
    };
    const Case cases[] = {
        {' ', true},     {'~', true},     {'a', true},     {'\x7F', false}, {'\x80', false}, {'\xC3', false},
        {'\xFF', false}, {'\x01', false}, {'\x1F', false}, {'\t', false},   {'\\', false},   {'"', false},
    };
    for (const Case& c : cases) {
        for (std::size_t length = 1; length <= 40; ++length) {
            for (std::size_t at = 0; at < length; ++at) {
                std::string value(length, 'v');
                value[at] = c.byte;
                const std::string text = "{\"k\":\"" + value + "\",\"n\":1}";
                const std::optional<JsonNode> record = read_simple_json_object(text);
                ASSERT_EQ(record.has_value(), c.kept) << text;
                EXPECT_EQ(simple_json_member_kinds(text, {}).has_value(), c.kept) << text;
                if (record) {
                    EXPECT_EQ(record->member("k")->string, value) << text;
                }
            }
        }
    }
}

TEST(SimpleJsonObject, RecordsFallBackToTheFullReader) {
    const std::optional<JsonNode> nested = parse_json_line(R"({"attr":{"ns":"db.c"}})");
    ASSERT_TRUE(nested);
    ASSERT_NE(nested->member("attr"), nullptr);
    EXPECT_EQ(nested->member("attr")->member("ns")->string, "db.c");
    EXPECT_FALSE(parse_json_line(R"({"a":)"));
}

// The tree a filter leaves: the members of an object that it refuses erased,
// and, where it judges no member by its value, what the members it follows
// hold and it does not use: members of objects at key paths it does not ask,
// elements of arrays.
void erase_unused(JsonNode& object, const JsonMemberFilter& keep, std::vector<std::string_view>& path) {
    for (std::size_t i = object.items.size(); i-- > 0;) {
        path.push_back(object.keys[i]);
        JsonNode& value = object.items[i];
        const bool asked = path.size() > 1 || keep.asks(path.front());
        const JsonMemberUse use = !asked ? JsonMemberUse::None : keep.use_at ? keep.use_at(path) : JsonMemberUse::Whole;
        const bool kept_for_value = path.size() == 1 && keep.keeps_unasked && keep.keeps_unasked(path.front(), value);
        if (use == JsonMemberUse::None && !kept_for_value) {
            object.keys.erase(object.keys.begin() + static_cast<std::ptrdiff_t>(i));
            object.items.erase(object.items.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (!keep.keeps_unasked && use == JsonMemberUse::Way) {
            if (value.kind == JsonNode::Kind::Array) value.items.clear();
            if (value.kind == JsonNode::Kind::Object) erase_unused(value, keep, path);
        }
        path.pop_back();
    }
}

// A reader that keeps some members of a JSON object gets the tree without
// the others, whichever road reads the text and whether the others are
// judged by their value or passed over by their key path; a document that is
// no object is whole.
TEST(SimpleJsonObject, KeepingSomeMembersLeavesOutTheOthersOnly) {
    const auto asks_msg = [](std::string_view key) { return key == "msg" || key == "o"; };
    // "msg" whole; "o/c" and all below it; the way to "o/p/q".
    const auto use_below_o = [](std::span<const std::string_view> path) {
        if (path[0] != "o") return path[0] == "msg" ? JsonMemberUse::Whole : JsonMemberUse::None;
        if (path.size() == 1 || (path[1] == "p" && path.size() == 2)) return JsonMemberUse::Way;
        if (path[1] == "c" || (path[1] == "p" && path[2] == "q")) return JsonMemberUse::Whole;
        return JsonMemberUse::None;
    };
    const JsonMemberFilter filters[] = {
        {asks_msg, [](std::string_view, const JsonNode& value) { return value.kind == JsonNode::Kind::Object; },
         nullptr},
        {asks_msg, nullptr, nullptr},
        {asks_msg, nullptr, use_below_o},
    };
    const std::string_view cases[] = {
        R"({"a":1,"msg":"m","b":"x","msg":2})",
        R"({ "a" : null , "msg" : true })",
        R"({"a":1})",
        R"({})",
        R"({"a":[1,{"b":2}],"o":{"c":[3],"msg":{}},"msg":"\n","z":[]})",
        R"({"a":{"x":1},"msg":[{"a":{}}],"a":"y","b":[{"msg":1}],"c":[[]]})",
        R"({"o":{"x":{"c":1},"c":{"x":{"y":[{"z":1}]}},"p":{"q":{"r":2},"s":3,"q":[{"t":4}]},"p":5}})",
        R"({"o":[{"x":1,"c":2}],"msg":{"x":{"y":1}}})",
        R"({"o":{"p":[1,{"q":2}],"c":[[1]]},"o":{"p":{"q":[{"r":[]}],"t":[]}}})",
        R"([{"a":1},{"msg":2}])",
        R"("msg")",
        R"({"msg":"m","a":)",
        R"({"a":[{"b":1},2],"msg":"m"} x)",
    };
    for (const JsonMemberFilter& keep : filters) {
        for (const std::string_view text : cases) {
            std::optional<JsonNode> expected = parse_json_document(text);
            if (expected && expected->kind == JsonNode::Kind::Object) {
                std::vector<std::string_view> path;
                erase_unused(*expected, keep, path);
            }
            const std::optional<JsonNode> by_line = parse_json_line_keeping(text, keep);
            const std::optional<JsonNode> by_events = parse_json_document_keeping(text, keep);
            ASSERT_EQ(by_line.has_value(), expected.has_value()) << text;
            ASSERT_EQ(by_events.has_value(), expected.has_value()) << text;
            if (!expected) continue;
            expect_same_tree(*by_line, *expected, text);
            expect_same_tree(*by_events, *expected, text);
        }
    }
    EXPECT_EQ(parse_json_line_keeping(cases[0], filters[1])->keys, (std::vector<std::string>{"msg", "msg"}));
    EXPECT_EQ(parse_json_document_keeping(cases[5], filters[0])->keys, (std::vector<std::string>{"a", "msg"}));
    const std::optional<JsonNode> nested = parse_json_document_keeping(cases[6], filters[2]);
    EXPECT_EQ(nested->items[0].keys, (std::vector<std::string>{"c", "p", "p"}));
    EXPECT_EQ(nested->items[0].items[1].keys, (std::vector<std::string>{"q", "q"}));
}

// One long record is one long piece of work: every reading of it asks the
// stop check now and then, the quick one included.
TEST(SimpleJsonObject, ReadingALongRecordAsksTheStopCheck) {
    std::string record = "{";
    for (int i = 0; i < 10000; ++i) record += (i == 0 ? "\"k" : ",\"k") + std::to_string(i) + "\":" + std::to_string(i);
    record += "}";
    const std::function<void()> readings[] = {
        [&] { read_simple_json_object(record); },
        [&] { simple_json_member_kinds(record, {}); },
        [&] { is_json_document(record); },
        [&] { parse_json_line(record); },
    };
    for (const auto& read : readings) {
        testing::CountingStop stop(1);
        const ScopedStopCheck scope(&stop);
        EXPECT_THROW(read(), CallStopped);
    }
}

// One line can be one object of millions of members: reading it, and
// looking a member up in it, is long work that asks the stop check.
TEST(SimpleJsonObject, ReadingAHugeObjectAndLookingUpItsMembersAsksTheStopCheck) {
    std::string line = "{";
    for (int i = 0; i < 3 * 4096; ++i) line += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
    line += "}";
    testing::CountingStop never(0);
    const ScopedStopCheck scope(&never);
    const std::optional<JsonNode> object = read_simple_json_object(line);
    ASSERT_TRUE(object.has_value());
    EXPECT_EQ(never.questions(), 3);
    EXPECT_EQ(object->member("absent"), nullptr);
    EXPECT_EQ(never.questions(), 6);
    testing::CountingStop at_first(1);
    const ScopedStopCheck stopping(&at_first);
    EXPECT_THROW(read_simple_json_object(line), CallStopped);
}

}  // namespace
}  // namespace zantibrel
