/*
 * Checks how text is recognized as the output of a cloud provider's log tool, using two tables of
 * short inputs. The first pins the yes-or-no answer of is_cloud_tool_output; the second pins which
 * of four flags find_detect_hints raises, which hint_kinds joins into one string so that a row can
 * state them together. The two answers differ: "| timestamp" with no closing bar raises the pipe
 * hint, while a header row without its closing bar is refused as tool output.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "plugins/cloud_log_plugin/detect_hints.hpp"

namespace zantibrel::cloud_log {
namespace {

std::string hint_kinds(const DetectHints& hints) {
    // The kinds come out in this fixed order, not in the order of the text: "@timestamp,msg"
    // followed by "| datetime |" gives "pipe csv". "csv" has no trailing blank but the other three
    // do, so an expected value such as "command pipe " must keep its own. The leading std::string
    // makes the chain a string concatenation; two bare literals cannot be added.
    return std::string(hints.command ? "command " : "") + (hints.structured_field ? "field " : "") +
           (hints.pipe_time_column ? "pipe " : "") + (hints.csv_time_column ? "csv" : "");
}

TEST(CloudLogToolOutput, RecognizesEachKindOfEvidence) {
    struct Case {
        std::string_view name;
        std::string_view text;
        bool expected;
    };
    // Near misses stand beside the hits. Command words match whatever their case ("AWS Logs"), but
    // "loggroup" is refused where "logGroup" is accepted. The parts of a command or a header must
    // share a line, so "az" and "monitor" split by a line feed are refused.
    const std::vector<Case> cases = {
        {"empty", "", false},
        {"plain log lines", "2024-05-01 INFO started\n2024-05-01 ERROR timeout, retrying\n", false},
        {"structured key", "noise\n{\"logGroup\":\"g\"}\n", true},
        {"structured key in other case", "{\"loggroup\":\"g\"}\n", false},
        {"both rayID spellings", "{\"RayID\":1}", true},
        {"aws logs command", "$ AWS Logs tail /aws/lambda/f\n", true},
        {"logs without aws", "tail logs here\n", false},
        {"aliyun at line start", "aliyun sls GetLogs\n", true},
        {"command text across lines", "az\nmonitor\n", false},
        {"wrangler tail", "x\n  Wrangler Tail my-worker\r\n", true},
        {"gcloud logging", "gcloud logging read severity>=ERROR\n", true},
        {"oci logging", "OCI Logging search --query x\n", true},
        {"az monitor", "az monitor log-analytics query\n", true},
        {"tccli cls", "tccli cls SearchLog\n", true},
        {"hcloud lts", "hcloud lts ListLogs\n", true},
        {"only the ends of command texts",
         "xlogs now\nlogging on\nfizz monitor\nxliyun \nnoli cls\nold lts\nbutler tail\n", false},
        {"csv header", "junk\nTimestamp,Message\n", true},
        {"csv header without message column", "timestamp,level\n", false},
        {"pipe header", "| TimeGenerated | Message |\n", true},
        {"pipe header not closed", "| timestamp | message\n", false},
        {"time and comma on separate lines", "timestamp message\n,\n", false},
        {"header at the end without line feed", "a\nmsg,@timestamp", true},
        {"aliyun in capitals", "ALIYUN sls GetLogs\n", true},
        {"text payload key", "{\"textPayload\":\"x\"}\n", true},
        {"end of a structured key only", "{\"xtPayload\":1,\"sonPayload\":2,\"yID\":3}\n", false},
        {"time split by a quote", "\"ti\"me,msg\n", false},
        {"time inside a longer name", "lifetime,msg\n", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(is_cloud_tool_output(c.text), c.expected) << c.name;
    }
}

TEST(CloudLogToolOutput, DetectHintsNameEachKindFound) {
    struct Case {
        std::string_view text;
        std::string_view kinds;
    };
    // A hint needs its beginning as well as its end: "aliyun" raises the command flag, "yun"
    // raises nothing. For the csv flag the comma must follow the time name, so "timestamp," counts
    // and ",timestamp" does not.
    const std::vector<Case> cases = {
        {"", ""},
        {"yun", ""},
        {"aliyun", "command "},
        {"ws logs tail", ""},
        {"$ aws logs tail g", "command "},
        {",timestamp", ""},
        {"timestamp,message", "csv"},
        {"@timestamp,msg\n| datetime |", "pipe csv"},
        {"{\"rayID\":1} datetime,", "field csv"},
        {"gcloud logging read | timestamp", "command pipe "},
        // Ends of hints without their beginnings, and each hint that shares its end with another.
        {"xtextPayload\" sonPayload\" ID\" time, stamp, Generated, yun logging", ""},
        {"liyun, logs tail, loud lts, monitor, a_time__, message\"", ""},
        {"\"RayID\"", "field "},
        {"\"jsonPayload\"", "field "},
        {"@timestamp,", "csv"},
        {"datetime,", "csv"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hint_kinds(find_detect_hints(c.text)), c.kinds) << c.text;
    }
}

}  // namespace
}  // namespace zantibrel::cloud_log
