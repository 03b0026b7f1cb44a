// Version-control command recognition: tool names and aliases, subcommand intents, route tables.
#include "plugins/vcs/plugin/command_recognition.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "plugins/vcs/shared/command_line/command_words.hpp"
#include "plugins/vcs/shared/command_line/tool_name.hpp"
#include "plugins/vcs/shared/command_line/vcs_command.hpp"
#include "plugins/vcs/shared/route_capability/route_capability_loader.hpp"
#include "base/utils/ascii.hpp"
#include "base/utils/ascii_classes.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/vcs/shared/block_support/block_line_scan.hpp"
#include "plugins/vcs/shared/block_support/vcs_block_input.hpp"

namespace zantibrel {

namespace {

// The three bytes that encode U+FEFF in UTF-8. Left in place, they would be read as the start of
// the tool's name.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct ToolName {
    std::string_view name;
    VcsKind kind;
};

// Two spellings may share one kind. A name is matched whole, so "gitk" is not taken for git;
// ignoring case is left to the lookup.
constexpr std::array<ToolName, 12> kToolNames{{
    {"git", VcsKind::Git},
    {"svn", VcsKind::Svn},
    {"subversion", VcsKind::Svn},
    {"hg", VcsKind::Hg},
    {"mercurial", VcsKind::Hg},
    {"p4", VcsKind::P4},
    {"perforce", VcsKind::P4},
    {"cvs", VcsKind::Cvs},
    {"bzr", VcsKind::Bzr},
    {"bazaar", VcsKind::Bzr},
    {"fossil", VcsKind::Fossil},
    {"darcs", VcsKind::Darcs},
}};

// Takes off a whole run of marks. A mark behind white space stays, since only the very front of
// the line is tested.
std::string_view without_leading_byte_order_marks(std::string_view line) {
    while (line.starts_with(kByteOrderMark)) line.remove_prefix(kByteOrderMark.size());
    return line;
}

// The word is the intent the route tables give for a subcommand, not the subcommand as typed. A
// word outside the three gives Other, so a listed subcommand never ends up as Unknown.
VcsCommandFamily family_of_intent(std::string_view intent) {
    const std::string lowered = ascii_lower(intent);
    if (lowered == "status") return VcsCommandFamily::Status;
    if (lowered == "diff") return VcsCommandFamily::Diff;
    if (lowered == "log") return VcsCommandFamily::Log;
    return VcsCommandFamily::Other;
}

}  // namespace

std::optional<std::string_view> vcs_kind_name(VcsKind kind) {
    // The value of a kind is its index here, so the order must follow VcsKind; a kind inserted in
    // only one of the two would shift the names after it. A value past the end gives no name.
    static constexpr std::array<std::string_view, 8> kNames{"git", "svn", "hg", "p4", "cvs", "bzr", "fossil", "darcs"};
    const auto index = static_cast<std::size_t>(kind);
    if (index >= kNames.size()) return std::nullopt;
    return kNames[index];
}

std::optional<RunRouteCapability> find_vcs_route_capability(const RouteCapabilityList& capabilities) {
    const auto found = std::find_if(capabilities.begin(), capabilities.end(), [](const RunRouteCapability& c) {
        return c.name == "vcs" || c.route.route_group == "vcs";
    });
    if (found == capabilities.end()) return std::nullopt;
    // Returned as a copy, because vcs_command_source_of passes in a temporary list that is gone
    // once the tables are built.
    return *found;
}

VcsRouteTables make_vcs_route_tables(const std::optional<RunRouteCapability>& capability) {
    VcsRouteTables tables;
    if (!capability) return tables;
    for (const auto& [alias, tool] : capability->run_tool_aliases) {
        const VcsKind kind = vcs_kind_from_name(tool);
        // Keys are lowered because lookup_vcs_kind lowers a program name before searching. Of
        // aliases that differ only in case, the last one visited wins.
        if (kind != VcsKind::Unknown) tables.aliases.insert_or_assign(ascii_lower(alias), kind);
    }
    // Unlike the aliases, these keys keep their case, so vcs_command_family_of needs the exact
    // tool and subcommand.
    tables.intents.insert(capability->run_intents.begin(), capability->run_intents.end());
    return tables;
}

VcsCommandSource vcs_command_source_of(const std::optional<std::filesystem::path>& capability_dir) {
    // The directory is kept beside its tables so that a line can be parsed and then classified
    // from the same capability files.
    return {capability_dir, make_vcs_route_tables(find_vcs_route_capability(load_route_capabilities(capability_dir)))};
}

const VcsCommandSource& builtin_vcs_command_source() {
    // The default table arguments of the lookups refer into this object, so it has to last for the
    // whole process. Capability files changed after the first use do not alter its tables.
    static const VcsCommandSource source = vcs_command_source_of(builtin_route_config_dir());
    return source;
}

const VcsRouteTables& vcs_route_tables() { return builtin_vcs_command_source().tables; }

std::optional<std::string_view> first_non_blank_line_lead_trimmed(std::string_view text) {
    const std::string_view line = first_non_empty_line(text);
    if (line.empty()) return std::nullopt;
    return trim_start_unicode_space(line);
}

// Names are compared where they stand: the first word of a long line may be
// most of it, and copies of it would be held only to learn it names no tool.
VcsKind vcs_kind_from_name(std::string_view name) {
    const std::string_view trimmed = trim_unicode_space(name);
    const auto found = std::find_if(kToolNames.begin(), kToolNames.end(), [&](const ToolName& entry) {
        return equals_ignoring_ascii_case(entry.name, trimmed);
    });
    return found == kToolNames.end() ? VcsKind::Unknown : found->kind;
}

