// An echoed version-control command resolved to its tool and subcommand through the route capabilities.
#include "plugins/vcs/shared/command_line/vcs_command.hpp"

#include <algorithm>

#include "plugins/vcs/shared/command_line/command_words.hpp"
#include "plugins/vcs/shared/command_line/tool_name.hpp"
#include "plugins/vcs/shared/route_capability/route_capability_loader.hpp"
#include "base/utils/ascii.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"

namespace zantibrel {

namespace {

// Resolves an echoed line in stages: the program name, the first capability that lists it, then
// the subcommand, found by stepping over the options before it. The capability's parse hints tell
// which options carry a value, so that a value is not taken for the subcommand. A stage that finds
// nothing ends the reading with no command.
const RunParseHints* hints_for(const RunRouteCapability& capability, std::string_view tool) {
    const auto it = capability.run_parse_hints.find(std::string(tool));
    return it == capability.run_parse_hints.end() ? nullptr : &it->second;
}

bool takes_separate_value(const RunParseHints* hints, std::string_view arg) {
    if (hints == nullptr) return false;
    return std::any_of(hints->options_with_value.begin(), hints->options_with_value.end(),
                       [&](const std::string& option) { return equals_ignoring_ascii_case(option, arg); });
}

// Either the name or the route group may be "vcs", but a disabled or fallback capability is
// refused even when its keywords list the tool.
bool is_vcs_candidate(const RunRouteCapability& capability, std::string_view tool) {
    if (!capability.enabled || capability.is_fallback) return false;
    if (capability.name != "vcs" && capability.route.route_group != "vcs") return false;
    const auto& keywords = capability.route.command_keywords;
    return std::any_of(keywords.begin(), keywords.end(),
                       [&](const std::string& keyword) { return equals_ignoring_ascii_case(keyword, tool); });
}

}  // namespace

bool takes_inline_value(const RunRouteCapability& capability, std::string_view tool, std::string_view arg) {
    const std::string lowered = ascii_lower(arg);
    if (lowered.starts_with("--") && lowered.find('=') != std::string::npos) return true;
    const RunParseHints* hints = hints_for(capability, tool);
    if (hints == nullptr) return false;
    return std::any_of(hints->inline_value_prefixes.begin(), hints->inline_value_prefixes.end(),
                       [&](const std::string& prefix) {
                           // The prefix must be strictly shorter than the argument: with the
                           // prefix "-R", "-Rrepo" carries its value, while a bare "-R" does not
                           // and can still take the next word.
                           return prefix.size() < lowered.size() && lowered.starts_with(ascii_lower(prefix));
                       });
}

std::optional<std::size_t> find_subcommand_index(const RunRouteCapability& capability, std::string_view tool,
                                                 const std::vector<std::string>& args) {
    const RunParseHints* hints = hints_for(capability, tool);
    std::size_t i = 0;
    while (i < args.size()) {
        const std::string& arg = args[i];
        if (arg == "--") {
            // After "--" the next word is the subcommand even when it opens with a dash; a "--" at
            // the end leaves none.
            if (i + 1 < args.size()) return i + 1;
            return std::nullopt;
        }
        // Inline values are tested first, so an option that already holds its value never swallows
        // the next word as well.
        if (takes_inline_value(capability, tool, arg)) {
            i += 1;
        } else if (takes_separate_value(hints, arg)) {
            // With "-R" listed as taking a value, "-R repo log" steps from 0 to 2 and finds "log";
            // unlisted, "repo" would be returned. A missing value moves the index past the end,
            // which ends the loop.
            i += 2;
        } else if (arg.empty() || arg.front() != '-') {
            return i;
        } else {
            i += 1;
        }
    }
    return std::nullopt;
}

std::optional<ResolvedVcsCommand> resolve_vcs_command(std::string_view line,
                                                      const std::optional<std::filesystem::path>& capability_dir) {
    const std::string_view trimmed = trim_unicode_space(line);
    // The program alone decides whether a capability reads the line, so the
    // other words of a line no capability lists are never built.
    const auto program = program_name_of(trimmed);
    if (!program) return std::nullopt;
    std::string tool = *program;
    const RouteCapabilityList capabilities = load_route_capabilities(capability_dir);
    const auto candidate = std::find_if(capabilities.begin(), capabilities.end(),
                                        [&](const auto& capability) { return is_vcs_candidate(capability, tool); });
    if (candidate == capabilities.end()) return std::nullopt;
    // `program_name_of` gave a name, so the quotes are closed and there is at least one word; the
    // dereference and the `begin() + 1` below rely on that.
    const auto words = split_command_words(trimmed);
    const std::vector<std::string> args(words->begin() + 1, words->end());
    const auto index = find_subcommand_index(*candidate, tool, args);
    // A program with no subcommand after it resolves to nothing, even though its capability was
    // found.
    if (!index) return std::nullopt;
    return ResolvedVcsCommand{std::move(tool),
                              std::vector<std::string>(args.begin() + static_cast<std::ptrdiff_t>(*index), args.end())};
}

std::optional<ResolvedVcsCommand> resolve_vcs_command(std::string_view line) {
    return resolve_vcs_command(line, builtin_route_config_dir());
}

}  // namespace zantibrel
