#include "plugins/plugin_support/json_error_members.hpp"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/json/json_document.hpp"

namespace zantibrel {
namespace {

JsonNode parsed(std::string_view text) {
    const std::optional<JsonNode> node = parse_json_document(text);
    EXPECT_TRUE(node.has_value()) << text;
    return node.value_or(JsonNode());
}

// One record per row, no member read: whether it names an error, by its
// members alone, through the line test and through the text pre-check.
TEST(JsonErrorMembers, AMemberNamesAnErrorByWordDetailsLevelStreamOrStatus) {
    const std::pair<std::string_view, bool> cases[] = {
        // Error words in a key or a value, at any depth.
        {R"({"msg":"m","error":"card declined"})", true},
        {R"({"msg":"m","error.message":"card declined"})", true},
        {R"({"msg":"m","ctx":{"outcome":"FAILED"}})", true},
        {R"({"msg":"m","tags":["slow","panic"]})", true},
        // Keys under which loggers write an error's details.
        {R"({"msg":"m","err":"card declined"})", true},
        {R"({"msg":"m","Err":{"message":"card declined"}})", true},
        {R"({"msg":"m","err.message":"card declined"})", true},
        {R"({"msg":"m","exc_info":"Traceback"})", true},
        {R"({"msg":"m","stack":"at main a.js:1:2"})", true},
        {R"({"msg":"m","stacktrace":"main.go:8"})", true},
        {R"({"msg":"m","thrown":{"name":"java.lang.IllegalStateException"}})", true},
        {R"({"@mt":"m","@x":"System.InvalidOperationException"})", true},
        // Level members holding an error level, in their usual forms.
        {R"({"msg":"m","level":50})", true},
        {R"({"msg":"m","level":60})", true},
        {R"({"msg":"m","lvl":"eror"})", true},
        {R"({"msg":"m","lvl":"crit"})", true},
        {R"({"msg":"m","levelname":"CRITICAL"})", true},
        {R"({"msg":"m","severity":"ALERT"})", true},
        {R"({"msg":"m","log.level":"emerg"})", true},
        {R"({"msg":"m","@l":"Error"})", true},
        {R"({"msg":"m","level":"err"})", true},
        {R"({"msg":"m","Severity":"E"})", true},
        {R"({"msg":"m","LogLevel": "emergency"})", true},
        // The error stream.
        {R"({"log":"m\n","stream":"stderr"})", true},
        // An error status of the client or the server, and members inside a member.
        {R"({"msg":"request","status":503})", true},
        {R"({"msg":"request","status":404})", true},
        {R"({"msg":"request","res":{"statusCode":"499"}})", true},
        {R"({"msg":"request","statusCode":"500"})", true},
        {R"({"msg":"request completed","res":{"statusCode":500}})", true},
        // A status under whichever member a server names it, and a run's timeout.
        {R"({"DownstreamStatus":502,"OriginStatus":0,"level":"info","msg":""})", true},
        {R"({"OriginStatus":504,"level":"info","msg":""})", true},
        {R"({"method":"GET","response_code":503,"response_flags":"UF"})", true},
        {R"({"attributes":{"http.response.status_code":500,"url.path":"/pay"}})", true},
        {R"({"elb_status_code":"502","target_status_code":"-"})", true},
        {R"({"HttpStatus":404,"ResponseCode":"200"})", true},
        {R"({"type":"platform.report","record":{"requestId":"r-1","status":"timeout"}})", true},
        {R"({"msg":"m","context":{"err":"card declined"}})", true},
        {R"({"msg":"m","log":{"level":"crit"}})", true},
        // Nothing of the kind.
        {R"({"msg":"request","status":302,"res":{"statusCode":399},"code":500})", false},
        {R"({"msg":"request","status":5000,"statusCode":"50x"})", false},
        {R"({"DownstreamStatus":200,"OriginStatus":304,"response_code":201,"barcode":500,"Code":404})", false},
        {R"({"type":"platform.report","record":{"status":"success"},"timeout":"30s","reason":"timeout"})", false},
        {R"({"msg":"m","level":30})", false},
        {R"({"msg":"m","level":40,"lvl":"warn","severity":"NOTICE"})", false},
        {R"({"msg":"m","levelno":50})", false},
        {R"({"msg":"m","status":200,"priority":60})", false},
        {R"({"msg":"m","level":"50"})", false},
        {R"({"msg":"m","note":"crit","kind":"alert","stream":"stdout"})", false},
        {R"({"msg":"m","errand":"groceries"})", false},
        {R"({"log":"m\n","stream":"stdout","time":"2026-12-15T10:00:00Z"})", false},
    };
    for (const auto& [text, names] : cases) {
        EXPECT_EQ(names_an_error_outside(parsed(text), {}), names) << text;
        EXPECT_EQ(json_line_names_an_error(text), names) << text;
        if (names) {
            EXPECT_TRUE(may_name_an_error(text)) << text;
        }
    }
}

// A member the form reads is no member it loses; a member on the way to a
// read one is looked into, member by member.
TEST(JsonErrorMembers, OnlyTheMembersAFormLeavesOutAreJudged) {
    const std::string_view record =
        R"({"msg":"payment failed","level":"info","jsonPayload":{"message":"failed","error":"declined"},"t":1})";
    const struct {
        std::array<std::string_view, 3> read;
        bool names;
    } cases[] = {
        {{"msg", "jsonPayload", ""}, false},  {{"msg", "jsonPayload/message", ""}, true},
        {{"jsonPayload", "", ""}, true},      {{"msg", "jsonPayload/error", "jsonPayload/message"}, false},
        {{"msg/x", "jsonPayload", ""}, true},
    };
    for (const auto& [read, names] : cases) {
        EXPECT_EQ(names_an_error_outside(parsed(record), read), names) << read[0] << " " << read[1] << " " << read[2];
    }
}

// The text pre-check passes over a record only where none of its members
// names an error: every sign that the members' test finds leaves a trace in
// the text.
TEST(JsonErrorMembers, ThePreCheckPassesOverOnlyRecordsThatNameNoError) {
    const std::pair<std::string_view, bool> cases[] = {
        {R"({"ts":"2026-12-15T10:00:00Z","level":"info","service":"net","msg":"parse index"})", false},
        {R"({"level" : 50,"msg":"m"})", true},
        {R"({"LEVEL":60})", true},
        {R"({"level":"info","n":50})", false},
        {R"({"msg":"level","n":50})", false},
        {R"({"msg":"stderr"})", true},
        {R"({"msg":"m","x":"Emergency"})", true},
        {R"({"status": "502","msg":"m"})", true},
        {R"({"res":{"StatusCode":500}})", true},
        {R"({"status":200,"bytes":500})", false},
        {R"({"status":5000})", false},
    };
    for (const auto& [text, may] : cases) EXPECT_EQ(may_name_an_error(text), may) << text;
}

}  // namespace
}  // namespace zantibrel
