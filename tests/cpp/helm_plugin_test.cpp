/*
 * Compares what HelmPlugin and compact_helm make of helm output with the text expected, mostly as
 * whole strings. Commands stay, status fields join into one line split by " | ", failing rows and
 * error lines are kept, and what is left out gives way to a count in parentheses. The first tests
 * go through the plugin, once as a full run and once as detection alone. The rest call
 * compact_helm directly, on single commands, rendered manifests, notes, resource tables and output
 * mixed with that of other tools.
 */
#include "plugins/helm_plugin/helm_plugin.hpp"

#include <gtest/gtest.h>

#include "plugin_harness.hpp"

namespace zantibrel {
namespace {

// The command line is recognised without a prompt before it. The one line dropped is the upgrade
// message, and its count stands where the message stood, between the command and the status line.
// Space runs inside a field shrink to one space, so "May  1" becomes "May 1".
TEST(HelmPlugin, UpgradeBecomesTheCommandOneStatusLineAndACount) {
    const std::string input =
        "helm upgrade --install web ./chart\n"
        "Release \"web\" has been upgraded. Happy Helming!\n"
        "NAME: web\n"
        "LAST DEPLOYED: Mon May  1 10:00:00 2024\n"
        "NAMESPACE: prod\n"
        "STATUS: deployed\n"
        "REVISION: 3\n";
    testing::PluginHarness harness;
    const HelmPlugin plugin;
    const PluginOutput out = harness.run(plugin, input);
    EXPECT_EQ(testing::only_text(out),
              "helm upgrade --install web ./chart\n"
              "(1 other lines suppressed)\n"
              "NAME: web | LAST DEPLOYED: Mon May 1 10:00:00 2024 | NAMESPACE: prod | STATUS: deployed | REVISION: 3");
    EXPECT_EQ(out.plugin_name, "helm");
}

TEST(HelmPlugin, DetectsItsKeywordsAndNothingInAnEmptySlice) {
    const HelmPlugin plugin;
    // Letter case does not matter, as the first two texts show. The word release with a quoted
    // name is not enough: the fifth text holds both and is no match, while the first also says
    // that the release has been upgraded.
    const std::pair<std::string_view, bool> cases[] = {{"RELEASE \"web\" has been upgraded", true},
                                                       {"Last Deployed: today", true},
                                                       {"release web", false},
                                                       {"", false},
                                                       {"pin the release \"v2\" tag first", false},
                                                       {"$ helm upgrade web ./chart", true}};
    for (const auto& [text, matched] : cases) {
        SliceInput slice;
        slice.text_storage = text;
        // The confidence is 0.9 without a match too, so only the matched flag tells the two
        // outcomes apart.
        EXPECT_EQ(plugin.detect(slice), (Detection{matched, 0.9f})) << text;
    }
}

// A resource is listed by its first word alone: service/api with columns and the bare service/api
// are one entry, and sorting puts configmap first although the input starts with a service. The
// error under NOTES: moves to the status line with its inner spacing untouched, whereas the STATUS
// field is collapsed. The moved line is not counted as left out, so the notes count is 2: the
// heading and the docs line.
TEST(CompactHelm, ResourcesAreDistinctAndSortedFailuresJoinTheStatus) {
    const std::string input =
        "$ helm install api ./api\n"
        "NAME:\n"
        "STATUS:   failed\n"
        "service/api   ClusterIP   10.0.0.1\n"
        "configmap/api-config\n"
        "deployment/api  1/1\n"
        "service/api\n"
        "NOTES:\n"
        "  Error:   probe   timed out\n"
        "  Visit the docs\n";
    EXPECT_EQ(compact_helm(input),
              "$ helm install api ./api\n"
              "NAME: | STATUS: failed | Error:   probe   timed out\n"
              "RES: configmap/api-config,deployment/api,service/api\n"
              "(2 notes lines suppressed)");
}

// The repo lines are matched with their letter case: the lower-case one is not counted, so
// repos=2, and it joins "Update Complete." in the count of 2 other lines. In the case with a
// version line no download count is written, and the download and saving lines fall under the
// other lines. An expected text that still ends in a line break is the input itself handed back;
// the compacted forms end without one.
TEST(CompactHelm, OutputWithoutStatusGetsOneLineWhenItCan) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        // "rollback" names a failure, so a rollback's lines are status parts
        // and the output never gets as far as its own one-line form; the
        // command is one of them, written once: one line is no compaction.
        {"$ helm rollback web 2\nRollback was a success! Happy Helming!\n",
         "$ helm rollback web 2\nRollback was a success! Happy Helming!\n"},
        // A count stands where the first line it counts stood; the lines it
        // does not count are counted by a note.
        {"$ helm repo update\n...Successfully got an update from \"a\"\n...Successfully got an update from \"b\"\n"
         "...successfully got an update from \"c\"\nUpdate Complete.\n",
         "$ helm repo update\nREPO_UPDATE: repos=2\n(2 other lines suppressed)"},
        {"$ helm repo update\nHang tight while we grab the latest\nUpdate Complete.\n",
         "$ helm repo update\n(2 other lines suppressed)\nREPO_UPDATE: repos=0"},
        {"$ helm dep build\nDownloading a\nDownloading b\nSaving 2 charts\n",
         "$ helm dep build\nDEPS: downloads=2\n(1 other lines suppressed)"},
        {"$ helm dep build\nDownloading a\nSaving it\nversion.BuildInfo{Version:\"v3.14\"}\n",
         "$ helm dep build\n(2 other lines suppressed)\nversion.BuildInfo{Version:\"v3.14\"}"},
        {"$ helm uninstall web\nrelease \"web\"   uninstalled\n", "$ helm uninstall web\nrelease \"web\" uninstalled"},
        {"$ helm uninstall web\nUninstalled web\n", "$ helm uninstall web\nUninstalled web\n"},
        {"$ helm list\nweb  prod\n", "$ helm list\nweb  prod\n"},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(compact_helm(input), expected) << input;
}

// Lines of hooks and manifests pass through in their order, with their indentation and blank
// lines, since these are part of the YAML. Around them the usual rules hold: fields are joined and
// notes are counted.
TEST(CompactHelm, KeepsRenderedDocumentsAsWrittenAndCountsWhatItLeavesOut) {
    struct Case {
        // Printed when a comparison fails, so it states the rule that the case holds.
        const char* name;
        std::string input;
        std::string expected;
    };
    // Headings are part of the counts. Three notes lines are NOTES: and the two lines under it.
    // Six resource table lines are RESOURCES:, two "==>" lines, two rows of column names and the
    // healthy web row; the failing pod row is not among them because it has moved to the status
    // line.
    const Case cases[] = {
        {"an install: the first line is a status field, written once; the notes counted",
         testing::lines_text({"NAME: web", "LAST DEPLOYED: Mon Jun 10 12:00:00 2024", "NAMESPACE: default",
                              "STATUS: deployed", "REVISION: 1",
                              "NOTES:", "1. Get the application URL by running these commands:",
                              "  echo \"Visit http://127.0.0.1:8080 to use your application\""}),
         "NAME: web | LAST DEPLOYED: Mon Jun 10 12:00:00 2024 | NAMESPACE: default | STATUS: deployed | REVISION: 1\n"
         "(3 notes lines suppressed)"},
        {"a dry run: its hooks and manifests are content, a failure word in them stays in place",
         testing::lines_text({"$ helm install web ./web --dry-run", "NAME: web", "STATUS: pending-install",
                              "HOOKS:", "---", "# Source: web/templates/tests/test.yaml", "kind: Pod",
                              "MANIFEST:", "---", "# Source: web/templates/deployment.yaml", "kind: Deployment",
                              "spec:", "  template:", "", "    spec:", "      failureThreshold: 3",
                              "NOTES:", "1. Get the application URL", "  echo http://127.0.0.1:8080"}),
         "$ helm install web ./web --dry-run\n"
         "NAME: web | STATUS: pending-install\n"
         "HOOKS:\n---\n# Source: web/templates/tests/test.yaml\nkind: Pod\n"
         "MANIFEST:\n---\n# Source: web/templates/deployment.yaml\nkind: Deployment\nspec:\n  template:\n\n"
         "    spec:\n      failureThreshold: 3\n"
         "(3 notes lines suppressed)"},
        {"a failed release's status: its resource tables counted, a failing row joins the status",
         testing::lines_text({"NAME: web", "STATUS: failed", "REVISION: 2", "RESOURCES:", "==> v1/Service",
                              "NAME   TYPE        CLUSTER-IP    PORT(S)", "web    ClusterIP   10.96.0.15    80/TCP",
                              "==> v1/Pod(related)", "NAME        READY   STATUS   RESTARTS",
                              "web-6d4cf   0/1     Error    5", "NOTES:", "See the logs"}),
         "NAME: web | STATUS: failed | REVISION: 2 | web-6d4cf   0/1     Error    5\n"
         "(6 resource table lines suppressed)\n"
         "(2 notes lines suppressed)"},
        {"documents without a status block: their apiVersion is no version report",
         testing::lines_text({"$ helm get hooks web", "MANIFEST:", "---", "apiVersion: v1", "kind: Pod"}),
         "$ helm get hooks web\nMANIFEST:\n---\napiVersion: v1\nkind: Pod"},
        {"lines another tool printed before the release are counted where they stood, helm's command kept",
         testing::lines_text({"$ make deploy", "Deploying to cluster prod-eu-1", "Using context prod",
                              "$ helm upgrade --install web ./web", "Release \"web\" has been upgraded. Happy Helming!",
                              "NAME: web", "STATUS: deployed", "REVISION: 4"}),
         "$ make deploy\n(2 other lines suppressed)\n$ helm upgrade --install web ./web\n(1 other lines suppressed)\n"
         "NAME: web | STATUS: deployed | REVISION: 4"},
    };
    for (const Case& c : cases) EXPECT_EQ(compact_helm(c.input), c.expected) << c.name;
}

// Notes have no closing mark of their own, so their end has to be told from the line that follows.
// Ending them too late would swallow another command's output into the count; ending them too
// early would let the notes' own text through.
TEST(CompactHelm, TheNotesEndAtACommandLineAndTheNextCommandsOutputComesBackInItsPlace) {
    const std::string install = testing::lines_text({"$ helm install web ./web", "NAME: web", "STATUS: deployed",
                                                     "NOTES:", "1. Get the application URL:", "  echo http://web"});
    // The count is 3, the heading and its two lines. It ends in a line break here because the next
    // command's output comes after it.
    const std::string install_compacted =
        "$ helm install web ./web\nNAME: web | STATUS: deployed\n(3 notes lines suppressed)\n";
    // The failing row has to come back under its own command with its columns as they are, not
    // pulled up into helm's status line.
    const std::string pods =
        "NAME        READY   STATUS             RESTARTS   AGE\nweb-6d4cf   0/1     CrashLoopBackOff   5          5m";
    // Each pair is the text that follows the install and the text that must stand for it in the
    // result. The prompt may be "$", "+" or a user, host and directory before the "$". After a
    // second helm command the fields are joined anew, so "Phase:          Failed" ends up in that
    // command's status line and not in the install's.
    const std::pair<std::string, std::string> cases[] = {
        {"$ kubectl get pods\n" + pods, "$ kubectl get pods\n" + pods},
        {"+ kubectl get pods\n" + pods, "+ kubectl get pods\n" + pods},
        {"me@box:~/deploy$ kubectl get pods\n" + pods, "me@box:~/deploy$ kubectl get pods\n" + pods},
        {"$ curl -si http://web/\nHTTP/1.1 503 Service Unavailable\n\nno healthy upstream",
         "$ curl -si http://web/\nHTTP/1.1 503 Service Unavailable\n\nno healthy upstream"},
        // a helm command's output is helm's again, its status on a line of its own
        {"$ helm test web\nNAME: web\nSTATUS: deployed\nPhase:          Failed",
         "$ helm test web\nNAME: web | STATUS: deployed | Phase: Failed"},
        // another tool's first line ends the notes as a command line does
        {"Updating (dev)\n\n +   aws:s3:Bucket   bucket0   created (8s)\nDuration: 9s",
         "Updating (dev)\n\n +   aws:s3:Bucket   bucket0   created (8s)\nDuration: 9s"},
        {"commit 3f4e5d6c7b8a9f0e1d2c3b4a5f6e7d8c9b0a1f2e (HEAD -> main)\nAuthor: Ana <ana@example.com>",
         "commit 3f4e5d6c7b8a9f0e1d2c3b4a5f6e7d8c9b0a1f2e (HEAD -> main)\nAuthor: Ana <ana@example.com>"},
        // an indented command, or a line that opens with a tool's word, is the notes' own text
        {"  $ kubectl get svc -w web", "(4 notes lines suppressed)"},
        {"commit the values you changed", "(4 notes lines suppressed)"},
        {"Updating (dev) takes a minute", "(4 notes lines suppressed)"},
    };
    for (const auto& [after, expected] : cases) {
        const std::string input = install + after;
        std::string compacted = compact_helm(input);
        // An expected text that opens with "(" is itself the notes count. There the added line
        // belongs to the notes, so 3 becomes 4, and install_compacted cannot be the prefix because
        // it already ends with a count of 3.
        EXPECT_EQ(compacted, expected.starts_with('(')
                                 ? "$ helm install web ./web\nNAME: web | STATUS: deployed\n" + expected
                                 : install_compacted + expected)
            << after;
    }
}

TEST(CompactHelm, ANotesKeyOfARenderedDocumentOpensNoNotes) {
    // The NOTES: key stands at the start of its line, just as helm's own heading does. What comes
    // next differs: an indented value under the key, an unindented line under the heading. Taken
    // for the heading, the key would cost the rest of the manifest, the Service document included.
    const std::string manifest =
        testing::lines_text({"MANIFEST:", "---", "kind: ConfigMap", "NOTES:", "  first: read me", "data:", "  a: b",
                             "---", "kind: Service", "spec:", "  type: ClusterIP"});
    // The first result loses only the final line break. In the other two a real heading follows
    // the manifest, and the count of 2 covers that heading and its single line; the third also
    // shows that a command line ends these notes.
    const std::pair<std::string, std::string> cases[] = {
        {testing::lines_text({"NAME: web", "STATUS: pending-install"}) + manifest,
         "NAME: web | STATUS: pending-install\n" + manifest.substr(0, manifest.size() - 1)},
        {testing::lines_text({"NAME: web", "STATUS: pending-install"}) + manifest + "NOTES:\n1. Visit the docs\n",
         "NAME: web | STATUS: pending-install\n" + manifest + "(2 notes lines suppressed)"},
        {testing::lines_text({"NAME: web", "STATUS: pending-install"}) + manifest +
             "NOTES:\n1. Visit\n$ kubectl get cm\nNAME   DATA",
         "NAME: web | STATUS: pending-install\n" + manifest +
             "(2 notes lines suppressed)\n$ kubectl get cm\nNAME   DATA"},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(compact_helm(input), expected) << input;
    // in the last document: helm writes its notes trimmed, so no indented line follows its heading
    const std::string last = testing::lines_text(
        {"NAME: web", "MANIFEST:", "---", "kind: ConfigMap", "NOTES:", "  first: read me", "data:", "  a: b"});
    // With a lone NAME field there is nothing to join and nothing to count, so the text comes back
    // whole except for its final line break.
    EXPECT_EQ(compact_helm(last), last.substr(0, last.size() - 1));
}

TEST(CompactHelm, ARowInAFailingStateStaysWhereItStoodWhateverTheReleaseSays) {
    // The release says deployed in each round, so a row has to be judged by its own state.
    // Pending, ContainerCreating and Terminating can be passing states of a sound pod, and their
    // rows are kept as well.
    const char* const states[] = {
        "CrashLoopBackOff",           "ImagePullBackOff", "ErrImagePull", "OOMKilled",         "Init:CrashLoopBackOff",
        "CreateContainerConfigError", "Evicted",          "Pending",      "ContainerCreating", "Terminating"};
    for (const char* state : states) {
        const std::string row = "web-6d4cf-x2x9k   0/1     " + std::string(state);
        // The row under test stands between two healthy ones, so a result that kept the whole
        // table would not pass either.
        const std::string input = testing::lines_text(
            {"NAME: web", "STATUS: deployed", "RESOURCES:", "==> v1/Pod(related)", "NAME              READY   STATUS",
             "web-6d4cf-aaaaa   1/1     Running", row, "done-6d4cf-bbbbb  0/1     Completed"});
        const std::string compacted = compact_helm(input);
        // a state the error words name joins the status line, any other stays as its row
        EXPECT_TRUE(compacted.find("\n" + row + "\n") != std::string::npos ||
                    compacted.starts_with("NAME: web | STATUS: deployed | " + row))
            << compacted;
        // The healthy rows are known by the endings of their names and must be gone. The Completed
        // row shows 0/1 as well, so the ready count alone does not make a row a failing one.
        EXPECT_EQ(compacted.find("aaaaa"), std::string::npos) << compacted;
        EXPECT_EQ(compacted.find("bbbbb"), std::string::npos) << compacted;
    }
}

}  // namespace
}  // namespace zantibrel
