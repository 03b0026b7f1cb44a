#include "plugins/pulumi_plugin/pulumi_plugin.hpp"

#include <gtest/gtest.h>

#include "plugin_harness.hpp"

namespace zantibrel {
namespace {

TEST(PulumiPlugin, DetectsItsKeywordsAndNothingInAnEmptySlice) {
    const PulumiPlugin plugin;
    const std::pair<std::string_view, bool> cases[] = {
        {"Previewing update (dev)", true}, {"   pulumi:pulumi:Stack  app-dev", true}, {"pulumi", false}, {"", false}};
    for (const auto& [text, matched] : cases) {
        SliceInput slice;
        slice.text_storage = text;
        EXPECT_EQ(plugin.detect(slice), (Detection{matched, 0.9f})) << text;
    }
}

TEST(CompactPulumi, CountsOperationsAfterSummaryFailureAndCountedLines) {
    const std::string input =
        "Previewing update (dev)\n"
        "     Type                 Name        Plan\n"
        " +   pulumi:pulumi:Stack  app-dev     create\n"
        " +   aws:s3:Bucket        logs        create\n"
        " ~   aws:iam/role:Role    ci          update\n"
        " +   aws:ec2:Instance     web         create\n"
        "error: update failed\n"
        "Resources:\n"
        "    + 3 to   create\n"
        "Resources:   +3   ~1\n";
    testing::PluginHarness harness;
    const PulumiPlugin plugin;
    const std::string compacted = testing::only_text(harness.run(plugin, input));
    const std::string stack = harness.manager->intern_path("pulumi:pulumi:Stack app-dev");
    const std::string bucket = harness.manager->intern_path("aws:s3:Bucket logs");
    const std::string role = harness.manager->intern_path("aws:iam");
    const std::string instance = harness.manager->intern_path("aws:ec2:Instance web");
    EXPECT_EQ(compacted,
              "Previewing update (dev)\n"
              "(1 other lines suppressed)\n"
              "error: update failed\n"
              "Resources:\n"
              "    + 3 to   create\n"
              "Resources: +3 ~1\n"
              "OPS: +3 ~1 -0\n"
              "A " +
                  stack +
                  " create\n"
                  "A " +
                  bucket +
                  " create\n"
                  "M " +
                  role +
                  "/role:Role ci update\n"
                  "A " +
                  instance + " create");
    EXPECT_EQ(stack, "$P1");
}

// Under "Diagnostics:" each resource's header and every line it reported
// (a multi-error's causes after a tab, their continuations) stand as
// written, up to the next line no deeper than the heading; every other line
// left out is counted where it stood.
TEST(CompactPulumi, KeepsDiagnosticsAsWrittenAndCountsWhatItLeavesOut) {
    const PluginContext no_dictionary(nullptr);
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"Diagnostics:\n  aws:ec2:Instance (web):\n    error: 1 error occurred:\n"
         "    \t* creating EC2 Instance: InvalidAMIID.Malformed\n\n  pulumi:pulumi:Stack (infra-dev):\n"
         "    error: update failed\n",
         "Diagnostics:\n  aws:ec2:Instance (web):\n    error: 1 error occurred:\n"
         "    \t* creating EC2 Instance: InvalidAMIID.Malformed\n  pulumi:pulumi:Stack (infra-dev):\n"
         "    error: update failed"},
        {"Updating (dev)\n     Type                 Name       Status\n"
         " +   pulumi:pulumi:Stack  infra-dev  **failed**\nDiagnostics:\n  aws:s3:Bucket (logs):\n"
         "    error: 2 errors occurred:\n    \t* creating S3 Bucket (logs): BucketAlreadyExists\n"
         "    \tstatus code: 409, request id: 9a8b7c6d\n    \t* waiting for tags: timeout\n"
         "Resources:\n    + 1 created\n    3 unchanged\nDuration: 14s\n",
         "Updating (dev)\n     Type                 Name       Status\n +   pulumi:pulumi:Stack  infra-dev  "
         "**failed**\nDiagnostics:\n  "
         "aws:s3:Bucket (logs):\n"
         "    error: 2 errors occurred:\n    \t* creating S3 Bucket (logs): BucketAlreadyExists\n"
         "    \tstatus code: 409, request id: 9a8b7c6d\n    \t* waiting for tags: timeout\nResources:\n"
         "    + 1 created\n    3 unchanged\nDuration: 14s\nOPS: +1 ~0 -0"},
        {"$ pulumi up\n  Diagnostics:\n    pulumi:pulumi:Stack (web-dev):\n      status code: 400\n  Outputs:\n"
         "    url: http\n",
         "$ pulumi up\n  Diagnostics:\n    pulumi:pulumi:Stack (web-dev):\n      status code: 400\n  Outputs:\n"
         "    url: http"},
        {"error: update failed\n    aws:s3:Bucket (logs):\n      \tstatus code: 403\n    done\nDuration: 3s\n",
         "error: update failed\n    aws:s3:Bucket (logs):\n      \tstatus code: 403\n(1 other lines "
         "suppressed)\nDuration: 3s"},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(compact_pulumi(input, no_dictionary), expected) << input;
}

// A resource's rows of one run (CI prints one per status, a replacement
// one per step) are one operation, stated by its latest row; a table's and
// a preview's tree rows are rows; a failing row stays as written, its
// operation not counted (the stack's is: its row tells how the program
// ran); a run's summary closes the run.
TEST(CompactPulumi, OneResourceIsOneOperationHoweverManyRowsItPrints) {
    const PluginContext no_dictionary(nullptr);
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"Updating (dev):\n +  aws:s3:Bucket a creating (0s) \n +  aws:s3:Bucket a created (2s) \n"
         " -  aws:sqs:Queue q deleting (0s) \n -  aws:sqs:Queue q deleted (1s) \n",
         "Updating (dev):\n(2 other lines suppressed)\nOPS: +1 ~0 -1\nA aws:s3:Bucket a created (2s)\n"
         "D aws:sqs:Queue q deleted (1s)"},
        {"Previewing update (dev)\n +   \u251c\u2500 aws:s3:Bucket  a      create\n"
         " +-  \u2502  \u2514\u2500 aws:ec2:Instance  web  replace     [diff: ~ami]\n",
         "Previewing update (dev)\nOPS: +1 ~0 -0 +-1\nA aws:s3:Bucket a create\nR aws:ec2:Instance web replace [diff: "
         "~ami]"},
        {"Updating (dev)\n ++ aws:ec2:Instance web creating replacement (0s) \n +- aws:ec2:Instance web replaced (1s) "
         "\n"
         " ~  aws:iam:Role r updating (0s) \n ~  aws:iam:Role r **updating failed** [diff: ~tags] 1 error\n"
         " ~  aws:s3:Bucket s updated (1s) [diff: ~errorDocument]\n"
         " +  pulumi:pulumi:Stack p-dev **creating failed** 1 error\n",
         "Updating (dev)\n(2 other lines suppressed)\n ~  aws:iam:Role r **updating failed** [diff: ~tags] 1 error\n"
         " +  pulumi:pulumi:Stack p-dev **creating failed** 1 error\nOPS: +1 ~1 -0 +-1\n"
         "R aws:ec2:Instance web replaced (1s)\nM aws:s3:Bucket s updated (1s) [diff: ~errorDocument]"},
        {"Previewing update (dev)\n ~  aws:s3:Bucket a update\nResources:\n    ~ 1 to update\nUpdating (dev)\n"
         " ~  aws:s3:Bucket a updating (0s)\n ~  aws:s3:Bucket a updated (1s)\n",
         "Previewing update (dev)\nResources:\n    ~ 1 to update\nUpdating (dev)\n(1 other lines suppressed)\n"
         "OPS: +0 ~2 -0\n"
         "M aws:s3:Bucket a update\nM aws:s3:Bucket a updated (1s)"},
        // A diff display's step takes its name from the URN among its
        // bracketed lines, its operation's line written where its heading
        // stands; a step no URN names keeps its heading as written and is
        // counted by its sign. The properties under a step are what the
        // plan changes: they stand as written, under their step.
        {"Previewing update (dev):\n    ~ aws:s3/bucketV2:BucketV2: (update)\n        [id=a-1]\n"
         "        [urn=urn:pulumi:dev::p::aws:s3/bucketV2:BucketV2::a]\n      ~ tags: {\n        }\n"
         "    - aws:sqs/queue:Queue: (delete)\n        name: \"q\"\n"
         "    +-aws:ec2/instance:Instance: (replace)\n        "
         "[urn=urn:pulumi:dev::p::aws:ec2/instance:Instance::web]\n",
         "Previewing update (dev):\nM aws:s3/bucketV2:BucketV2 a update\n(2 other lines suppressed)\n"
         "      ~ tags: {\n        }\n    - aws:sqs/queue:Queue: (delete)\n        name: \"q\"\n"
         "R aws:ec2/instance:Instance web replace\n(1 other lines suppressed)\nOPS: +0 ~1 -1 +-1"},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(compact_pulumi(input, no_dictionary), expected) << input;
}

