/*
 * Pins how CloudFormation stack event output is detected and compacted. Detection takes a slice
 * and claims it when it holds a table of event rows, not when it merely names the tool. Compaction
 * is a separate text-to-text function: the first line stays as heading, a line of state counts
 * follows, then up to 80 body lines with event rows squeezed to single blanks, then a count of
 * what was left out and failed rows from beyond the body. Text without a known state gets no count
 * line. The expected texts are compared whole, so a change in order, blanks or wording shows up
 * here.
 */
#include "plugins/cloudformation_plugin/cloudformation_plugin.hpp"

#include <gtest/gtest.h>

#include "base/utils/line_rules.hpp"
#include "plugin_harness.hpp"

namespace zantibrel {
namespace {

// `count` lines of a plain file listing, one of which names the tool.
std::string file_listing_naming_the_tool(int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += i == count / 2 ? "infra/cloudformation/README.md\n" : "src/module" + std::to_string(i) + "/main.cpp\n";
    }
    return out;
}

// The accepted inputs are three layouts of the same events: a ruled table, a progress log split by
// bars, and tab-separated text. The refused ones hold the tool's name, a state or a type without
// forming event rows.
TEST(CloudformationPlugin, ClaimsAStackEventTableNeverATextNamingTheTool) {
    const std::string sam =
        "CloudFormation events from stack operations\n"
        "---------------------------------------------------------------\n"
        "ResourceStatus        ResourceType              LogicalResourceId\n"
        "---------------------------------------------------------------\n"
        "CREATE_IN_PROGRESS    AWS::IAM::Role            FunctionRole\n"
        "CREATE_COMPLETE       AWS::IAM::Role            FunctionRole\n"
        "CREATE_FAILED         Custom::Seeder            SeedData\n"
        "---------------------------------------------------------------\n";
    const std::string cdk =
        "app: deploying... [1/1]\n"
        "app | 0/3 | 10:00:01 AM | CREATE_IN_PROGRESS   | AWS::CloudFormation::Stack | app User Initiated\n"
        "app | 1/3 | 10:00:09 AM | CREATE_COMPLETE      | AWS::S3::Bucket            | Bucket\n";
    const std::string text_output =
        "STACKEVENTS\tapp\tBucket\tAWS::S3::Bucket\tUPDATE_ROLLBACK_IN_PROGRESS\n"
        "STACKEVENTS\tapp\tQueue\tAWS::SQS::Queue\tDELETE_SKIPPED\n";
    // The same two event rows that are claimed in a three-line text are refused once 20 other
    // lines follow them, 23 lines in total. So two rows do not settle the matter by themselves;
    // the text around them counts too.
    std::string log_quoting_two_rows = cdk;
    for (int i = 0; i < 20; ++i) log_quoting_two_rows += "step " + std::to_string(i) + " done\n";
    // Detection is stricter than compaction on case: lower-case create_complete rows are refused
    // here, yet compact_cloudformation counts them. A state beside a type of two parts
    // (std::vector) or five parts (AWS::S3::Bucket::Policy::Extra) does not make an event row
    // either.
    const std::pair<std::string, bool> cases[] = {
        {sam, true},
        {cdk, true},
        {text_output, true},
        {"$ AWS CloudFormation describe-stack-events\n", false},
        {"see the CloudFormation docs\nx CREATE_IN_PROGRESS y\n", false},
        {file_listing_naming_the_tool(301), false},
        {"a1b2c3 Keep the cloudformation rows\nd4e5f6 CREATE_COMPLETE is a state\n", false},
        {log_quoting_two_rows, false},
        {"CREATE_COMPLETE std::vector\nCREATE_COMPLETE AWS::S3::Bucket::Policy::Extra\n", false},
        {"create_complete AWS::S3::Bucket\ncreate_complete AWS::S3::Bucket\n", false},
        {"", false},
    };
    const CloudformationPlugin plugin;
    for (const auto& [text, matched] : cases) {
        SliceInput slice;
        slice.text_storage = text;
        // The confidence is expected to be 0.9f on a refusal as well, so a plugin that reported
        // zero confidence for unmatched text would fail these rows.
        EXPECT_EQ(plugin.detect(slice), (Detection{matched, 0.9f})) << text;
    }
}

// Row i of a listing: CREATE_COMPLETE, or a failed state where asked.
std::string event_row(int i, bool failed) {
    // The runs of two and three blanks are deliberate input for the squeezing: row 7 goes in as "|
    // CREATE_COMPLETE   Res7  |" and is expected back as "| CREATE_COMPLETE Res7 |".
    return "|  " + std::string(failed ? "CREATE_FAILED" : "CREATE_COMPLETE") + "   Res" + std::to_string(i) + "  |";
}

TEST(CompactCloudformation, CountsStatesKeepsEightyBodyLinesThenTheFirstEightFailuresNotShown) {
    // Rows 10 and 20 fail inside the first 80 rows; rows 100 to 109 after.
    std::vector<std::string> input_lines = {"$ aws cloudformation describe-stack-events", "|-----|----|"};
    // Twelve rows fail: 10, 20 and 100 to 109. That leaves 120 - 12 = 108 complete ones, the two
    // figures of the expected EVENTS line, which therefore covers rows the body does not show.
    for (int i = 1; i <= 120; ++i) input_lines.push_back(event_row(i, i == 10 || i == 20 || (i >= 100 && i < 110)));
    input_lines.push_back("Error:   stack   failed");
    const std::string input = join_lines(input_lines) + "\n";

    // The border is counted where it stood, among the body's 80 lines.
    std::vector<std::string> expected = {"$ aws cloudformation describe-stack-events",
                                         "EVENTS: CREATE_COMPLETE=108 CREATE_FAILED=12",
                                         "(1 table frame lines suppressed)"};
    for (int i = 1; i <= 79; ++i) {
        const std::string state = i == 10 || i == 20 ? "CREATE_FAILED" : "CREATE_COMPLETE";
        expected.push_back("| " + state + " Res" + std::to_string(i) + " |");
    }
    // The 41 rows past the 79th and the failure line, less the eight failed rows shown after them: the
    // two failed rows the body shows take none of their room.
    expected.push_back("(34 further listing lines suppressed)");
    // Rows 108 and 109 fail too, but the eight places are taken. They fall into the suppressed
    // count with the 31 completed rows after row 79 and the final error line: 31 + 2 + 1 = 34.
    for (int i = 100; i < 108; ++i) expected.push_back("| CREATE_FAILED Res" + std::to_string(i) + " |");
    EXPECT_EQ(compact_cloudformation(input), join_lines(expected));
}

// Nothing is dropped silently: a removed line leaves a count at its own position, so separate runs
// of borders get separate counts instead of one total.
TEST(CompactCloudformation, CountsTableBordersRepeatedHeadingsAndRepeatedFailuresWhereTheyStood) {
    // In the second input the repeated heading and the border after it are neighbours and share
    // one count of 2. In the third, the first of three equal error lines stays and the other two
    // are counted. The column heading row of the first input holds no state, so it keeps its wide
    // blanks.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"CloudFormation events from stack operations\n"
         "----------------------------------------\n"
         "ResourceStatus   ResourceType     LogicalResourceId\n"
         "----------------------------------------\n"
         "CREATE_COMPLETE  AWS::IAM::Role   FunctionRole\n"
         "CREATE_FAILED    Custom::Seeder   SeedData\n"
         "----------------------------------------\n",
         "CloudFormation events from stack operations\n"
         "EVENTS: CREATE_COMPLETE=1 CREATE_FAILED=1\n"
         "(1 table frame lines suppressed)\n"
         "ResourceStatus   ResourceType     LogicalResourceId\n"
         "(1 table frame lines suppressed)\n"
         "CREATE_COMPLETE AWS::IAM::Role FunctionRole\n"
         "CREATE_FAILED Custom::Seeder SeedData\n"
         "(1 table frame lines suppressed)"},
        {"Stack events\nCREATE_COMPLETE Bucket\nStack events\n|---|\nCREATE_COMPLETE Queue\n",
         "Stack events\nEVENTS: CREATE_COMPLETE=2\nCREATE_COMPLETE Bucket\n(2 table frame lines suppressed)\n"
         "CREATE_COMPLETE Queue"},
        {"Stack events\nCREATE_COMPLETE Bucket\nError: stack failed\nError: stack failed\nError: stack failed\n",
         "Stack events\nEVENTS: CREATE_COMPLETE=1\nCREATE_COMPLETE Bucket\nError: stack failed\n"
         "(2 repeated failure lines suppressed)"},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(compact_cloudformation(input), expected) << input;
}

