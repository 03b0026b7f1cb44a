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

}  // namespace
}  // namespace zantibrel
