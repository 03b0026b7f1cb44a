// The version-control override layers: files of the directories and of the environment, in order.
#include "plugins/vcs/plugin/override_layers.hpp"

#include <array>
#include <cstdlib>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

#include "core/messages/translate.hpp"
#include "base/utils/input_excerpt.hpp"
#include "base/utils/unicode_space.hpp"
#include "base/utils/utf8.hpp"
#include "plugins/vcs/plugin/override_file.hpp"

namespace zantibrel {
namespace {

constexpr const char* kEnvironmentVariable = "ZANTIBREL_VCS_CONFIG";

// Whatever keeps the metadata from being read (absence, no access, a
// dangling link) counts as "no such file" and is passed over in silence.
bool has_metadata(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// `directory / name` as text, joined as a path joins a relative name: with a
// separator unless the directory is empty or already ends in one. The files
// are looked for on every call and are nearly always absent, and a path
// object parses its components when it is built, which costs more than the
// look-up.
std::string joined(std::string_view directory, std::string_view name) {
    std::string path(directory);
    if (!path.empty() && path.back() != '/') path.push_back('/');
    path.append(name);
    return path;
}

void load_directory_layer(const std::string& directory, std::string_view layer_name, const VcsOverrideApplier& apply,
                          const VcsMessageSink& report) {
    // Where the directory is not there, neither of its files is: one look-up
    // serves for both in the common case of no layer.
    if (!has_metadata(directory)) return;
    const std::array<std::string, 2> candidates{joined(directory, "vcs_plugin.json"),
                                                joined(directory, "vcs_plugin.toml")};
    load_vcs_override_layer(candidates, layer_name, apply, report);
}

void load_environment_layer(const std::optional<std::string>& value, const VcsOverrideApplier& apply,
                            const VcsMessageSink& report) {
    if (!value || !is_valid_utf8(*value) || is_blank(*value)) return;
    auto config = read_vcs_override_file(std::filesystem::path(*value));
    if (config) {
        apply(std::move(config).value());
    } else {
        report(translate("vcs_invalid_env_config", {config.error()}));
    }
}

}  // namespace

VcsOverrideSources vcs_override_sources_of_process() {
    VcsOverrideSources sources;
    // The directory as text: a path object would take it apart into its
    // components, on every call, for a join that needs none of them.
    if (char* directory = ::getcwd(nullptr, 0)) {
        sources.directory = directory;
        std::free(directory);
    }
    if (const char* value = std::getenv(kEnvironmentVariable)) sources.environment_value = value;
    return sources;
}

void load_vcs_override_layer(std::span<const std::string> candidates, std::string_view layer_name,
                             const VcsOverrideApplier& apply, const VcsMessageSink& report) {
    bool some_failed = false;
    for (const std::string& candidate : candidates) {
        if (!has_metadata(candidate)) continue;
        auto config = read_vcs_override_file(std::filesystem::path(candidate));
        if (config) {
            apply(std::move(config).value());
            return;
        }
        report(translate("vcs_invalid_layer_config", {layer_name, single_line_excerpt(candidate), config.error()}));
        some_failed = true;
    }
    if (some_failed) report(translate("vcs_no_valid_layer_config", {layer_name}));
}

void load_vcs_override_layers(const VcsOverrideSources& sources, const VcsOverrideApplier& apply,
                              const VcsMessageSink& report) {
    if (sources.directory) {
        const std::string& directory = *sources.directory;
        load_directory_layer(joined(directory, "config"), "repo", apply, report);
        load_directory_layer(joined(directory, ".zantibrel"), "local", apply, report);
    }
    load_environment_layer(sources.environment_value, apply, report);
}

}  // namespace zantibrel
