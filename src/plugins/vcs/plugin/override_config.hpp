// The version-control override record (`VcsOverrideConfig`) and its fields.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/utils/ordered_map.hpp"

namespace zantibrel {

// Tool name as written in an override file -> the words given for it, in
// the file's order; a tool named twice keeps its first place and its last
// list. The names are resolved to tools only when the override is applied.
using VcsToolKeyedLists = OrderedMap<std::vector<std::string>>;

// One override of the "vcs" plugin's settings, as read from a file or handed
// to the plugin's configure. An absent switch leaves the setting as it was.
struct VcsOverrideConfig {
    std::optional<bool> dictionaryize_paths;
    std::optional<bool> compact_leading_ws;
    std::optional<bool> collapse_blank_lines;
    std::optional<std::uint64_t> max_blank_lines;
    VcsToolKeyedLists command_whitelists;
    VcsToolKeyedLists signatures;
    bool replace_command_whitelists = false;
    bool replace_signatures = false;

    friend bool operator==(const VcsOverrideConfig&, const VcsOverrideConfig&) = default;
};

// The fields in their declared order, which is also the order of the array
// form of the JSON file.
enum class VcsOverrideField : std::uint8_t {
    dictionaryize_paths,
    compact_leading_ws,
    collapse_blank_lines,
    max_blank_lines,
    command_whitelists,
    signatures,
    replace_command_whitelists,
    replace_signatures,
};

inline constexpr std::array<std::string_view, 8> kVcsOverrideFieldNames{
    "dictionaryize_paths", "compact_leading_ws", "collapse_blank_lines",       "max_blank_lines",
    "command_whitelists",  "signatures",         "replace_command_whitelists", "replace_signatures",
};

// The field a key names (exact, case-sensitive), or none for a key to ignore.
std::optional<VcsOverrideField> match_vcs_override_config_field(std::string_view key);

// The member a field number stands for, for readers that fill the record
// field by field; null when the field is of another kind.
std::optional<bool>* optional_switch_field(VcsOverrideConfig& config, VcsOverrideField field);
bool* replace_flag_field(VcsOverrideConfig& config, VcsOverrideField field);
VcsToolKeyedLists* tool_lists_field(VcsOverrideConfig& config, VcsOverrideField field);

}  // namespace zantibrel
