/*
 * Checks how the first balanced object is cut out of surrounding text. One finder returns the
 * object's text and the other a view with its offsets, and both must agree on each case, including
 * those with no result. Braces inside strings do not count, a closing brace before the first
 * opening one is passed over, and whatever follows the balancing brace is ignored.
 */
#include "core/json_extractor/json_extractor.hpp"

#include <gtest/gtest.h>

namespace zantibrel {
namespace {

TEST(JsonObjectFinders, FindTheFirstBalancedObject) {
    struct Case {
        std::string text;
        std::optional<std::string> object;
    };
    const Case cases[] = {
        {R"(2024-01-01T00:00:00Z app {"level":"info","msg":"ok"} tail)", R"({"level":"info","msg":"ok"})"},
        {R"({"msg":"a } b"})", R"({"msg":"a } b"})"},
        {R"({"msg":"say \"}\" now"})", R"({"msg":"say \"}\" now"})"},
        {R"({"path":"C:\\"} rest})", R"({"path":"C:\\"})"},
        {R"({"a":[1,{"b":2}]}{"c":3})", R"({"a":[1,{"b":2}]})"},
        {R"(}{"a":1})", R"({"a":1})"},
        {R"({"k":"\u00e9 \xC3\xA9 {"})", R"({"k":"\u00e9 \xC3\xA9 {"})"},
        // Unclosed objects and strings: no result, and no restart at a later brace.
        {R"({"a":1)", std::nullopt},
        {R"({ {})", std::nullopt},
        {R"({"a":"x} {"b":2})", std::nullopt},
        {R"("{" {"a":1})", std::nullopt},
        {"no braces [1,2]", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(extract_json_object(c.text), c.object) << c.text;
        const auto span = find_json_object_span(c.text);
        ASSERT_EQ(span.has_value(), c.object.has_value()) << c.text;
        // Both finders have agreed on no result by here, and there is no span to read below.
        if (!span) continue;
        EXPECT_EQ(span->text, *c.object) << c.text;
        EXPECT_EQ(span->text.data(), c.text.data() + span->start) << "a view into the input: " << c.text;
        // The end offset is one past the closing brace.
        EXPECT_EQ(span->end, span->start + span->text.size()) << c.text;
    }
}

TEST(JsonObjectFinders, SpanOffsetsAreBytes) {
    struct Case {
        std::string text;
        std::size_t start;
        std::size_t end;
    };
    // In the second text the accented letter takes two bytes and the blank one, so the object
    // starts at 3 and ends at 5.
    const Case cases[] = {
        {R"(log: {"a":1} x)", 5, 12},
        {"\xC3\xA9 {}", 3, 5},
    };
    for (const auto& c : cases) {
        const auto span = find_json_object_span(c.text);
        ASSERT_TRUE(span) << c.text;
        EXPECT_EQ(span->start, c.start) << c.text;
        EXPECT_EQ(span->end, c.end) << c.text;
    }
    EXPECT_EQ(extract_json_object("\xC3\xA9 {}"), "{}");
}

}  // namespace
}  // namespace zantibrel
