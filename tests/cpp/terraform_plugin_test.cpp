#include "plugins/terraform_plugin/terraform_plugin.hpp"

#include "base/utils/line_rules.hpp"
#include "plugins/terraform_plugin/block_end.hpp"

#include <gtest/gtest.h>

#include "plugin_harness.hpp"

namespace zantibrel {
namespace {

// A plan's changes are its result: the attribute lines, values known only
// after apply among them, stay as written between the action lines.
TEST(TerraformPlugin, PlanKeepsItsChangesAsWrittenBesideItsActionsAndCounts) {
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
              "Terraform will perform the following actions:\nA $P1\n  + resource \"aws_instance\" \"web\" {\n"
              "      + id = (known after apply)\n    }\nPLAN: +1 ~0 -0");
    EXPECT_EQ(harness.manager->path_for_token("$P1"), "aws_instance.web");
    EXPECT_EQ(out.plugin_name, "terraform");
}

// A plan's counts are terraform's where lines of its own shape stand with
// them in its output; alone, or among another tool's lines, they are not.
TEST(TerraformPlugin, DetectsTerraformsOutputAndNoPlanLineAlone) {
    const TerraformPlugin plugin;
    const std::pair<std::string_view, bool> cases[] = {
        {"$ TERRAFORM APPLY -auto-approve", true},
        {"planning", false},
        {"the plan: rewrite the parser", false},
        {"we ran terraform apply yesterday", false},
        {"Terraform will perform the following actions:", true},
        {"", false},
        {"Plan: 2 to add, 0 to change, 0 to destroy.", false},
        {"  # aws_s3_bucket.logs will be created\nPlan: 1 to add, 0 to change, 0 to destroy.", true},
        {"Plan: 1 to add, 0 to change, 0 to destroy.\naws_s3_bucket.logs: Creating...", true},
        {"Plan: 0 to add, 0 to change, 1 to destroy.\n\nDestroy complete! Resources: 1 destroyed.", true},
        {"2026-12-18 10:00:00 INFO deploy started\nPlan: 2 to add, 0 to change, 0 to destroy.\n"
         "2026-12-18 10:00:05 ERROR schema rejected\n2026-12-18 10:00:05 WARN rolling back release 88",
         false},
        // Terraform's shape after its output ended is the next text's.
        {"Plan: 2 to add, 0 to change, 0 to destroy.\n$ ./check.sh\naws_s3_bucket.logs: Creating...", false},
    };
    for (const auto& [text, matched] : cases) {
        SliceInput slice;
        slice.text_storage = text;
        EXPECT_EQ(plugin.detect(slice), (Detection{matched, 0.9f})) << text;
    }
}

// Each plan's counts stand where the plan stood; an action no symbol names
// and a diagnostic printed without colour stay as written.
TEST(CompactTerraform, PlansCountsAndFailuresKeepTheirPlaceAmongActions) {
    const std::string input =
        "$ terraform plan -out=tfplan\n"
        "Plan: 9 to add, 9 to change, 9 to destroy.\n"
        "  # module.net.aws_subnet.a[0] will be destroyed and then created again\n"
        "  # aws_db.main must be replaced\n"
        "Error: Invalid   reference\n"
        "  # data.aws_ami.ubuntu will be read during apply\n"
        "  # aws_s3.logs will be updated in-place\n"
        "  # aws_iam_role.ci is tainted, so must be replaced\n"
        "  # x.y will be destroyed\n"
        "  # aws_sqs_queue.a has moved to aws_sqs_queue.b\n"
        "      ~ arn = (known after apply)\n"
        "      + id  = (known after apply)\n"
        "Plan: 1 to add, 2 to change, 3 to destroy.\n";
    const PluginContext no_dictionary(nullptr);
    EXPECT_EQ(compact_terraform(input, no_dictionary),
              "$ terraform plan -out=tfplan\n"
              "PLAN: +9 ~9 -9\n"
              "A module.net.aws_subnet.a[0]\n"
              "R aws_db.main\n"
              "Error: Invalid   reference\n"
              "  # data.aws_ami.ubuntu will be read during apply\n"
              "M aws_s3.logs\n"
              "R aws_iam_role.ci\n"
              "D x.y\n"
              "  # aws_sqs_queue.a has moved to aws_sqs_queue.b\n"
              "      ~ arn = (known after apply)\n"
              "      + id  = (known after apply)\n"
              "PLAN: +1 ~2 -3");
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

// A quiet run says what kind it was on the line that tells it; its other
// lines stay.
TEST(CompactTerraform, QuietRunsSayWhatKindTheyWereWhereTheLineStood) {
    const PluginContext no_dictionary(nullptr);
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"$ terraform plan\nNo changes. Your infrastructure matches.\n", "$ terraform plan\nST:[CLEAN]"},
        {"$ terraform plan\nx.y: Refreshing state... [id=1]\nNo changes. Your infrastructure matches.\n"
         "Terraform has compared your real infrastructure against your configuration\n",
         "$ terraform plan\n(1 progress lines suppressed)\nST:[CLEAN]\n"
         "Terraform has compared your real infrastructure against your configuration"},
        {"$ terraform plan\nNo changes.\nError: state   locked\n",
         "$ terraform plan\nNo changes.\nError: state   locked"},
        {"$ terraform import a.b id\nImport successful!\n", "$ terraform import a.b id\nIMPORT: successful"},
        {"$ terraform workspace select dev\nSwitched to workspace \"dev\".\n  * dev  \n",
         "$ terraform workspace select dev\nSwitched to workspace \"dev\".\nWS: * dev"},
        {"$ terraform version\nTerraform v1.7.5\non linux_amd64\n",
         "$ terraform version\nTerraform v1.7.5\non linux_amd64"},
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
         "$ terraform plan\n"
         "          spring.datasource.url: jdbc:postgresql://db\n"
         "          app.cache: warming...\n"
         "PLAN: +1 ~0 -0"},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(compact_terraform(input, no_dictionary), expected) << input;
}

