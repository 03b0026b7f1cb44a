// An echoed version-control command resolved to its tool and the words from its subcommand on.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/vcs/shared/route_capability/run_route_capability.hpp"

namespace zantibrel {

// An echoed version-control command: the tool and the words from the
// subcommand on (never empty; the first is the subcommand).
struct ResolvedVcsCommand {
    std::string tool;
    std::vector<std::string> args;
    friend bool operator==(const ResolvedVcsCommand&, const ResolvedVcsCommand&) = default;
};

// Reads an echoed command line with the version-control capability of the
// capability directory `capability_dir` (none: only the built-in fallback,
// which never answers). The directory is read anew on every call that finds
// a word. Empty for an unclosed quote, a line without words, a tool no
// version-control capability lists, or a command without a subcommand.
std::optional<ResolvedVcsCommand> resolve_vcs_command(std::string_view line,
                                                      const std::optional<std::filesystem::path>& capability_dir);

// The same, with the capability directory chosen when the library was built.
std::optional<ResolvedVcsCommand> resolve_vcs_command(std::string_view line);

// Index of the subcommand among `args` (the words after the tool), passing
// over global options and the values of the options the tool's hints name.
std::optional<std::size_t> find_subcommand_index(const RunRouteCapability& capability, std::string_view tool,
                                                 const std::vector<std::string>& args);

// Is `arg` an option that carries its value within itself ("--opt=value", or
// one of the tool's inline value prefixes followed by the value)?
bool takes_inline_value(const RunRouteCapability& capability, std::string_view tool, std::string_view arg);

}  // namespace zantibrel
