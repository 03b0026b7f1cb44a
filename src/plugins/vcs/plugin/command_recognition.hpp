// Version-control command recognition: tool names and aliases, subcommand intents, route tables.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "plugins/vcs/shared/route_capability/run_route_capability.hpp"
#include "plugins/vcs/plugin/types.hpp"

namespace zantibrel {

// What the version-control route capability adds to recognition: tool
// aliases (lower-case alias to tool) and, per tool, subcommand to intent.
struct VcsRouteTables {
    std::map<std::string, VcsKind, std::less<>> aliases;
    std::map<std::string, std::map<std::string, std::string>, std::less<>> intents;
};

// The first capability named "vcs" or of the route group "vcs", if any.
std::optional<RunRouteCapability> find_vcs_route_capability(const RouteCapabilityList& capabilities);

// The tables of one capability; both empty without one. Aliases naming no
// known tool are dropped.
VcsRouteTables make_vcs_route_tables(const std::optional<RunRouteCapability>& capability);

// Where echoed command lines are read through: a capability directory and
// the tables of its version-control capability.
struct VcsCommandSource {
    std::optional<std::filesystem::path> capability_dir;
    VcsRouteTables tables;
};

// The source of a capability directory, its tables read now.
VcsCommandSource vcs_command_source_of(const std::optional<std::filesystem::path>& capability_dir);

// The source of the capability directory fixed at build time, its tables
// read once per process on first use.
const VcsCommandSource& builtin_vcs_command_source();

// The tables of the build-time source.
const VcsRouteTables& vcs_route_tables();

// The first non-blank line without its leading white space. (The block
// tests' first non-empty line is the same line as written.)
std::optional<std::string_view> first_non_blank_line_lead_trimmed(std::string_view text);

// The tool a name stands for: "git", "svn"/"subversion", "hg"/"mercurial",
// "p4"/"perforce", "cvs", "bzr"/"bazaar", "fossil", "darcs", ignoring ASCII
// case and surrounding white space.
VcsKind vcs_kind_from_name(std::string_view name);

// The tool of a program name: an alias of the tables first, then the name.
VcsKind lookup_vcs_kind(std::string_view program, const VcsRouteTables& tables = vcs_route_tables());

// The first non-blank line read as a command line: the tool it runs, and
// whether it runs a program that is no version-control tool.
struct FirstCommandLine {
    VcsKind kind = VcsKind::Unknown;
    bool non_vcs = false;
};
FirstCommandLine read_first_command_line(std::string_view text, const VcsRouteTables& tables = vcs_route_tables());

// The tool of the first non-blank line read as a command line.
VcsKind vcs_kind_of_command_line(std::string_view text, const VcsRouteTables& tables = vcs_route_tables());

// Whether the first non-blank line reads as a command of a program that is
// no version-control tool.
bool is_non_vcs_command_line(std::string_view text, const VcsRouteTables& tables = vcs_route_tables());

// The echoed command line, as the shared reader resolves it with the
// capability files of `capability_dir` (the build-time directory by
// default); none without a subcommand or a capability listing the tool.
std::optional<VcsCommandLine> parse_vcs_command_line(std::string_view text);
std::optional<VcsCommandLine> parse_vcs_command_line(std::string_view text,
                                                     const std::optional<std::filesystem::path>& capability_dir);

// The first non-blank line (trailing carriage returns removed) when it is an
// echoed version-control command.
std::optional<std::string_view> echoed_vcs_command_line(std::string_view text,
                                                        const VcsRouteTables& tables = vcs_route_tables());

// The family of the echoed command; the tool argument is not consulted, the
// command line names its own tool.
VcsCommandFamily vcs_command_family(VcsKind tool, std::string_view text);
// The same for an already parsed command line and given tables.
VcsCommandFamily vcs_command_family_of(const std::optional<VcsCommandLine>& command, const VcsRouteTables& tables);

}  // namespace zantibrel