// The lines of the text that are not terraform's output, joined.
std::string next_text_lines(std::string_view text) {
    TerraformBlockEnd block;
    std::string next;
    for (const std::string_view line : split_lines_crlf_or_lf(text)) {
        if (block.read(line) == BlockLine::next_text) next.append(line).push_back('\n');
    }
    return next;
}

// terraform's output ends under its closing lines at the first line it does
// not print there, and anywhere at another tool's command line, and opens
// again at a terraform command's line; a line of the next run (its state
// refreshed, a resource's heading) ends it too; before its closing lines,
// and under them its own lines go on: what it indents, its apply, its output values (a
// heredoc's text whatever it reads like), the note under its rule and a
// diagnostic's prose.
TEST(TerraformBlockEnd, OutputEndsWhereTerraformStopsPrinting) {
    const std::string plan =
        "  # aws_instance.web0 will be created\n"
        "  + resource \"aws_instance\" \"web0\" {\n"
        "      + ami = \"ami-123\"\n"
        "    }\n"
        "\n"
        "Plan: 1 to add, 0 to change, 0 to destroy.\n";
    const std::string pods = "NAME   READY   STATUS   RESTARTS   AGE\napi-1  0/1  CrashLoopBackOff  7  15m\n";
    const std::string trace = "Traceback (most recent call last):\n  File \"/app/run.py\", line 12, in <module>\n";
    const std::string log_line = "2026-12-18 10:00:05 WARN rolling back release 88\n";
    const std::string refreshed = "aws_instance.web0: Refreshing state... [id=i-0a1b]\n";
    // The text, and its lines that are the next text's.
    const std::pair<std::string, std::string> cases[] = {
        {"$ terraform plan -no-color\n" + plan + "$ kubectl get pods\n" + pods, "$ kubectl get pods\n" + pods},
        {"+ terraform plan\n" + plan + pods, pods},
        {plan +
             "\nChanges to Outputs:\n  + ip = (known after apply)\n\n\u2500\u2500\u2500\u2500\n\n"
             "Note: You didn't use the -out option to save this plan, so Terraform can't\n"
             "guarantee to take exactly these actions if you run \"terraform apply\" now.\n" +
             pods,
         pods},
        {"aws_s3_bucket.logs: Creation complete after 2s [id=shop-logs]\n\n"
         "Apply complete! Resources: 1 added, 0 changed, 0 destroyed.\n\nOutputs:\n\nbucket = \"shop-logs\"\n"
         "motd = <<EOT\nPlan: 9 to add, 0 to change, 0 to destroy.\nNAME   READY\nEOT\ntags = {\n  \"env\" = "
         "\"prod\"\n}\n"
         "secret = <sensitive>\n" +
             trace,
         trace},
        {"aws_iam_role.app: Creating...\n\u2577\n\u2502 Error: creating IAM Role\n\u2502 \n\u2575\n"
         "HTTP/1.1 503 Service Unavailable\n",
         "HTTP/1.1 503 Service Unavailable\n"},
        {plan +
             "Warning: Check block assertion failed\n\n  on main.tf line 12, in check \"schema\":\n\n"
             "The schema is at v1, expected v2.\n\nError: Reference to undeclared input variable\n\n"
             "An input variable with the name \"missing\" has not been declared. This\n"
             "variable can be declared with a variable \"missing\" {} block.\n" +
             pods,
         pods},
        {"Plan: 2 to add, 0 to change, 0 to destroy.\n" + log_line, log_line},
        // The next run's first lines: the state it refreshes, the heading over a resource's changes.
        {plan + refreshed, refreshed},
        {"bucket = \"shop-logs\"\nsecret = <sensitive>\n" + plan, plan},
        {"Apply complete! Resources: 1 added, 0 changed, 0 destroyed.\n\nOutputs:\n\nip = \"10.0.0.7\"\n" + plan, plan},
        {"$ terraform plan\n" + plan + "$ kubectl get pods\n" + pods +
             "$ terraform apply -auto-approve\naws_instance.web0: Creating...\n",
         "$ kubectl get pods\n" + pods},
        {"+ ./deploy.sh\nDeploying to cluster prod-eu-1\n" + plan, ""},
        {"$ terraform apply\nDeploying to cluster prod-eu-1\n" + pods + plan, ""},
    };
    for (const auto& [text, next] : cases) EXPECT_EQ(next_text_lines(text), next) << text;
}