// When the text has no title, its first event row serves as the heading: it is written with its
// blanks intact, and its state still enters the counts.
TEST(CompactCloudformation, CountsTheStateOfEveryEventItsFirstRowAndARowEndingInItsStateToo) {
    // The counts are listed by state name, not by first appearance: CREATE_IN_PROGRESS comes first
    // in the input and last in the EVENTS line. A state is taken as a whole word, so
    // UPDATE_COMPLETE_CLEANUP_IN_PROGRESS does not add to UPDATE_COMPLETE.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"Res0  AWS::S3::Bucket  CREATE_IN_PROGRESS  Resource creation Initiated\n"
         "Res0  AWS::S3::Bucket  CREATE_COMPLETE\n"
         "Res1  AWS::IAM::Role  CREATE_FAILED  Access Denied\n",
         "Res0  AWS::S3::Bucket  CREATE_IN_PROGRESS  Resource creation Initiated\n"
         "EVENTS: CREATE_COMPLETE=1 CREATE_FAILED=1 CREATE_IN_PROGRESS=1\n"
         "Res0 AWS::S3::Bucket CREATE_COMPLETE\n"
         "Res1 AWS::IAM::Role CREATE_FAILED Access Denied"},
        {"$ aws cloudformation describe-stack-events\n"
         "app  AWS::CloudFormation::Stack  UPDATE_IN_PROGRESS\n"
         "app  AWS::CloudFormation::Stack  UPDATE_COMPLETE_CLEANUP_IN_PROGRESS\n"
         "app  AWS::CloudFormation::Stack  UPDATE_COMPLETE\n",
         "$ aws cloudformation describe-stack-events\n"
         "EVENTS: UPDATE_COMPLETE=1 UPDATE_COMPLETE_CLEANUP_IN_PROGRESS=1 UPDATE_IN_PROGRESS=1\n"
         "app AWS::CloudFormation::Stack UPDATE_IN_PROGRESS\n"
         "app AWS::CloudFormation::Stack UPDATE_COMPLETE_CLEANUP_IN_PROGRESS\n"
         "app AWS::CloudFormation::Stack UPDATE_COMPLETE"},
        // A snake-case word that ends in no phase of an operation is no state.
        {"Stack events\nDEPLOY_ENV  prod\nCREATE_COMPLETE  Bucket\n",
         "Stack events\nEVENTS: CREATE_COMPLETE=1\nDEPLOY_ENV  prod\nCREATE_COMPLETE Bucket"},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(compact_cloudformation(input), expected) << input;
}

