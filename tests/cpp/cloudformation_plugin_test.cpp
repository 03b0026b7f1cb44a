#include "plugins/cloudformation_plugin/cloudformation_plugin.hpp"

#include <gtest/gtest.h>

#include "base/utils/line_rules.hpp"
#include "plugin_harness.hpp"

namespace zantibrel {
namespace {

TEST(CloudformationPlugin, DetectsItsKeywordsAndNothingInAnEmptySlice) {
    const CloudformationPlugin plugin;
    const std::pair<std::string_view, bool> cases[] = {{"$ AWS CloudFormation describe-stack-events", true},
                                                       {"x CREATE_IN_PROGRESS y", true},
                                                       {"stack", false},
                                                       {"", false}};
    for (const auto& [text, matched] : cases) {
        SliceInput slice;
        slice.text_storage = text;
        EXPECT_EQ(plugin.detect(slice), (Detection{matched, 0.9f})) << text;
    }
}

// Row i of a listing: CREATE_COMPLETE, or a failed state where asked.
std::string event_row(int i, bool failed) {
    return "|  " + std::string(failed ? "CREATE_FAILED" : "CREATE_COMPLETE") + "   Res" + std::to_string(i) + "  |";
}

TEST(CompactCloudformation, CountsStatesKeepsEightyRowsThenTheFirstEightFailuresNotShown) {
    // Rows 10 and 20 fail inside the first 80 rows; rows 100 to 109 after.
    std::vector<std::string> input_lines = {"$ aws cloudformation describe-stack-events", "|-----|----|"};
    for (int i = 1; i <= 120; ++i) input_lines.push_back(event_row(i, i == 10 || i == 20 || (i >= 100 && i < 110)));
    input_lines.push_back("Error:   stack   failed");
    const std::string input = join_lines(input_lines) + "\n";

    std::vector<std::string> expected = {"$ aws cloudformation describe-stack-events",
                                         "EVENTS: CREATE_COMPLETE=108 CREATE_FAILED=12"};
    for (int i = 1; i <= 80; ++i) {
        const std::string state = i == 10 || i == 20 ? "CREATE_FAILED" : "CREATE_COMPLETE";
        expected.push_back("| " + state + " Res" + std::to_string(i) + " |");
    }
    for (int i = 100; i < 106; ++i) expected.push_back("| CREATE_FAILED Res" + std::to_string(i) + " |");
    EXPECT_EQ(compact_cloudformation(input), join_lines(expected));
}

TEST(CompactCloudformation, StatesFoldCaseAndFailuresOutsideEventsKeepTheirBlanks) {
    const std::string input =
        "  Stack events  \n"
        "create_complete   Bucket\n"
        "CREATE_COMPLETE   Queue\n"
        "+-----+\n"
        "Error:   template   invalid\n"
        "UPDATE_ROLLBACK_IN_PROGRESS  App\n"
        "trailing STATE_WORD\n";
    EXPECT_EQ(compact_cloudformation(input),
              "Stack events\n"
              "EVENTS: CREATE_COMPLETE=2 UPDATE_ROLLBACK_IN_PROGRESS=1\n"
              "create_complete Bucket\n"
              "CREATE_COMPLETE Queue\n"
              "+-----+\n"
              "UPDATE_ROLLBACK_IN_PROGRESS App\n"
              "trailing STATE_WORD\n"
              "Error:   template   invalid");
}

TEST(CompactCloudformation, FallsBackToTheNonBlankLines) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"$ aws cloudformation list\n\n|---|\n", "$ aws cloudformation list\n|---|"},
        {"only   line\n", "only   line\nonly line"},
        {"", ""},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(compact_cloudformation(input), expected) << input;
}

}  // namespace
}  // namespace zantibrel
