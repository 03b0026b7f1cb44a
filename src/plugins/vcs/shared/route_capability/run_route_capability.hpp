// The route capability record: which programs and subcommands it reads, and its parse hints.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zantibrel {

// One element of `command_arg_prefixes`: a command word and its argument
// prefixes. Carried with the capability; nothing consults it.
struct RunRouteArgPrefix {
    std::string command;
    std::vector<std::string> args;
    friend bool operator==(const RunRouteArgPrefix&, const RunRouteArgPrefix&) = default;
};

// How a capability matches command lines.
struct RunRouteConfig {
    // Tool names the capability answers to, compared ignoring ASCII case.
    std::vector<std::string> command_keywords;
    std::optional<std::string> command_regex;
    std::vector<RunRouteArgPrefix> command_arg_prefixes;
    // "vcs" marks the version-control capability, as `name` does.
    std::string route_group;
    friend bool operator==(const RunRouteConfig&, const RunRouteConfig&) = default;
};

// Hints for finding the subcommand of one tool's command line.
struct RunParseHints {
    // Options that take the following argument as their value.
    std::vector<std::string> options_with_value;
    // Prefixes of arguments that carry their value joined to the option.
    std::vector<std::string> inline_value_prefixes;
    friend bool operator==(const RunParseHints&, const RunParseHints&) = default;
};

// Which echoed command lines belong to one plugin, and how to read them.
// The field order is the order of the array form of a capability file.
struct RunRouteCapability {
    std::string name;
    bool enabled = true;
    std::uint32_t priority = 10;
    RunRouteConfig route;
    std::vector<std::string> skills;
    std::map<std::string, std::vector<std::string>> workspace_commands;
    // Keyed by the lower-case tool name, compared exactly.
    std::map<std::string, RunParseHints> run_parse_hints;
    // Alias to tool name.
    std::map<std::string, std::string> run_tool_aliases;
    // Per tool, subcommand to intent name.
    std::map<std::string, std::map<std::string, std::string>> run_intents;
    // A catch-all capability; never chosen to read a command line.
    bool is_fallback = false;
    friend bool operator==(const RunRouteCapability&, const RunRouteCapability&) = default;
};

// Ordered by priority, highest first; never empty, and always holding at
// least one fallback capability.
using RouteCapabilityList = std::vector<RunRouteCapability>;

}  // namespace zantibrel
