/*
 * Tests how the plugin scores a text, decides whether to claim it, and rewrites pod names and ids
 * into placeholders. Scoring adds up separate telltales, and two random tests compare it with
 * slower, plainer references: regular expressions for pods and ids, and one search per phrase for
 * the tool phrases. A table of edge cases then ties the score to the detection and to the shared
 * pre-filter. The remaining tests run the rewrite with and without a dictionary, the JSON message
 * branch, normalization and configuration.
 */
#include "plugins/kubernetes_docker_plugin/kubernetes_docker_plugin.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <span>
#include <string_view>
#include <vector>

#include "base/utils/regex.hpp"
#include "base/utils/text_search.hpp"
#include "core/plugin_dispatcher/detect_prefilter.hpp"
#include "base/utils/unicode_pattern.hpp"
#include "plugin_harness.hpp"

namespace zantibrel {
namespace {

Detection detect(std::string_view text) { return testing::detect_in(KubernetesDockerPlugin(), text); }

// Forty lower-case hex digits, well inside the 12 to 64 an id may have, so it counts as an id
// wherever no word character touches it.
const std::string kCommit = "3f786850e387550fdab836ed7e6dc881de23001b";

// The pod and id patterns over the whole text, the reference the byte scans
// before them must agree with.
TEST(KubernetesDockerPlugin, PodAndIdScoresAgreeWithThePatterns) {
    // The namespace and the pod's first part may hold word characters past ASCII, but the last two
    // parts are ASCII only: five to ten characters, then exactly five.
    const Regex pod(unicode_pattern("(?P<ns>[\\w\\-]+)/(?P<pod>[\\w\\-]+-[a-z0-9]{5,10}-[a-z0-9]{5})"));
    const Regex id("[0-9a-f]{12,64}");
    // The pieces sit on the patterns' limits: "abcde" is the shortest pod part and "0123456789ab"
    // the shortest id, while "cdef" and "7" lengthen either. The accented letter, the combining
    // accent and the Arabic digit are word characters past ASCII, and the no-break space is not,
    // so word edges are tried on both kinds.
    const std::vector<std::string> pieces = {"/", "-", "abcde",  "0123456789ab", "cdef",   "x",      "G", "_",
                                             " ", ".", "\u00e9", "\u0301",       "\u00a0", "\u0663", "7"};
    std::mt19937 random(5);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        for (std::size_t i = random() % 12; i > 0; --i) text += pieces[random() % pieces.size()];
        // The pieces spell no tool phrase and no JSON record, so these two telltales make up the
        // whole score. The floats are compared exactly, here 0.5 plus 0.3 when both are present.
        const float expected = (pod.is_match(text) ? 0.5f : 0.0f) + (id.contains_whole_word(text) ? 0.3f : 0.0f);
        EXPECT_EQ(kubernetes_docker_score(text), expected) << text;
    }
}

// The telltale phrases, each looked for on its own in any case, the
// reference the search by their tails must agree with. The texts hold no pod
// name (every "/" is followed by a space), no id and no JSON record.
TEST(KubernetesDockerPlugin, PhraseScoresAgreeWithLookingForEachPhrase) {
    const std::string_view docker[] = {"docker build",          "docker buildx",        "docker compose",
                                       "docker-compose",        "#1 [internal]",        "=> [internal]",
                                       "writing image sha256:", "naming to docker.io/", "failed to solve:"};
    // The two lists stay apart because each group adds its own 0.5, however many of its phrases
    // occur.
    const std::string_view kubectl[] = {
        "kubectl rollout", "kubectl apply", "kubectl diff", "deployment.apps/",       "statefulset.apps/",
        "daemonset.apps/", "service/",      "configmap/",   "waiting for deployment", "error: deployment"};
    const auto names_any = [](std::string_view text, std::span<const std::string_view> phrases) {
        return std::any_of(phrases.begin(), phrases.end(),
                           [&](std::string_view phrase) { return contains_ignoring_ascii_case(text, phrase); });
    };
    // Whole phrases, their halves and bare tails are mixed so that a tail often stands without its
    // beginning, as "ve:" without "failed to sol". "{internal}" differs from "[internal]" only in
    // the bit that separates upper from lower case, so a search that folds that bit without
    // checking for letters would wrongly accept it.
    const std::vector<std::string> pieces = {
        "docker",
        "DOCKER",
        "Doc",
        "ker",
        " build",
        " BUILDX",
        " compose",
        "-compose",
        "#1 ",
        "=> ",
        "[internal]",
        "[INTERNAL]",
        "{internal}",
        "writing image ",
        "sha256:",
        "naming to ",
        "docker.io/ ",
        "failed to ",
        "solve:",
        "SOLVE:",
        "ve:",
        "kubectl",
        "KUBECTL",
        " rollout",
        " apply",
        " diff",
        "deploy",
        "ment",
        "deployment.apps/ ",
        "STATEFULSET.APPS/ ",
        "daemonset.apps/ ",
        "monset.apps/ ",
        "service/ ",
        "vice/ ",
        "configmap/ ",
        "figmap/ ",
        "waiting for ",
        "error: ",
        "yment",
        "k",
        "K",
        "y",
        "v",
        "w",
        "m",
        "f",
        "[",
        " ",
        "\n",
    };
    std::mt19937 random(36);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        for (std::size_t i = random() % 10; i > 0; --i) text += pieces[random() % pieces.size()];
        // A text naming "docker build" and "docker compose" still gets 0.5 from the first group,
        // and one "kubectl diff" beside them brings it to 1.0.
        const float expected = (names_any(text, docker) ? 0.5f : 0.0f) + (names_any(text, kubectl) ? 0.5f : 0.0f);
        ASSERT_EQ(kubernetes_docker_score(text), expected) << text;
    }
}

