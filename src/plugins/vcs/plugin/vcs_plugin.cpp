// The version-control plugin (`VcsDescription`): detect, with the git blocks that settle it, and compress.
#include "plugins/vcs/plugin/vcs_plugin.hpp"

#include <memory>
#include <utility>

#include "base/utils/stderr_line.hpp"
#include "plugins/plugin_support/placeholder_restore.hpp"
#include "plugins/plugin_support/plugin_text_output.hpp"
#include "plugins/vcs/plugin/ai_roads.hpp"
#include "plugins/vcs/plugin/block_recognisers.hpp"
#include "plugins/vcs/plugin/block_recognisers_command.hpp"
#include "plugins/vcs/plugin/command_recognition.hpp"
#include "plugins/vcs/plugin/detect_score.hpp"
#include "plugins/vcs/plugin/finishing_steps.hpp"
#include "plugins/vcs/plugin/lossless_pass.hpp"
#include "plugins/vcs/plugin/vcs_block_end.hpp"
#include "plugins/vcs/plugin/override_layers.hpp"
#include "plugins/vcs/plugin/record_openings.hpp"
#include "plugins/vcs/plugin/recognise_vcs_kind.hpp"
#include "plugins/vcs/plugin/road_choice.hpp"
#include "plugins/vcs/plugin/thread_switches.hpp"
#include "plugins/vcs/plugin/tool_block_tests.hpp"

namespace zantibrel {

namespace {

constexpr std::uint8_t kLastFamily = 4;
constexpr float kOpeningRecordConfidence = 0.95f;

std::uint8_t forced_family() {
    const std::uint8_t forced = vcs_forced_family();
    return forced <= kLastFamily ? forced : 0;
}

// The git recognisers that settle detect on their own, with their confidence.
std::optional<float> git_block_confidence(const VcsText& text) {
    if (looks_like_git_status(text) || looks_like_git_status_long(text)) return 0.99f;
    if (looks_like_git_commit_list(text)) return 0.95f;
    return std::nullopt;
}

}  // namespace

Detection VcsDescription::detect(const SliceInput& slice) const {
    if (vcs_ai_compact_enabled() && forced_family() != 0) return {true, 1.0f};
    const std::string_view text = slice.text();
    if (is_quoted_commit_message(text)) return {};
    // Most slices begin with a line that reads as a command of another
    // program; they are refused before the lowered view is made, unless a
    // tool's own record opens them: its output shown without the command, or
    // a later paragraph of it. Such a record is as telling as a commit list.
    const FirstCommandLine first = read_first_command_line(text, commands->tables);
    if (first.kind == VcsKind::Unknown && first.non_vcs) {
        if (vcs_kind_of_opening_record(text) == VcsKind::Unknown) return {};
        return {true, kOpeningRecordConfidence};
    }
    const VcsText view(slice);
    const VcsKind tool =
        detect_vcs_kind_from_output(config.signatures, config.command_whitelists, view, commands->tables);
    if (tool == VcsKind::Unknown) return {};
    if (tool == VcsKind::Git) {
        if (const auto confidence = git_block_confidence(view)) return {true, *confidence};
    }
    std::optional<std::size_t> hits;
    if (const auto* words = vcs_tool_words(config.command_whitelists, tool)) {
        hits = count_command_word_hits(view.lower(), *words);
    }
    return {true, score_vcs_output(view.lower(), hits)};
}

std::optional<PluginOutput> VcsDescription::compress(const SliceInput& whole, const PluginContext& context) const {
    // The tool's block ends at the next command line, or where its last
    // hunk ends: what follows is no output of the tool's, and comes back as
    // written.
    const std::optional<std::size_t> block_end = vcs_block_end(whole.text());
    std::optional<SliceInput> block;
    if (block_end) block.emplace(whole.with_text(whole.text().substr(0, *block_end - 1)));
    const SliceInput& slice = block ? *block : whole;
    const std::string_view text = slice.text();
    const VcsText view(slice);
    VcsKind tool = vcs_kind_of_command_line(text, commands->tables);
    if (tool == VcsKind::Unknown) {
        tool = detect_vcs_kind_from_output(config.signatures, config.command_whitelists, view, commands->tables);
    }

    std::map<std::string, std::string> metadata;
    if (const auto name = vcs_kind_name(tool)) metadata.emplace("tool", *name);

    // Read once for every test of the slice: without a byte-order mark for
    // the subcommand tests, as written for the per-tool block tests.
    const std::optional<VcsCommandLine> echoed = parse_vcs_command_line(text, commands->capability_dir);
    const VcsBlockInput block_input = read_vcs_block_input(text, commands->capability_dir);
    const ToolBlockTests tests(tool, view, echoed, block_input);
    const VcsRoadFacts facts{tool, vcs_command_family_of(echoed, commands->tables), forced_family(),
                             is_vcs_command(echoed, "cvs", "history")};
    const VcsRoadChoice choice = choose_vcs_road(facts, tests);

    std::string result;
    if (vcs_ai_compact_enabled()) {
        const VcsAiRoadInput input{tool, choice.road, choice.show, echoed, block_input, view, config.settings, context};
        result = run_vcs_ai_road(input, metadata);
    } else if (choice.road == VcsRoad::Generic) {
        result = lossless_line_pass(text, tool, config.settings, context);
    } else {
        metadata.emplace("mode", "lossless");
        result = match_trailing_newline(text, keep_echoed_command_line(text, std::string(text)));
    }
    if (block_end) {
        if (!result.ends_with('\n')) result += '\n';
        result = match_trailing_newline(whole.text(), result.append(whole.text().substr(*block_end)));
    }
    PluginOutput out = text_output(NAME, std::move(result));
    out.metadata = std::move(metadata);
    return out;
}

RestoreDescription VcsDescription::restore_description() {
    const std::span<const std::string_view> headers = vcs_header_lines();
    return RestoreDescription::line_by_line(
        RestoreDescription::own_markers_of(std::vector<std::string_view>(headers.begin(), headers.end())));
}

std::optional<std::string> VcsDescription::decompress(std::string_view text, const Dictionary& /*dict*/) {
    std::optional<std::string> restored;
    for (const std::string_view header : vcs_header_lines()) {
        if (auto without = restore_without_markers(restored ? *restored : text, header)) restored = std::move(without);
    }
    return restored;
}

std::optional<std::string> VcsDescription::configure(const std::any& value) {
    if (const auto* settings = std::any_cast<VcsLosslessSettings>(&value)) {
        config.settings = *settings;
        return std::nullopt;
    }
    if (const auto* overrides = std::any_cast<VcsOverrideConfig>(&value)) {
        apply_vcs_overrides(config, *overrides, write_line_to_stderr);
        return std::nullopt;
    }
    return "Invalid config type";
}

std::unique_ptr<Plugin> make_vcs_plugin() { return std::make_unique<VcsPlugin>(load_vcs_overridable_settings()); }

}  // namespace zantibrel