TEST(CompactCloudformation, StatesFoldCaseAndFailuresOutsideEventsStayWhereTheyStoodWithTheirBlanks) {
    // Both spellings of CREATE_COMPLETE add to one count of 2, but the shown row keeps its lower
    // case. The heading loses its outer blanks. The +-----+ line is passed through here and not
    // counted as table frame, and STATE_WORD, which is no state, does not appear in the counts.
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
              "Error:   template   invalid\n"
              "UPDATE_ROLLBACK_IN_PROGRESS App\n"
              "trailing STATE_WORD");
}

TEST(CompactCloudformation, AnotherToolsLinesStandAsWrittenAfterTheListing) {
    // The next command's code frame keeps its indentation: its caret, its column.
    EXPECT_EQ(compact_cloudformation("Stack events\nCREATE_COMPLETE   Bucket\n$ javac Cart.java\n"
                                     "Cart.java:17: error: cannot find symbol\n        total += item.total();\n"
                                     "                     ^\n"),
              "Stack events\nEVENTS: CREATE_COMPLETE=1\nCREATE_COMPLETE Bucket\n$ javac Cart.java\n"
              "Cart.java:17: error: cannot find symbol\n        total += item.total();\n                     ^");
}

TEST(CompactCloudformation, AnotherToolsLinesBeforeTheListingStayInOrderAndItsFailedRowsStayReadable) {
    // A server log's lines, its failures among them, then the listing's command and rows: no line moves,
    // and the failed row past the body's room is shown, the failures the body shows taking none of it.
    std::vector<std::string> input_lines;
    for (int i = 0; i < 78; ++i) {
        input_lines.push_back("2026-12-12 21:40:18.242 UTC [30078] postgres@shop " +
                              std::string(i % 8 == 0 ? "ERROR: relation missing " : "LOG: checkpoint ") +
                              std::to_string(i));
    }
    input_lines.push_back("$ aws cloudformation describe-stack-events --stack-name web");
    for (int i = 1; i <= 4; ++i) input_lines.push_back(event_row(i, false));
    input_lines.push_back("|  ROLLBACK_COMPLETE   web  |");
    // The heading, the counts, then the body's 80 lines: the log, the command and two rows.
    std::vector<std::string> expected = {input_lines[0], "EVENTS: CREATE_COMPLETE=4 ROLLBACK_COMPLETE=1"};
    // The end of the range is exclusive: indexes 1 to 78 are the 77 remaining log lines and the
    // command. With the two rows inserted next they fill the 80 lines of the body; the heading and
    // the counts stand outside that limit.
    expected.insert(expected.end(), input_lines.begin() + 1, input_lines.begin() + 79);
    // ROLLBACK_COMPLETE is treated as a failure although it ends in COMPLETE, so it is shown after
    // the count. Res3 and Res4 are the two suppressed lines.
    expected.insert(expected.end(), {"| CREATE_COMPLETE Res1 |", "| CREATE_COMPLETE Res2 |",
                                     "(2 further listing lines suppressed)", "| ROLLBACK_COMPLETE web |"});
    EXPECT_EQ(compact_cloudformation(join_lines(input_lines) + "\n"), join_lines(expected));
}

// With no event state in the text there is no EVENTS line, and borders are kept as ordinary lines
// instead of being counted as table frame.
TEST(CompactCloudformation, FallsBackToTheNonBlankLines) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"$ aws cloudformation list\n\n|---|\n", "$ aws cloudformation list\n|---|"},
        {"only   line\n", "only   line\nonly line"},
        {"", ""},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(compact_cloudformation(input), expected) << input;
    // Past 80 lines, the rest are counted; the heading is written once.
    std::string borders = "head\n";
    std::string kept = "head";
    for (int i = 0; i < 85; ++i) borders += "|--|\n";
    // Here the heading is part of the limit: 1 heading and 79 borders make 80 lines, and 85 - 79 =
    // 6 borders remain to be counted.
    for (int i = 0; i < 79; ++i) kept += "\n|--|";
    EXPECT_EQ(compact_cloudformation(borders), kept + "\n(6 further listing lines suppressed)");
}

}  // namespace
}  // namespace zantibrel