TEST(KubernetesDockerPlugin, ScoresEachTelltaleAndClaimsOnlyAboveThePlainId) {
    // A pod name, a docker phrase or a kubectl phrase gives 0.5 and a JSON record 0.6, each enough
    // to claim the text. An id alone gives 0.3 and is not claimed, since many other texts hold
    // hashes. Upper-case hex digits give nothing, and a JSON record counts after leading spaces
    // but not after other text.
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
        {"{\"logGroup\": \"app\", \"n\": 1}", {true, 0.6f}},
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
        // A pod name in a path of several slashes, and one cut by a space.
        {"/var/log/pods/kube-system/coredns-7zq9xmkp4r-abcde/x", {true, 0.5f}},
        {"/var/log/kube-system /coredns-7zq9xmkp4r-abcde", {false, 0.0f}},
        // An id stands as a word of its own: 12 to 64 digits, no word
        // character beside them, ASCII or not.
        {"id " + std::string(12, 'a'), {false, 0.3f}},
        {"id " + std::string(11, 'a'), {false, 0.0f}},
        {"id " + std::string(64, 'b'), {false, 0.3f}},
        {"id " + std::string(65, 'b'), {false, 0.0f}},
        {"/rustc/" + kCommit + "/library", {false, 0.3f}},
        {"x" + kCommit, {false, 0.0f}},
        {kCommit + "_", {false, 0.0f}},
        {kCommit + "G", {false, 0.0f}},
        {"\u00e9" + kCommit, {false, 0.0f}},
        {kCommit + "\u00e9", {false, 0.0f}},
        {"\u00e9" + kCommit + " " + kCommit, {false, 0.3f}},
        {"\u00a0" + kCommit + "\u00a0", {false, 0.3f}},
        {"\u0301" + kCommit, {false, 0.0f}},
        {kCommit + "\u0301", {false, 0.0f}},
    };
    PluginList only_this;
    only_this.push_back(std::make_unique<KubernetesDockerPlugin>());
    // The list holds this plugin alone, so index 0 of the pre-filter's answer is about it.
    const DetectPrefilter prefilter(only_this);
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(detect(text), expected) << text;
        // Its declared literals let the shared pre-filter ask about every text it claims.
        if (expected.matched) {
            // A claimed text that the pre-filter passed over would never reach the plugin's own
            // detection, so a new telltale needs a literal declared for it too.
            EXPECT_TRUE(prefilter.plugins_to_ask(text).at(0)) << text;
        }
    }
    // The raw score is not capped: 0.6 for the record, 0.5 each for docker, kubectl and the pod,
    // and 0.3 for the id make 2.4. The same text in the table above is detected with 1.0.
    EXPECT_FLOAT_EQ(
        kubernetes_docker_score("{\"message\":1} docker build kubectl apply default/web-7zq9xmkp4r-x2k4q " + kCommit),
        2.4f);
}

