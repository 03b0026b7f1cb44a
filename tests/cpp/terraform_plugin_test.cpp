#include "plugins/terraform_plugin/terraform_plugin.hpp"

#include <gtest/gtest.h>

#include "plugin_harness.hpp"

namespace zantibrel {
namespace {

TEST(TerraformPlugin, PlanBecomesCountsActionsAndComputedValues) {
    const std::string input =
        "Terraform will perform the following actions:\n"
        "  # aws_instance.web will be created\n"
        "  + resource \"aws_instance\" \"web\" {\n"
        "      + id = (known after apply)\n"
        "    }\n"
        "Plan: 1 to add, 0 to change, 0 to destroy.\n";
    testing::PluginHarness harness;
    const TerraformPlugin plugin;
    const PluginOutput out = harness.run(plugin, input);
    EXPECT_EQ(testing::only_text(out),
              "Terraform will perform the following actions:\nPLAN: +1 ~0 -0\nA $P1\ncomputed: 1 attrs");
    EXPECT_EQ(harness.manager->path_for_token("$P1"), "aws_instance.web");
    EXPECT_EQ(out.plugin_name, "terraform");
}

TEST(TerraformPlugin, DetectsPlanLinesAndNothingInAnEmptySlice) {
    const TerraformPlugin plugin;
    const std::pair<std::string_view, bool> cases[] = {{"Plan: 2 to add, 0 to change, 0 to destroy.", true},
                                                       {"$ TERRAFORM APPLY -auto-approve", true},
                                                       {"planning", false},
                                                       {"the plan: rewrite the parser", false},
                                                       {"we ran terraform apply yesterday", false},
                                                       {"Terraform will perform the following actions:", true},
                                                       {"", false}};
    for (const auto& [text, matched] : cases) {
        SliceInput slice;
        slice.text_storage = text;
        EXPECT_EQ(plugin.detect(slice), (Detection{matched, 0.9f})) << text;
    }
}

TEST(CompactTerraform, LastPlanLeadsAndFailuresKeepTheirPlaceAmongActions) {
    const std::string input =
        "$ terraform plan -out=tfplan\n"
        "Plan: 9 to add, 9 to change, 9 to destroy.\n"
        "  # module.net.aws_subnet.a[0] will be destroyed and then created again\n"
        "  # aws_db.main must be replaced\n"
        "Error: Invalid   reference\n"
        "  # data.aws_ami.ubuntu will be read during apply\n"
        "  # aws_s3.logs will be updated in-place\n"
        "  # aws_iam_role.ci will be replaced\n"
        "  # x.y will be destroyed\n"
        "      ~ arn = (known after apply)\n"
        "      + id  = (known after apply)\n"
        "Plan: 1 to add, 2 to change, 3 to destroy.\n";
    const PluginContext no_dictionary(nullptr);
    EXPECT_EQ(compact_terraform(input, no_dictionary),
              "$ terraform plan -out=tfplan\n"
              "PLAN: +1 ~2 -3\n"
              "A module.net.aws_subnet.a[0]\n"
              "Error: Invalid   reference\n"
              "* data.aws_ami.ubuntu\n"
              "M aws_s3.logs\n"
              "R aws_iam_role.ci\n"
              "D x.y\n"
              "computed: 2 attrs");
}

TEST(CompactTerraform, AddressesBecomePlaceholdersSlashesIncluded) {
    testing::PluginHarness harness;
    const std::string input =
        "$ terraform apply\n"
        "  # module.app/aws_lambda.handler will be created\n"
        "  # x.y will be created\n";
    const std::string dir = harness.manager->intern_path("module.app");
    EXPECT_EQ(compact_terraform(input, harness.context), "$ terraform apply\nA " + dir + "/aws_lambda.handler\nA x.y");
}

TEST(CompactTerraform, RunsWithoutActionsGetOneLineWhenTheyCan) {
    const PluginContext no_dictionary(nullptr);
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"$ terraform plan\nNo changes. Your infrastructure matches.\n", "$ terraform plan\nST:[CLEAN]"},
        {"$ terraform plan\nx.y: Refreshing state... [id=1]\nNo changes. Your infrastructure matches.\n",
         "$ terraform plan\n(1 progress lines suppressed)\nST:[CLEAN]"},
        {"$ terraform plan\nNo changes.\nError: state   locked\n", "$ terraform plan\nError: state   locked"},
        {"$ terraform import a.b id\nImport successful!\n", "$ terraform import a.b id\nIMPORT: successful"},
        {"$ terraform workspace select dev\nSwitched to workspace \"dev\".\n  * dev  \n",
         "$ terraform workspace select dev\nWS: * dev"},
        {"$ terraform workspace select dev\nSwitched to workspace \"dev\".\n",
         "$ terraform workspace select dev\nSwitched to workspace \"dev\".\n"},
        {"$ terraform version\nTerraform v1.7.5\non linux_amd64\n", "$ terraform version\nTerraform v1.7.5"},
        {"Terraform v1.7.5\n", "Terraform v1.7.5\n"},
        {"$ terraform fmt\n", "$ terraform fmt\n"},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(compact_terraform(input, no_dictionary), expected) << input;
}

// An apply keeps what it did: each outcome line, a provisioner's output, the
// run's summary and the diagnostic box come back as written; the lines of an
// action still under way are counted where they stood.
TEST(CompactTerraform, ApplyKeepsWhatItDidAndCountsItsProgressWhereItStood) {
    const PluginContext no_dictionary(nullptr);
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"Plan: 2 to add, 0 to change, 0 to destroy.\n"
         "aws_s3_bucket.logs: Creating...\n"
         "aws_s3_bucket.logs: Creation complete after 2s [id=shop-logs]\n"
         "aws_iam_role.app: Creating...\n",
         "Plan: 2 to add, 0 to change, 0 to destroy.\n"
         "PLAN: +2 ~0 -0\n"
         "(1 progress lines suppressed)\n"
         "aws_s3_bucket.logs: Creation complete after 2s [id=shop-logs]\n"
         "(1 progress lines suppressed)"},
        {"$ terraform apply -auto-approve\n"
         "aws_instance.web: Modifying... [id=i-0abc]\n"
         "aws_instance.web: Still modifying... [id=i-0abc, 10s elapsed]\n"
         "aws_instance.web: Still modifying... [id=i-0abc, 20s elapsed]\n"
         "aws_instance.web: Modifications complete after 24s [id=i-0abc]\n"
         "aws_eip.old: Destroying... [id=eipalloc-1]\n"
         "aws_eip.old: Destruction complete after 1s\n"
         "\n"
         "Apply complete! Resources: 0 added, 1 changed, 1 destroyed.\n",
         "$ terraform apply -auto-approve\n"
         "(3 progress lines suppressed)\n"
         "aws_instance.web: Modifications complete after 24s [id=i-0abc]\n"
         "(1 progress lines suppressed)\n"
         "aws_eip.old: Destruction complete after 1s\n"
         "Apply complete! Resources: 0 added, 1 changed, 1 destroyed."},
        {"$ terraform apply\n"
         "module.db.null_resource.seed[\"eu\"]: Creating...\n"
         "module.db.null_resource.seed[\"eu\"]: Provisioning with 'remote-exec'...\n"
         "module.db.null_resource.seed[\"eu\"] (remote-exec): Connecting to remote host via SSH...\n"
         "module.db.null_resource.seed[\"eu\"] (remote-exec):   Host: 10.0.0.5\n"
         "module.db.null_resource.seed[\"eu\"] (local-exec): Executing: [\"/bin/sh\" \"-c\" \"./seed.sh\"]\n"
         "module.db.null_resource.seed[\"eu\"] (local-exec): Loading...\n"
         "module.db.null_resource.seed[\"eu\"]: Creation complete after 3s [id=42]\n",
         "$ terraform apply\n"
         "(2 progress lines suppressed)\n"
         "module.db.null_resource.seed[\"eu\"] (remote-exec): Connecting to remote host via SSH...\n"
         "module.db.null_resource.seed[\"eu\"] (remote-exec):   Host: 10.0.0.5\n"
         "module.db.null_resource.seed[\"eu\"] (local-exec): Executing: [\"/bin/sh\" \"-c\" \"./seed.sh\"]\n"
         "module.db.null_resource.seed[\"eu\"] (local-exec): Loading...\n"
         "module.db.null_resource.seed[\"eu\"]: Creation complete after 3s [id=42]"},
        {"Plan: 1 to add, 0 to change, 0 to destroy.\n"
         "null_resource.x: Creating...\n"
         "\xE2\x95\xB7\n"
         "\xE2\x94\x82 Error: local-exec provisioner error\n"
         "\xE2\x94\x82 \n"
         "\xE2\x94\x82   with null_resource.x,\n"
         "\xE2\x94\x82   on main.tf line 3, in resource \"null_resource\" \"x\":\n"
         "\xE2\x94\x82    3:   provisioner \"local-exec\" {\n"
         "\xE2\x94\x82 Output: applying 0002\n"
         "\xE2\x95\xB5\n",
         "Plan: 1 to add, 0 to change, 0 to destroy.\n"
         "PLAN: +1 ~0 -0\n"
         "(1 progress lines suppressed)\n"
         "\xE2\x95\xB7\n"
         "\xE2\x94\x82 Error: local-exec provisioner error\n"
         "\xE2\x94\x82\n"
         "\xE2\x94\x82   with null_resource.x,\n"
         "\xE2\x94\x82   on main.tf line 3, in resource \"null_resource\" \"x\":\n"
         "\xE2\x94\x82    3:   provisioner \"local-exec\" {\n"
         "\xE2\x94\x82 Output: applying 0002\n"
         "\xE2\x95\xB5"},
        // The first line heads the output as it stands, so it is not counted.
        {"aws_db.main: Still destroying... [id=db-1, 50s elapsed]\n"
         "aws_db.main: Destruction complete after 55s\n"
         "Destroy complete! Resources: 1 destroyed.\n",
         "aws_db.main: Still destroying... [id=db-1, 50s elapsed]\n"
         "aws_db.main: Destruction complete after 55s\n"
         "Destroy complete! Resources: 1 destroyed."},
        // Indented lines are a plan's body (a heredoc's YAML), not the apply's.
        {"$ terraform plan\n"
         "          spring.datasource.url: jdbc:postgresql://db\n"
         "          app.cache: warming...\n"
         "Plan: 1 to add, 0 to change, 0 to destroy.\n",
         "$ terraform plan\nPLAN: +1 ~0 -0"},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(compact_terraform(input, no_dictionary), expected) << input;
}

}  // namespace
}  // namespace zantibrel
