#include "plugins/kubernetes_docker_plugin/kubernetes_docker_plugin.hpp"

#include <gtest/gtest.h>

#include "plugin_harness.hpp"

namespace zantibrel {
namespace {

Detection detect(std::string_view text) { return testing::detect_in(KubernetesDockerPlugin(), text); }

const std::string kCommit = "3f786850e387550fdab836ed7e6dc881de23001b";

TEST(KubernetesDockerPlugin, ScoresEachTelltaleAndClaimsOnlyAboveThePlainId) {
    const std::pair<std::string, Detection> cases[] = {
        {"kube-system/coredns-7zq9xmkp4r-abcde Running", {true, 0.5f}},
        {"default/web-1 Running", {false, 0.0f}},
        {"commit " + kCommit, {false, 0.3f}},
        {"commit 3F786850E387550FDAB836ED7E6DC881DE23001B", {false, 0.0f}},
        {"step one\nRUN Docker Build .\n", {true, 0.5f}},
        {"then Kubectl Apply -f app.yaml", {true, 0.5f}},
        {"docker build . && kubectl apply -f app.yaml", {true, 1.0f}},
        {"  {\"message\": \"started\"}", {true, 0.6f}},
        {"x {\"message\": \"started\"}", {false, 0.0f}},
        {"{\"message\":1} docker build kubectl apply default/web-7zq9xmkp4r-x2k4q " + kCommit, {true, 1.0f}},
        {"", {false, 0.0f}},
        // The shortest pod part, and texts just short of one.
        {"ns/a-abcde-fghij", {true, 0.5f}},
        {"ns/a-abcde-fghi", {false, 0.0f}},
        {"/a-abcde-fghij", {false, 0.0f}},
        {"ns /a-abcde-fghij", {false, 0.0f}},
        {"-/a-abcde-fghij", {true, 0.5f}},
        {"\u00e9/\u00e9-abcde-fghij", {true, 0.5f}},
        {"ns/a/a-abcde-fghij", {true, 0.5f}},
        {"ns/a-abcde.x-fghij", {false, 0.0f}},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(detect(text), expected) << text;
    EXPECT_FLOAT_EQ(kubernetes_docker_score("{\"message\":1} docker build kubectl apply default/web-7zq9xmkp4r-x2k4q " +
                                            kCommit),
                    2.4f);
}

TEST(KubernetesDockerPlugin, PodsAndIdsBecomePlaceholders) {
    testing::PluginHarness harness;
    const std::string input = "kubectl rollout restart deployment.apps/web\n"
                              "default/web-7zq9xmkp4r-x2k4q Terminating\n"
                              "default/web-7zq9xmkp4r-b8m2n Running image " + kCommit + "\n"
                              "too long " + std::string(65, 'a') + " kept\n";
    const PluginOutput out = harness.run(KubernetesDockerPlugin(), input);
    EXPECT_EQ(testing::only_text(out), "kubectl rollout restart deployment.apps/web\n"
                                       "$PK1/$P1 Terminating\n"
                                       "$PK1/$P2 Running image $P3\n"
                                       "too long " + std::string(65, 'a') + " kept\n");
    EXPECT_EQ(out.plugin_name, "kubernetes_docker");
    const Dictionary dict = harness.manager->build_dictionary();
    EXPECT_EQ(*dict.packages.find("$PK1"), "default");
    EXPECT_EQ(*dict.paths.find("$P1"), "web-7zq9xmkp4r-x2k4q");
    EXPECT_EQ(*dict.paths.find("$P3"), kCommit);
}

TEST(KubernetesDockerPlugin, WithoutADictionaryTheTextStays) {
    const PluginContext context(nullptr);
    const std::string input = "default/web-7zq9xmkp4r-x2k4q " + kCommit + "\n";
    EXPECT_EQ(tokenize_container_ids(input, KubernetesDockerConfig{}, context), input);
}

TEST(KubernetesDockerPlugin, JsonMessageBranchTakesTheFirstStringOfTheMessageKeys) {
    const PluginContext context(nullptr);
    KubernetesDockerConfig config;
    config.extract_json_message = true;
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"{\"log\": \"line one\", \"stream\": \"stdout\"}\nnext line", "line one"},
        {"{\"message\": 5, \"content\": \"from content\", \"msg\": \"m\"}", "from content"},
        {"{\"level\": \"info\"}", "{\"level\": \"info\"}"},
        {"[1] {\"log\": ", "[1] {\"log\": "},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(tokenize_container_ids(input, config, context), expected);
}

TEST(KubernetesDockerPlugin, NormalizeMarksIdsAndAddressesAndConfigureTakesItsOwnRecord) {
    KubernetesDockerPlugin plugin;
    EXPECT_EQ(plugin.normalize("pull " + kCommit + " from 10.0.12.7:80 v1.2.3.4.5"),
              "pull [ID] from [IP]:80 v1.[IP]");
    EXPECT_EQ(plugin.configure(std::any(42)), "Invalid config type");
    EXPECT_TRUE(plugin.config().tokenize_pods);
    EXPECT_EQ(plugin.configure(std::any(KubernetesDockerConfig{false, true, true})), std::nullopt);
    EXPECT_FALSE(plugin.config().tokenize_pods);
    EXPECT_TRUE(plugin.config().extract_json_message);
}

}  // namespace
}  // namespace zantibrel
