#include "plugins/registry.hpp"

#include <array>

#include "plugins/android_gradle_plugin/android_gradle_plugin.hpp"
#include "plugins/ansi_cleaner_plugin/ansi_cleaner_plugin.hpp"
#include "plugins/ansible_plugin/ansible_plugin.hpp"
#include "plugins/cloudformation_plugin/cloudformation_plugin.hpp"
#include "plugins/generic_text_plugin/generic_text_plugin.hpp"
#include "plugins/git_diff_plugin/git_diff_plugin.hpp"
#include "plugins/helm_plugin/helm_plugin.hpp"
#include "plugins/maven_plugin/maven_plugin.hpp"
#include "plugins/protobuf_plugin/protobuf_plugin.hpp"
#include "plugins/pulumi_plugin/pulumi_plugin.hpp"
#include "plugins/smart_path_plugin/smart_path_plugin.hpp"
#include "plugins/static_rule_plugin/static_rule_plugin.hpp"
#include "plugins/template_driven_plugin/template_driven_plugin.hpp"
#include "plugins/terraform_plugin/terraform_plugin.hpp"
#include "plugins/unity_unreal_plugin/unity_unreal_plugin.hpp"

namespace zantibrel {

namespace {

template <typename P>
std::unique_ptr<Plugin> make() {
    return std::make_unique<P>();
}

template <typename P>
constexpr bool length_guarded() {
    if constexpr (requires { P::LENGTH_GUARDED; }) {
        return P::LENGTH_GUARDED;
    } else {
        return false;
    }
}

// The row of a built plugin, from the class that owns its identity.
template <typename P>
constexpr PluginRegistration built(std::unique_ptr<Plugin> (*make_plugin)() = make<P>) {
    return {P::NAME, P::PRIORITY, make_plugin, length_guarded<P>()};
}

constexpr std::array<PluginRegistration, 45> kRegistry = {{
    built<AndroidGradlePlugin>(),
    built<AnsiblePlugin>(),
    built<AnsiCleanerPlugin>(),
    {"artifact_summary", 55, nullptr},
    {"bazel", 95, nullptr},
    {"cloud_log", 41, nullptr},
    built<CloudformationPlugin>(),
    {"ci_log", 40, nullptr},
    {"db_log", 165, nullptr},
    {"dotnet", 120, nullptr},
    {"gcc_log", 150, nullptr},
    built<HelmPlugin>(),
    {"java_stack", 86, nullptr},
    {"json", 146, nullptr},
    {"kubernetes_docker", 130, nullptr},
    {"ndjson", 145, nullptr},
    {"markdown", 110, nullptr},
    built<MavenPlugin>(),
    {"node_error", 85, nullptr},
    {"nodejs", 90, nullptr},
    {"noise_filter", 200, nullptr},
    built<GenericTextPlugin>(),
    {"php_ruby", 85, nullptr},
    built<ProtobufPlugin>(),
    built<PulumiPlugin>(),
    {"pytest", 97, nullptr},
    {"python_traceback", 80, nullptr},
    {"rust_go", 185, nullptr},
    {"shell_session", 200, nullptr},
    {"smart_code", 200, nullptr},
    built<SmartPathPlugin>(),
    {"spring_boot", 115, nullptr},
    {"sql", 110, nullptr},
    built<StaticRulePlugin>(make_static_rule_plugin),
    {"syslog", 160, nullptr},
    built<TerraformPlugin>(),
    built<UnityUnrealPlugin>(),
    {"web_log", 170, nullptr},
    {"xcode_log", 195, nullptr},
    {"webpack_vite", 82, nullptr},
    {"xml_html", 140, nullptr},
    {"vcs", 150, nullptr},
    built<GitDiffPlugin>(),
    built<TemplateDrivenPlugin>(make_template_driven_plugin),
    {"yaml", 145, nullptr},
}};

}  // namespace

std::span<const PluginRegistration> plugin_registrations() { return kRegistry; }

PluginList builtin_plugins() {
    PluginList plugins;
    plugins.reserve(kRegistry.size());
    for (const PluginRegistration& row : kRegistry) {
        if (row.make != nullptr) plugins.push_back(row.make());
    }
    return plugins;
}

}  // namespace zantibrel
