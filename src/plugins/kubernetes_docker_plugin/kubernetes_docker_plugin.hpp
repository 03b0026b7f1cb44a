#pragma once

#include <string>
#include <string_view>

#include "core/plugin_interface/plugin.hpp"
#include "plugins/kubernetes_docker_plugin/types.hpp"

namespace zantibrel {

// Container tooling output (docker builds, kubectl rollouts, pod listings,
// container logs): namespace-qualified pod names and long hexadecimal ids
// become dictionary placeholders, whose values the dictionary restores.
class KubernetesDockerPlugin final : public Plugin {
public:
    static constexpr std::string_view NAME = "kubernetes_docker";
    static constexpr std::uint8_t PRIORITY = 130;

    std::string_view name() const override { return NAME; }
    std::uint8_t priority() const override { return PRIORITY; }
    Detection detect(const SliceInput& slice) const override;
    DetectLiterals detect_literals() const override;
    std::optional<PluginOutput> compress(const SliceInput& slice, PluginContext& context, PluginScratch& scratch,
                                         Arena& arena) const override;
    // Ids and IPv4 addresses as fixed marks.
    std::string normalize(std::string_view text) const override;
    std::optional<std::string> configure(const std::any& config) override;

    const KubernetesDockerConfig& config() const { return config_; }

private:
    KubernetesDockerConfig config_;
};

// The detect score before its cap: pod names 0.5, a hexadecimal id 0.3, a
// docker phrase 0.5, a kubectl phrase 0.5, a JSON log record 0.6.
float kubernetes_docker_score(std::string_view text);

// The text with pods and ids replaced as configured (the message of a JSON
// record taken first when so configured).
std::string tokenize_container_ids(std::string_view text, const KubernetesDockerConfig& config,
                                   const PluginContext& context);

}  // namespace zantibrel
