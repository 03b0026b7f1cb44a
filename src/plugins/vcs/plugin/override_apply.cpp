// The version-control overrides applied: built-in settings, with the override layers laid over them.
#include "plugins/vcs/plugin/override_apply.hpp"

#include <memory>
#include <string_view>

#include "base/utils/stderr_line.hpp"
#include "core/messages/translate.hpp"
#include "plugins/vcs/plugin/command_recognition.hpp"

namespace zantibrel {
namespace {

// Builds the plugin's overridable settings by starting from the built-in tables and laying each
// override over them as the layers hand it in, so a later layer wins wherever two set the same
// thing. Tool names are resolved to table slots only here, and a name that resolves to no tool
// goes to the report sink while the rest of the override still applies.
void replace_tool_lists(VcsToolWordLists& target, VcsToolKeyedLists lists, std::string_view unknown_tool_key,
                        const VcsMessageSink& report) {
    for (auto& [tool_key, words] : lists.release_entries()) {
        const VcsKind tool = vcs_kind_from_name(tool_key);
        if (tool == VcsKind::Unknown) {
            report(translate(unknown_tool_key, {tool_key}));
            continue;
        }
        // The slot gets a new shared list instead of an edit of the old one, so anyone else
        // holding the previous pointer still sees its words.
        target[static_cast<std::size_t>(tool)] = std::make_shared<const std::vector<std::string>>(std::move(words));
    }
}

}  // namespace

VcsOverridableSettings default_vcs_overridable_settings() {
    return VcsOverridableSettings{VcsLosslessSettings{}, builtin_vcs_command_whitelists(),
                                  builtin_vcs_output_signatures()};
}

void apply_vcs_overrides(VcsOverridableSettings& target, VcsOverrideConfig config, const VcsMessageSink& report) {
    // Emptying must come before the lists are laid in below, or it would wipe this override's own
    // words. With the flag set and one tool named, that tool's list is all the table holds
    // afterwards.
    if (config.replace_command_whitelists) target.command_whitelists = {};
    if (config.replace_signatures) target.signatures = {};
    // The test is for presence, not for the value: an explicit false overwrites an earlier true.
    if (config.dictionaryize_paths) target.settings.dictionaryize_paths = *config.dictionaryize_paths;
    if (config.compact_leading_ws) target.settings.compact_leading_ws = *config.compact_leading_ws;
    if (config.collapse_blank_lines) target.settings.collapse_blank_lines = *config.collapse_blank_lines;
    if (config.max_blank_lines) target.settings.max_blank_lines = *config.max_blank_lines;
    replace_tool_lists(target.command_whitelists, std::move(config.command_whitelists), "vcs_unknown_tool_whitelist",
                       report);
    replace_tool_lists(target.signatures, std::move(config.signatures), "vcs_unknown_tool_signatures", report);
}

VcsOverridableSettings load_vcs_overridable_settings(const VcsOverrideSources& sources, const VcsMessageSink& report) {
    VcsOverridableSettings loaded = default_vcs_overridable_settings();
    load_vcs_override_layers(
        sources, [&](VcsOverrideConfig config) { apply_vcs_overrides(loaded, std::move(config), report); }, report);
    return loaded;
}

VcsOverridableSettings load_vcs_overridable_settings() {
    // Read again for every plugin list, that is on every call: a bad file is
    // told once per process.
    return load_vcs_overridable_settings(vcs_override_sources_of_process(), write_line_to_stderr_once);
}

}  // namespace zantibrel
