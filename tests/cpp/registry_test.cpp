#include "plugins/registry.hpp"

#include <set>

#include <gtest/gtest.h>

namespace zantibrel {
namespace {

struct Row {
    std::string_view name;
    int priority;
};

// Registration order breaks ties in dispatch, so it is part of the behaviour.
constexpr Row kExpectedRows[] = {
    {"android_gradle", 80},
    {"ansible", 91},
    {"ansi_cleaner", 255},
    {"artifact_summary", 55},
    {"bazel", 95},
    {"cloud_log", 41},
    {"cloudformation", 93},
    {"ci_log", 40},
    {"db_log", 165},
    {"dotnet", 120},
    {"gcc_log", 150},
    {"helm", 94},
    {"java_stack", 86},
    {"json", 146},
    {"kubernetes_docker", 130},
    {"ndjson", 145},
    {"markdown", 110},
    {"maven", 210},
    {"node_error", 85},
    {"nodejs", 90},
    {"noise_filter", 200},
    {"generic_text", 160},
    {"php_ruby", 85},
    {"protobuf", 96},
    {"pulumi", 92},
    {"pytest", 97},
    {"python_traceback", 80},
    {"rust_go", 185},
    {"shell_session", 200},
    {"smart_code", 200},
    {"smart_path", 250},
    {"spring_boot", 115},
    {"sql", 110},
    {"static_rule", 95},
    {"syslog", 160},
    {"terraform", 90},
    {"unity_unreal", 88},
    {"web_log", 170},
    {"xcode_log", 195},
    {"webpack_vite", 82},
    {"xml_html", 140},
    {"vcs", 150},
    {"git_diff", 160},
    {"template_driven", 100},
    {"yaml", 145},
};

TEST(Registry, TableHoldsTheBuiltinPluginsInRegistrationOrder) {
    const auto rows = plugin_registrations();
    ASSERT_EQ(rows.size(), std::size(kExpectedRows));
    std::set<std::string_view> names;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].name, kExpectedRows[i].name) << "row " << i + 1;
        EXPECT_EQ(rows[i].priority, kExpectedRows[i].priority) << "row " << i + 1;
        names.insert(rows[i].name);
    }
    EXPECT_EQ(names.size(), rows.size()) << "names are unique";
}

TEST(Registry, BuildsEveryPluginThatExistsInTableOrder) {
    std::vector<std::string_view> expected;
    for (const auto& row : plugin_registrations()) {
        if (row.make != nullptr) expected.push_back(row.name);
    }
    for (const std::string_view built : {
             "android_gradle",
             "ansi_cleaner",
             "ansible",
             "artifact_summary",
             "bazel",
             "ci_log",
             "cloud_log",
             "cloudformation",
             "db_log",
             "dotnet",
             "gcc_log",
             "generic_text",
             "git_diff",
             "helm",
             "java_stack",
             "json",
             "kubernetes_docker",
             "markdown",
             "maven",
             "ndjson",
             "node_error",
             "nodejs",
             "noise_filter",
             "php_ruby",
             "protobuf",
             "pulumi",
             "pytest",
             "python_traceback",
             "rust_go",
             "shell_session",
             "smart_code",
             "smart_path",
             "spring_boot",
             "sql",
             "static_rule",
             "syslog",
             "template_driven",
             "terraform",
             "unity_unreal",
             "vcs",
             "web_log",
             "webpack_vite",
             "xcode_log",
             "xml_html",
             "yaml",
         }) {
        EXPECT_NE(std::find(expected.begin(), expected.end(), built), expected.end()) << built;
    }

    const PluginList plugins = builtin_plugins();
    ASSERT_EQ(plugins.size(), expected.size());
    for (std::size_t i = 0; i < plugins.size(); ++i) {
        EXPECT_EQ(plugins[i]->name(), expected[i]);
        const auto row = std::find_if(std::begin(kExpectedRows), std::end(kExpectedRows),
                                      [&](const Row& r) { return r.name == plugins[i]->name(); });
        ASSERT_NE(row, std::end(kExpectedRows));
        EXPECT_EQ(plugins[i]->priority(), row->priority) << row->name;
    }

    const PluginList again = builtin_plugins();
    ASSERT_EQ(again.size(), plugins.size());
    for (std::size_t i = 0; i < plugins.size(); ++i) {
        EXPECT_NE(again[i].get(), plugins[i].get()) << "a fresh list on every call";
        EXPECT_EQ(again[i]->name(), plugins[i]->name());
    }
}

// The dispatcher asks a delegate's detect before each text part unless the
// plugin says it runs on every part; of the registry's plugins only the path
// compactor does, and it is the registry, not the dispatcher, that knows it.
TEST(Registry, OnlySmartPathRunsOnEveryPartAsADelegate) {
    std::vector<std::string_view> ungated;
    for (const auto& plugin : builtin_plugins()) {
        if (plugin->delegates_on_every_part()) ungated.push_back(plugin->name());
    }
    EXPECT_EQ(ungated, std::vector<std::string_view>{"smart_path"});
}

}  // namespace
}  // namespace zantibrel
