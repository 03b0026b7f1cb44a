// The route capability files of a directory loaded, with the built-in catch-all as fallback.
#pragma once

#include <filesystem>
#include <optional>

#include "plugins/vcs/shared/route_capability/run_route_capability.hpp"

namespace zantibrel {

// A list holding only the built-in catch-all capability.
RouteCapabilityList fallback_route_capability();

// Reads the "_route.json" and ".route.json" files directly inside `dir`
// (sub-directories are not searched), keeps the enabled capabilities, makes
// sure a fallback is present and orders the list by priority, highest first.
// Files that cannot be used are passed over silently. Without a directory, or
// with one that cannot be listed, the list is the built-in fallback alone:
// no default location is searched, so nothing is read from wherever the
// process happens to run.
RouteCapabilityList load_route_capabilities(const std::optional<std::filesystem::path>& dir);

// The capability directory chosen when the library was built; none unless the
// build sets one.
std::optional<std::filesystem::path> builtin_route_config_dir();

}  // namespace zantibrel