// What follows terraform's output comes back as written after what the
// compaction made of terraform's lines, up to the next terraform command.
TEST(CompactTerraform, TheNextTextComesBackAsWritten) {
    const PluginContext no_dictionary(nullptr);
    // A progress line of terraform's shape in it is the next text's too.
    const std::string next_text =
        "$ kubectl get pods\n"
        "api-1  0/1  CrashLoopBackOff  7  15m\n"
        "aws_s3_bucket.old: Destroying...\n";
    const std::string input =
        "$ terraform apply -auto-approve\n"
        "aws_s3_bucket.logs: Creating...\n"
        "aws_s3_bucket.logs: Creation complete after 2s [id=shop-logs]\n"
        "Apply complete! Resources: 1 added, 0 changed, 0 destroyed.\n" +
        next_text +
        "$ terraform destroy -auto-approve\n"
        "aws_s3_bucket.old: Destroying...\n"
        "aws_s3_bucket.old: Destruction complete after 1s\n";
    EXPECT_EQ(compact_terraform(input, no_dictionary),
              "$ terraform apply -auto-approve\n"
              "(1 progress lines suppressed)\n"
              "aws_s3_bucket.logs: Creation complete after 2s [id=shop-logs]\n"
              "Apply complete! Resources: 1 added, 0 changed, 0 destroyed.\n" +
                  next_text +
                  "$ terraform destroy -auto-approve\n"
                  "(1 progress lines suppressed)\n"
                  "aws_s3_bucket.old: Destruction complete after 1s");
}

}  // namespace
}  // namespace zantibrel
