#include "plugins/registry.hpp"

#include <array>

#include "plugins/ansi_cleaner_plugin/ansi_cleaner_plugin.hpp"
#include "plugins/ansible_plugin/ansible_plugin.hpp"
#include "plugins/cloudformation_plugin/cloudformation_plugin.hpp"
#include "plugins/db_log_plugin/db_log_plugin.hpp"
#include "plugins/generic_text_plugin/generic_text_plugin.hpp"
#include "plugins/git_diff_plugin/git_diff_plugin.hpp"
#include "plugins/helm_plugin/helm_plugin.hpp"
#include "plugins/java_stack_plugin/java_stack_plugin.hpp"
#include "plugins/json_plugin/json_plugin.hpp"
#include "plugins/markdown_plugin/markdown_plugin.hpp"
#include "plugins/ndjson_plugin/ndjson_plugin.hpp"
#include "plugins/node_error_plugin/node_error_plugin.hpp"
#include "plugins/noise_filter_plugin/noise_filter_plugin.hpp"
#include "plugins/protobuf_plugin/protobuf_plugin.hpp"
#include "plugins/pulumi_plugin/pulumi_plugin.hpp"
#include "plugins/pytest_plugin/pytest_plugin.hpp"
#include "plugins/python_traceback_plugin/python_traceback_plugin.hpp"
#include "plugins/rust_go_plugin/rust_go_plugin.hpp"
#include "plugins/smart_code_plugin/smart_code_plugin.hpp"
#include "plugins/smart_path_plugin/smart_path_plugin.hpp"
#include "plugins/sql_plugin/sql_plugin.hpp"
#include "plugins/static_rule_plugin/static_rule_plugin.hpp"
#include "plugins/template_driven_plugin/template_driven_plugin.hpp"
#include "plugins/terraform_plugin/terraform_plugin.hpp"
#include "plugins/xml_html_plugin/xml_html_plugin.hpp"
#include "plugins/yaml_plugin/yaml_plugin.hpp"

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
    {"android_gradle", 80, nullptr},
    built<AnsiblePlugin>(),
    built<AnsiCleanerPlugin>(),
    {"artifact_summary", 55, nullptr},
    {"bazel", 95, nullptr},
    {"cloud_log", 41, nullptr},
    built<CloudformationPlugin>(),
    {"ci_log", 40, nullptr},
    built<DbLogPlugin>(),
    {"dotnet", 120, nullptr},
    {"gcc_log", 150, nullptr},
    built<HelmPlugin>(),
    built<JavaStackPlugin>(),
    built<JsonPlugin>(),
    {"kubernetes_docker", 130, nullptr},
    built<NdjsonPlugin>(),
    built<MarkdownPlugin>(),
    {"maven", 210, nullptr},
    built<NodeErrorPlugin>(),
    {"nodejs", 90, nullptr},
    built<NoiseFilterPlugin>(),
    built<GenericTextPlugin>(),
    {"php_ruby", 85, nullptr},
    built<ProtobufPlugin>(),
    built<PulumiPlugin>(),
    built<PytestPlugin>(),
    built<PythonTracebackPlugin>(),
    built<RustGoPlugin>(),
    {"shell_session", 200, nullptr},
    built<SmartCodePlugin>(),
    built<SmartPathPlugin>(),
    {"spring_boot", 115, nullptr},
    built<SqlPlugin>(),
    built<StaticRulePlugin>(make_static_rule_plugin),
    {"syslog", 160, nullptr},
    built<TerraformPlugin>(),
    {"unity_unreal", 88, nullptr},
    {"web_log", 170, nullptr},
    {"xcode_log", 195, nullptr},
    {"webpack_vite", 82, nullptr},
    built<XmlHtmlPlugin>(),
    {"vcs", 150, nullptr},
    built<GitDiffPlugin>(),
    built<TemplateDrivenPlugin>(make_template_driven_plugin),
    built<YamlPlugin>(),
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