TEST(KubernetesDockerPlugin, PodsAndIdsBecomePlaceholders) {
    testing::PluginHarness harness;
    // Both pods share the namespace "default", so it takes one placeholder while the pods take
    // two. "deployment.apps/web" lacks the two suffix parts of a pod name, and the run of 65
    // digits is one too long for an id, so both stay.
    const std::string input =
        "kubectl rollout restart deployment.apps/web\n"
        "default/web-7zq9xmkp4r-x2k4q Terminating\n"
        "default/web-7zq9xmkp4r-b8m2n Running image " +
        kCommit +
        "\n"
        "too long " +
        std::string(65, 'a') + " kept\n";
    const PluginOutput out = harness.run(KubernetesDockerPlugin(), input);
    EXPECT_EQ(testing::only_text(out),
              "kubectl rollout restart deployment.apps/web\n"
              "$PK1/$P1 Terminating\n"
              "$PK1/$P2 Running image $P3\n"
              "too long " +
                  std::string(65, 'a') + " kept\n");
    EXPECT_EQ(out.plugin_name, "kubernetes_docker");
    const Dictionary dict = harness.manager->build_dictionary();
    // Namespaces are stored among the packages, while pod names and ids share the paths and their
    // numbering: the two pods take $P1 and $P2, so the commit becomes $P3.
    EXPECT_EQ(*dict.packages.find("$PK1"), "default");
    EXPECT_EQ(*dict.paths.find("$P1"), "web-7zq9xmkp4r-x2k4q");
    EXPECT_EQ(*dict.paths.find("$P3"), kCommit);
}

// A pod's name that a word goes on after is no pod's name: a placeholder
// there would be read together with what follows.
TEST(KubernetesDockerPlugin, APodNameThatAWordGoesOnAfterStaysAsWritten) {
    // Each path has a stretch that fits the pod pattern but stops inside a word. In the first,
    // "handler" fits the middle part and "middl" the last, with "eware" still to come; in the
    // second, "pkcs1" is followed by another "1".
    const std::string cases[] = {
        "src/request-handler-middleware.js\n",
        "/usr/share/doc/gnome-keyring-pkcs11\n",
        "/usr/share/terminfo/X/X-hpterm-color2\n",
        "lib/test/cache-store-impl64_test.cc\n",
    };
    for (const std::string& input : cases) {
        testing::PluginHarness harness;
        EXPECT_EQ(testing::only_text(harness.run(KubernetesDockerPlugin(), input)), input);
    }
}

TEST(KubernetesDockerPlugin, WithoutADictionaryTheTextStays) {
    // The null pointer leaves no dictionary to record values in, and a placeholder without a
    // stored value could not be turned back, so the text must come out unchanged.
    const PluginContext context(nullptr);
    const std::string input = "default/web-7zq9xmkp4r-x2k4q " + kCommit + "\n";
    EXPECT_EQ(tokenize_container_ids(input, KubernetesDockerConfig{}, context), input);
}

TEST(KubernetesDockerPlugin, JsonMessageBranchTakesTheFirstStringOfTheMessageKeys) {
    const PluginContext context(nullptr);
    KubernetesDockerConfig config;
    config.extract_json_message = true;
    // The first record is replaced by its message alone, and the line after it is dropped. A key
    // whose value is not a string is passed over: "message" holds 5, so "msg" answers ahead of
    // "content" although it is written later. Input without a usable message, or not opening with
    // a record, comes back as it was.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"{\"log\": \"line one\", \"stream\": \"stdout\"}\nnext line", "line one"},
        // The kit's message keys, in their order: message, msg, log, content, ...
        {"{\"message\": 5, \"content\": \"from content\", \"msg\": \"m\"}", "m"},
        {"{\"message\": 5, \"content\": \"from content\"}", "from content"},
        {"{\"level\": \"info\"}", "{\"level\": \"info\"}"},
        {"[1] {\"log\": ", "[1] {\"log\": "},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(tokenize_container_ids(input, config, context), expected);
}

TEST(KubernetesDockerPlugin, NormalizeMarksIdsAndAddressesAndConfigureTakesItsOwnRecord) {
    KubernetesDockerPlugin plugin;
    EXPECT_EQ(plugin.normalize("pull " + kCommit + " from 10.0.12.7:80 v1.2.3.4.5"), "pull [ID] from [IP]:80 v1.[IP]");
    // A value of another type is answered with an error text and leaves the settings as they were;
    // std::nullopt below means that the record was accepted.
    EXPECT_EQ(plugin.configure(std::any(42)), "Invalid config type");
    EXPECT_TRUE(plugin.config().tokenize_pods);
    EXPECT_EQ(plugin.configure(std::any(KubernetesDockerConfig{false, true, true})), std::nullopt);
    EXPECT_FALSE(plugin.config().tokenize_pods);
    EXPECT_TRUE(plugin.config().extract_json_message);
}

}  // namespace
}  // namespace zantibrel
