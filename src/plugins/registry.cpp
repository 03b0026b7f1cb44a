// The registry's rows: every built-in plugin with its name, priority and how it is built.

#include "plugins/registry.hpp"

#include <array>

#include "plugins/android_gradle_plugin/android_gradle_plugin.hpp"
#include "plugins/ansi_cleaner_plugin/ansi_cleaner_plugin.hpp"
#include "plugins/ansible_plugin/ansible_plugin.hpp"
#include "plugins/artifact_summary_plugin/artifact_summary_plugin.hpp"
#include "plugins/bazel_plugin/bazel_plugin.hpp"
#include "plugins/ci_log_plugin/ci_log_plugin.hpp"
#include "plugins/cloud_log_plugin/cloud_log_plugin.hpp"
#include "plugins/cloudformation_plugin/cloudformation_plugin.hpp"
#include "plugins/db_log_plugin/db_log_plugin.hpp"
#include "plugins/dotnet_plugin/dotnet_plugin.hpp"
#include "plugins/gcc_log_plugin/gcc_log_plugin.hpp"
#include "plugins/generic_text_plugin/generic_text_plugin.hpp"
#include "plugins/git_diff_plugin/git_diff_plugin.hpp"
#include "plugins/helm_plugin/helm_plugin.hpp"
#include "plugins/java_stack_plugin/java_stack_plugin.hpp"
#include "plugins/json_plugin/json_plugin.hpp"
#include "plugins/kubernetes_docker_plugin/kubernetes_docker_plugin.hpp"
#include "plugins/markdown_plugin/markdown_plugin.hpp"
#include "plugins/maven_plugin/maven_plugin.hpp"
#include "plugins/ndjson_plugin/ndjson_plugin.hpp"
#include "plugins/node_error_plugin/node_error_plugin.hpp"
#include "plugins/nodejs_plugin/nodejs_plugin.hpp"
#include "plugins/noise_filter_plugin/noise_filter_plugin.hpp"
#include "plugins/php_ruby_plugin/php_ruby_plugin.hpp"
#include "plugins/protobuf_plugin/protobuf_plugin.hpp"
#include "plugins/pulumi_plugin/pulumi_plugin.hpp"
#include "plugins/pytest_plugin/pytest_plugin.hpp"
#include "plugins/python_traceback_plugin/python_traceback_plugin.hpp"
#include "plugins/rust_go_plugin/rust_go_plugin.hpp"
#include "plugins/shell_session_plugin/shell_session_plugin.hpp"
#include "plugins/smart_code_plugin/smart_code_plugin.hpp"
#include "plugins/smart_path_plugin/smart_path_plugin.hpp"
#include "plugins/spring_boot_plugin/spring_boot_plugin.hpp"
#include "plugins/sql_plugin/sql_plugin.hpp"
#include "plugins/static_rule_plugin/static_rule_plugin.hpp"
#include "plugins/syslog_plugin/syslog_plugin.hpp"
#include "plugins/template_driven_plugin/template_driven_plugin.hpp"
#include "plugins/terraform_plugin/terraform_plugin.hpp"
#include "plugins/unity_unreal_plugin/unity_unreal_plugin.hpp"
#include "plugins/vcs/plugin/vcs_plugin.hpp"
#include "plugins/web_log_plugin/web_log_plugin.hpp"
#include "plugins/webpack_vite_plugin/webpack_vite_plugin.hpp"
#include "plugins/xcode_log_plugin/xcode_log_plugin.hpp"
#include "plugins/xml_html_plugin/xml_html_plugin.hpp"
#include "plugins/yaml_plugin/yaml_plugin.hpp"