// A diff display's tree: a component's step heads its children's steps,
// each named where it stands; the stack's outputs after "--outputs:--"
// (a change's sign in the columns before its name) stand as written under
// the stack's heading, written for them though the stack stays as it is.
TEST(CompactPulumi, DiffDisplayWritesEachHeadingOverWhatItHeads) {
    const PluginContext no_dictionary(nullptr);
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"Previewing update (dev):\n  pulumi:pulumi:Stack: (same)\n"
         "    [urn=urn:pulumi:dev::p::pulumi:pulumi:Stack::p-dev]\n    ~ aws:lambda/function:Function: (update)\n"
         "        [urn=urn:pulumi:dev::p::aws:lambda/function:Function::fn]\n      ~ memorySize: 128 => 512\n"
         "    --outputs:--\n  + queueUrl: output<string>\n    name    : \"x\"\nResources:\n    ~ 1 to update\n",
         "Previewing update (dev):\n  pulumi:pulumi:Stack: (same)\n(1 other lines suppressed)\n"
         "M aws:lambda/function:Function fn update\n(1 other lines suppressed)\n      ~ memorySize: 128 => 512\n"
         "    --outputs:--\n  + queueUrl: output<string>\n    name    : \"x\"\nResources:\n    ~ 1 to update\n"
         "OPS: +0 ~1 -0"},
        {"Previewing update (dev):\n    + acme:web:Site: (create)\n        "
         "[urn=urn:pulumi:dev::p::acme:web:Site::site]\n"
         "        + aws:s3/bucketV2:BucketV2: (create)\n"
         "            [urn=urn:pulumi:dev::p::acme:web:Site$aws:s3/bucketV2:BucketV2::site-bucket]\n"
         "            bucket: \"b\"\n",
         "Previewing update (dev):\nA acme:web:Site site create\n(1 other lines suppressed)\n"
         "A aws:s3/bucketV2:BucketV2 site-bucket create\n(1 other lines suppressed)\n            bucket: \"b\"\n"
         "OPS: +2 ~0 -0"},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(compact_pulumi(input, no_dictionary), expected) << input;
}

