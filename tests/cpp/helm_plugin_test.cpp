#include "plugins/helm_plugin/helm_plugin.hpp"

#include <gtest/gtest.h>

#include "plugin_harness.hpp"

namespace zantibrel {
namespace {

TEST(HelmPlugin, UpgradeBecomesTheCommandAndOneStatusLine) {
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
              "NAME: web | LAST DEPLOYED: Mon May 1 10:00:00 2024 | NAMESPACE: prod | STATUS: deployed | REVISION: 3");
    EXPECT_EQ(out.plugin_name, "helm");
}

TEST(HelmPlugin, DetectsItsKeywordsAndNothingInAnEmptySlice) {
    const HelmPlugin plugin;
    const std::pair<std::string_view, bool> cases[] = {{"RELEASE \"web\" has been upgraded", true},
                                                       {"Last Deployed: today", true},
                                                       {"release web", false},
                                                       {"", false},
                                                       {"pin the release \"v2\" tag first", false},
                                                       {"$ helm upgrade web ./chart", true}};
    for (const auto& [text, matched] : cases) {
        SliceInput slice;
        slice.text_storage = text;
        EXPECT_EQ(plugin.detect(slice), (Detection{matched, 0.9f})) << text;
    }
}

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
              "RES: configmap/api-config,deployment/api,service/api");
}

TEST(CompactHelm, OutputWithoutStatusGetsOneLineWhenItCan) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        // "rollback" names a failure, so a rollback's lines are status parts
        // and the output never gets as far as its own one-line form.
        {"$ helm rollback web 2\nRollback was a success! Happy Helming!\n",
         "$ helm rollback web 2\n$ helm rollback web 2 | Rollback was a success! Happy Helming!"},
        {"$ helm repo update\n...Successfully got an update from \"a\"\n...Successfully got an update from \"b\"\n"
         "...successfully got an update from \"c\"\nUpdate Complete.\n",
         "$ helm repo update\nREPO_UPDATE: repos=2"},
        {"$ helm dep build\nDownloading a\nDownloading b\nSaving 2 charts\n", "$ helm dep build\nDEPS: downloads=2"},
        {"$ helm dep build\nDownloading a\nSaving it\nversion.BuildInfo{Version:\"v3.14\"}\n",
         "$ helm dep build\nversion.BuildInfo{Version:\"v3.14\"}"},
        {"$ helm uninstall web\nrelease \"web\"   uninstalled\n", "$ helm uninstall web\nrelease \"web\" uninstalled"},
        {"$ helm uninstall web\nUninstalled web\n", "$ helm uninstall web\nUninstalled web\n"},
        {"$ helm list\nweb  prod\n", "$ helm list\nweb  prod\n"},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(compact_helm(input), expected) << input;
}

}  // namespace
}  // namespace zantibrel