namespace zantibrel {

namespace {

// Builds a default-constructed P behind the base pointer. Each instantiation is an ordinary
// function with the signature of the row's make and make_stand_in fields, so its address can be
// stored in a constexpr row, and a P used with it needs a default constructor.
template <typename P>
std::unique_ptr<Plugin> make() {
    return std::make_unique<P>();
}

// Reads the optional LENGTH_GUARDED member of a plugin at compile time; a plugin that doesn't
// declare it counts as not guarded.
template <typename P>
constexpr bool length_guarded() {
    // The branch not taken is discarded before it is instantiated, so a P without the member still
    // compiles.
    if constexpr (requires { P::LENGTH_GUARDED; }) {
        return P::LENGTH_GUARDED;
    } else {
        return false;
    }
}

// The row of a built plugin, from the description that owns its identity.
template <typename P>
constexpr PluginRegistration built(std::unique_ptr<Plugin> (*make_plugin)() = make<P>) {
    // make_stand_in keeps its null default here, and that null is what marks the row's plugin as
    // one to build once and share.
    return {P::NAME, P::PRIORITY, make_plugin, length_guarded<P>()};
}

// The row of a plugin built anew for every call; its default-built plugin
// stands in for it where the list is made once.
template <typename P>
constexpr PluginRegistration built_per_call(std::unique_ptr<Plugin> (*make_plugin)()) {
    PluginRegistration row = built<P>(make_plugin);
    row.make_stand_in = make<P>;
    return row;
}

// Must stay in step with its size: a row too many fails to compile, but a row too few leaves a
// last entry whose make is null, which builtin_plugins would call. The rows have static storage,
// so pointers to them stay valid for the table made in builtin_call_plugins. They aren't strictly
// alphabetical, and sorting them would change how dispatch breaks ties.
constexpr std::array<PluginRegistration, 45> kRegistry = {{
    built<AndroidGradlePlugin>(),
    built<AnsiblePlugin>(),
    built<AnsiCleanerPlugin>(),
    built<ArtifactSummaryPlugin>(),
    built<BazelPlugin>(),
    built<CloudLogPlugin>(),
    built<CloudformationPlugin>(),
    built<CiLogPlugin>(),
    built<DbLogPlugin>(),
    built<DotnetPlugin>(),
    built<GccLogPlugin>(),
    built<HelmPlugin>(),
    built<JavaStackPlugin>(),
    built<JsonPlugin>(),
    built<KubernetesDockerPlugin>(),
    built<NdjsonPlugin>(),
    built<MarkdownPlugin>(),
    built<MavenPlugin>(),
    built<NodeErrorPlugin>(),
    built<NodejsPlugin>(),
    built<NoiseFilterPlugin>(),
    built<GenericTextPlugin>(),
    built<PhpRubyPlugin>(),
    built<ProtobufPlugin>(),
    built<PulumiPlugin>(),
    built<PytestPlugin>(),
    built<PythonTracebackPlugin>(),
    built<RustGoPlugin>(),
    built<ShellSessionPlugin>(),
    built<SmartCodePlugin>(),
    built<SmartPathPlugin>(),
    built<SpringBootPlugin>(),
    built<SqlPlugin>(),
    built<StaticRulePlugin>(make_static_rule_plugin),
    built<SyslogPlugin>(),
    built<TerraformPlugin>(),
    built<UnityUnrealPlugin>(),
    built<WebLogPlugin>(),
    built<XcodeLogPlugin>(),
    built<WebpackVitePlugin>(),
    built<XmlHtmlPlugin>(),
    built_per_call<VcsPlugin>(make_vcs_plugin),
    built<GitDiffPlugin>(),
    built<TemplateDrivenPlugin>(make_template_driven_plugin),
    built<YamlPlugin>(),
}};

}  // namespace

std::span<const PluginRegistration> plugin_registrations() { return kRegistry; }

PluginList builtin_plugins() {
    PluginList plugins;
    plugins.reserve(kRegistry.size());
    for (const PluginRegistration& row : kRegistry) plugins.push_back(row.make());
    return plugins;
}

// rows_ and plugins_ grow together, so one position names the same plugin in both;
// plugins_for_call depends on that.
SharedPluginTable::SharedPluginTable(std::span<const PluginRegistration> rows) {
    for (const PluginRegistration& row : rows) {
        rows_.push_back(&row);
        plugins_.push_back(row.make_stand_in != nullptr ? row.make_stand_in() : row.make());
    }
    index_ = index_plugin_list(plugins_, DetectPrefilterUse::On);
}

CallPlugins SharedPluginTable::plugins_for_call() const {
    std::vector<const Plugin*> plugins;
    plugins.reserve(plugins_.size());
    PluginList owned;
    bool as_indexed = true;
    for (std::size_t position = 0; position < plugins_.size(); ++position) {
        if (rows_[position]->make_stand_in == nullptr) {
            plugins.push_back(plugins_[position].get());
            continue;
        }
        owned.push_back(rows_[position]->make());
        // One mismatch settles as_indexed for good, but the loop runs on so that each per-call
        // plugin is still built.
        as_indexed = as_indexed && declares_the_same(*owned.back(), *plugins_[position]);
        // Growth of owned moves the unique_ptrs, not the plugins, so this pointer stays valid.
        plugins.push_back(owned.back().get());
    }
    if (as_indexed) return CallPlugins(std::move(plugins), std::move(owned), index_);
    // A list of its own, keeping the plugins this call has built already.
    PluginList fresh;
    fresh.reserve(plugins.size());
    auto built_for_call = owned.begin();
    for (const PluginRegistration* row : rows_) {
        // Shared plugins belong to the table and can't be moved out, so those rows are built
        // again.
        fresh.push_back(row->make_stand_in != nullptr ? std::move(*built_for_call++) : row->make());
    }
    return CallPlugins(std::move(fresh));
}

// The first call builds the table, and the language makes that initialisation run once even when
// threads arrive together; later calls only assemble their list.
CallPlugins builtin_call_plugins() {
    // Never destroyed: worker threads and calls may still run while the
    // process's statics go.
    static const SharedPluginTable* table = new SharedPluginTable(kRegistry);
    return table->plugins_for_call();
}

}  // namespace zantibrel