// Each command's output is read on its own: another tool's before pulumi's
// command line comes back as written, and so does what follows pulumi's
// summary and time, and a plan printed as a JSON document. A run begins at
// its heading: the lines above it are another tool's, as written; a heading
// no part of a run follows is no run; and a foreign line inside the outputs
// leaves the values as written.
TEST(CompactPulumi, ReadsOnlyItsOwnCommandsOutput) {
    const PluginContext no_dictionary(nullptr);
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"$ yarn install\n[1/4] Resolving packages...\nerror x\n$ pulumi up --yes\nUpdating (dev)\n"
         " +  aws:s3:Bucket a created (1s)\nResources:\n    + 1 created\n",
         "$ yarn install\n[1/4] Resolving packages...\nerror x\n$ pulumi up --yes\nUpdating (dev)\nResources:\n"
         "    + 1 created\nOPS: +1 ~0 -0\nA aws:s3:Bucket a created (1s)"},
        {"Updating (dev)\n +  aws:s3:Bucket a created (1s)\nResources:\n    + 1 created\nDuration: 2s\n"
         "TASK [setup] ***\nok: [web]\n",
         "Updating (dev)\nResources:\n    + 1 created\nDuration: 2s\nOPS: +1 ~0 -0\nA aws:s3:Bucket a created (1s)\n"
         "TASK [setup] ***\nok: [web]\n"},
        {"goroutine 1 [running]:\nmain.main()\n\t/app/main.go:19 +0x1d\nUpdating (dev)\n"
         " +  aws:s3:Bucket a created (1s)\nResources:\n    + 1 created\n",
         "goroutine 1 [running]:\nmain.main()\n\t/app/main.go:19 +0x1d\nUpdating (dev)\nResources:\n    + 1 created\n"
         "OPS: +1 ~0 -0\nA aws:s3:Bucket a created (1s)"},
        {"==7== Memcheck, a memory error detector\nUpdating (dev)\n==7== HEAP SUMMARY:\n==7==     in use at exit: 0\n",
         "==7== Memcheck, a memory error detector\nUpdating (dev)\n==7== HEAP SUMMARY:\n==7==     in use at exit: 0\n"},
        {"$ pulumi up\nUpdating (dev)\n +  aws:s3:Bucket a created (1s)\nOutputs:\n---\n    id: [secret]\n"
         "diff --git a/x b/x\n    url: \"http\"\nResources:\n    + 1 created\n",
         "$ pulumi up\nUpdating (dev)\nOutputs:\n---\n    id: [secret]\ndiff --git a/x b/x\n    url: "
         "\"http\"\nResources:\n"
         "    + 1 created\nOPS: +1 ~0 -0\nA aws:s3:Bucket a created (1s)"},
        {"$ pulumi preview --json\n{\"steps\": [{\"urn\": \"urn:pulumi:dev::p::pulumi:pulumi:Stack::p-dev\"}]}\n",
         "$ pulumi preview --json\n{\"steps\": [{\"urn\": \"urn:pulumi:dev::p::pulumi:pulumi:Stack::p-dev\"}]}\n"},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(compact_pulumi(input, no_dictionary), expected) << input;
}

TEST(CompactPulumi, RunsWithoutOperationsGetOneLineWhenTheyCan) {
    const PluginContext no_dictionary(nullptr);
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"$ pulumi preview\n    5   unchanged\n", "$ pulumi preview\n5 unchanged"},
        {"$ pulumi preview\nall UNCHANGED\n", "$ pulumi preview\nall UNCHANGED\n"},
        {"$ pulumi stack output\nCurrent stack outputs (2):\n  url  : http\n  id : 7\nx : y\n",
         "$ pulumi stack output\nOUTPUTS: 3"},
        {"$ pulumi plugin install\n[resource] Successfully installed plugin aws   6.0.0\n",
         "$ pulumi plugin install\n[resource] Successfully installed plugin aws 6.0.0"},
        {"$ pulumi version\nv3.100.0\n", "$ pulumi version\nv3.100.0"},
        {"v3.100.0\n", "v3.100.0\n"},
        {"$ pulumi whoami\nalice\n", "$ pulumi whoami\nalice\n"},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(compact_pulumi(input, no_dictionary), expected) << input;
}

}  // namespace
}  // namespace zantibrel
