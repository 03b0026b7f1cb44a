// The kubernetes_docker plugin: container tooling output with pod names and ids as placeholders.
#pragma once

#include <string>
#include <string_view>

#include "plugins/plugin_support/plugin_of.hpp"
#include "plugins/kubernetes_docker_plugin/types.hpp"

namespace zantibrel {

// Container tooling output (docker builds, kubectl rollouts, pod listings,
// container logs): namespace-qualified pod names and long hexadecimal ids
// become dictionary placeholders, whose values the dictionary restores.
struct KubernetesDockerDescription {
    static constexpr std::string_view NAME = "kubernetes_docker";
    static constexpr std::uint8_t PRIORITY = 130;
    static constexpr std::string_view CONFIG_REFUSAL = "Invalid config type";

    KubernetesDockerConfig config;

    static Detection detect(const SliceInput& slice);
    static DetectLiterals detect_literals();
    std::optional<PluginOutput> compress(const SliceInput& slice, const PluginContext& context) const;
    // Ids and IPv4 addresses as fixed marks.
    static std::string normalize(std::string_view text);
};
using KubernetesDockerPlugin = PluginOf<KubernetesDockerDescription>;

// The detect score before its cap: pod names 0.5, a hexadecimal id 0.3, a
// docker phrase 0.5, a kubectl phrase 0.5, a JSON log record 0.6.
float kubernetes_docker_score(std::string_view text);

// The text with pods and ids replaced as configured (the message of a JSON
// record taken first when so configured).
std::string tokenize_container_ids(std::string_view text, const KubernetesDockerConfig& config,
                                   const PluginContext& context);

}  // namespace zantibrel
