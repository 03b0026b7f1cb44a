// The fields of a version-control override, matched by name and read into the override.
#include "plugins/vcs/plugin/override_config.hpp"

#include <algorithm>

namespace zantibrel {

// Ties field names to field numbers and field numbers to members of the record, so that the JSON
// and TOML readers share one table of fields. The three member lookups split the fields by type,
// and `max_blank_lines` gets null from all of them, which the readers take as the sign to read a
// number.
std::optional<VcsOverrideField> match_vcs_override_config_field(std::string_view key) {
    const auto it = std::find(kVcsOverrideFieldNames.begin(), kVcsOverrideFieldNames.end(), key);
    if (it == kVcsOverrideFieldNames.end()) return std::nullopt;
    // The position becomes the enumerator, so names and enumerators must keep the same order:
    // "max_blank_lines" is found at index 3 and has the value 3.
    return static_cast<VcsOverrideField>(it - kVcsOverrideFieldNames.begin());
}

std::optional<bool>* optional_switch_field(VcsOverrideConfig& config, VcsOverrideField field) {
    switch (field) {
        case VcsOverrideField::dictionaryize_paths:
            return &config.dictionaryize_paths;
        case VcsOverrideField::compact_leading_ws:
            return &config.compact_leading_ws;
        case VcsOverrideField::collapse_blank_lines:
            return &config.collapse_blank_lines;
        // A new optional switch needs its own case above, or the readers would try to read it as a
        // number.
        default:
            return nullptr;
    }
}

bool* replace_flag_field(VcsOverrideConfig& config, VcsOverrideField field) {
    switch (field) {
        case VcsOverrideField::replace_command_whitelists:
            return &config.replace_command_whitelists;
        case VcsOverrideField::replace_signatures:
            return &config.replace_signatures;
        default:
            return nullptr;
    }
}

VcsToolKeyedLists* tool_lists_field(VcsOverrideConfig& config, VcsOverrideField field) {
    switch (field) {
        case VcsOverrideField::command_whitelists:
            return &config.command_whitelists;
        case VcsOverrideField::signatures:
            return &config.signatures;
        default:
            return nullptr;
    }
}

}  // namespace zantibrel
