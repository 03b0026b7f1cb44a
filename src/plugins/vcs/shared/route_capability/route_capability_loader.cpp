// The route capability files of a directory loaded, with the built-in catch-all as fallback.
#include "plugins/vcs/shared/route_capability/route_capability_loader.hpp"

#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

#include "plugins/vcs/shared/route_capability/route_capability_reader.hpp"
#include "base/utils/guarded_file.hpp"
#include "base/utils/utf8.hpp"

namespace zantibrel {

namespace {

namespace fs = std::filesystem;

RunRouteCapability builtin_fallback() {
    RunRouteCapability capability;
    capability.name = "generic_text";
    capability.priority = 0;
    capability.route.route_group = "generic";
    capability.is_fallback = true;
    return capability;
}

bool is_capability_file_name(const std::string& name) {
    if (!is_valid_utf8(name)) return false;
    return name.ends_with("_route.json") || name.ends_with(".route.json");
}

// The capability files of the directory, sorted by name so that capabilities
// of equal priority come out in the same order on every machine. Empty when
// the directory cannot be listed.
std::vector<fs::path> capability_files(const fs::path& dir) {
    std::vector<fs::path> files;
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) return files;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        if (is_capability_file_name(it->path().filename().string())) files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

RouteCapabilityList fallback_route_capability() { return {builtin_fallback()}; }

RouteCapabilityList load_route_capabilities(const std::optional<fs::path>& dir) {
    if (!dir) return fallback_route_capability();
    RouteCapabilityList list;
    for (const auto& file : capability_files(*dir)) {
        const auto text = read_guarded_file(file);
        if (!text) continue;
        auto capability = parse_route_capability(text.value());
        if (capability && capability->enabled) list.push_back(std::move(*capability));
    }
    if (list.empty()) return fallback_route_capability();
    if (std::none_of(list.begin(), list.end(), [](const auto& c) { return c.is_fallback; })) {
        list.push_back(builtin_fallback());
    }
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.priority > b.priority; });
    return list;
}

std::optional<fs::path> builtin_route_config_dir() {
    // A build setting; empty unless the build names a directory.
    constexpr std::string_view dir = ZANTIBREL_ROUTE_CONFIG_DIR;
    if (dir.empty()) return std::nullopt;
    return fs::path(dir);
}

}  // namespace zantibrel