VcsKind lookup_vcs_kind(std::string_view program, const VcsRouteTables& tables) {
    // The aliases are lower-case, as a program's name mostly is already.
    std::string lowered;
    const bool has_upper = std::any_of(program.begin(), program.end(), is_ascii_upper);
    if (has_upper) lowered = ascii_lower(program);
    // `name` may point into `lowered`, which is why that string is declared outside the condition
    // and must outlive both lookups.
    const std::string_view name = has_upper ? std::string_view(lowered) : program;
    // Aliases go first, so the tables can redirect even a built-in name. With "g" mapped to git,
    // the program "G" is lowered and found here; without that alias it ends as Unknown.
    if (const auto alias = tables.aliases.find(name); alias != tables.aliases.end()) return alias->second;
    return vcs_kind_from_name(name);
}

FirstCommandLine read_first_command_line(std::string_view text, const VcsRouteTables& tables) {
    FirstCommandLine reading;
    const std::string_view line = first_non_empty_line(text);
    // The tool is read from the line without byte-order marks and white
    // space around it; the other program from the line as written after its
    // leading white space. Mostly the two are one text, read once.
    const std::string_view command =
        trim_unicode_space(without_trailing_carriage_returns(without_leading_byte_order_marks(line)));
    const std::optional<std::string> program = program_name_of(command);
    if (program) reading.kind = lookup_vcs_kind(*program, tables);
    if (line.empty()) return reading;
    const std::string_view lead_trimmed = trim_start_unicode_space(line);
    // One trailing blank or carriage return is enough to make the two texts differ, and then the
    // program is read a second time below.
    if (lead_trimmed == command) {
        // A line that yields no program name keeps `non_vcs` false, so an Unknown kind alone does
        // not mean that another program was run.
        reading.non_vcs = program && !program->empty() && reading.kind == VcsKind::Unknown;
        return reading;
    }
    const std::optional<std::string> other = program_name_of(lead_trimmed);
    reading.non_vcs = other && !other->empty() && lookup_vcs_kind(*other, tables) == VcsKind::Unknown;
    return reading;
}

// Does the full reading and drops half of it; a caller that needs both answers should call
// read_first_command_line once.
VcsKind vcs_kind_of_command_line(std::string_view text, const VcsRouteTables& tables) {
    return read_first_command_line(text, tables).kind;
}

bool is_non_vcs_command_line(std::string_view text, const VcsRouteTables& tables) {
    return read_first_command_line(text, tables).non_vcs;
}

std::optional<VcsCommandLine> parse_vcs_command_line(std::string_view text,
                                                     const std::optional<std::filesystem::path>& capability_dir) {
    const auto line = first_non_blank_line_lead_trimmed(text);
    if (!line) return std::nullopt;
    const std::string_view command =
        trim_unicode_space(without_trailing_carriage_returns(without_leading_byte_order_marks(*line)));
    if (command.empty()) return std::nullopt;
    auto resolved = resolve_vcs_command(command, capability_dir);
    // A tool without a subcommand, such as plain "git", is no command line here. For "git stash
    // list" the tool is "git", the subcommand "stash" and the remaining args hold "list".
    if (!resolved || resolved->args.empty()) return std::nullopt;
    VcsCommandLine parsed;
    parsed.tool = std::move(resolved->tool);
    parsed.subcommand = std::move(resolved->args.front());
    // Starts one past the front, whose string has just been moved into the subcommand.
    parsed.args.assign(std::make_move_iterator(resolved->args.begin() + 1),
                       std::make_move_iterator(resolved->args.end()));
    return parsed;
}

std::optional<VcsCommandLine> parse_vcs_command_line(std::string_view text) {
    return parse_vcs_command_line(text, builtin_route_config_dir());
}

std::optional<std::string_view> echoed_vcs_command_line(std::string_view text, const VcsRouteTables& tables) {
    const auto line = first_non_blank_line_lead_trimmed(text);
    // Only the tool is tested, so plain "git" passes here although parse_vcs_command_line gives
    // none for it. The returned view points into `text` and keeps a leading byte-order mark and
    // trailing blanks.
    if (!line || vcs_kind_of_command_line(*line, tables) == VcsKind::Unknown) return std::nullopt;
    return without_trailing_carriage_returns(*line);
}

VcsCommandFamily vcs_command_family_of(const std::optional<VcsCommandLine>& command, const VcsRouteTables& tables) {
    if (!command) return VcsCommandFamily::Unknown;
    const auto tool = tables.intents.find(command->tool);
    // Unknown means there is no command or the tool has no intents; Other means the tool is listed
    // but the subcommand is not. If git's intents hold only "st" as "status", "git st" gives
    // Status and "git push" gives Other.
    if (tool == tables.intents.end()) return VcsCommandFamily::Unknown;
    const auto intent = tool->second.find(command->subcommand);
    if (intent == tool->second.end()) return VcsCommandFamily::Other;
    return family_of_intent(intent->second);
}

VcsCommandFamily vcs_command_family(VcsKind /*tool*/, std::string_view text) {
    return vcs_command_family_of(parse_vcs_command_line(text), vcs_route_tables());
}

}  // namespace zantibrel
