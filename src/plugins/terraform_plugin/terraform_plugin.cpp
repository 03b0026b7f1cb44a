// The Terraform compaction: resource actions as symbols, the plan's counts, what an apply did, a quiet run in a few
// words.
#include "plugins/terraform_plugin/terraform_plugin.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "base/utils/line_rules.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/infra_tools_common/infra_tools_common.hpp"
#include "plugins/plugin_support/left_out_lines.hpp"
#include "plugins/terraform_plugin/apply_lines.hpp"
#include "plugins/terraform_plugin/block_end.hpp"
#include "plugins/terraform_plugin/plan_line.hpp"
#include "plugins/terraform_plugin/resource_heading.hpp"

namespace zantibrel {

namespace {

// The action's symbol: the first of these words that the phrase holds; none
// for a phrase that names no action of these ("will be read during apply").
std::optional<std::string_view> action_symbol(std::string_view phrase) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kSymbols = {{
        {"created", "A"},
        {"destroyed", "D"},
        {"updated", "M"},
        {"changed", "M"},
        {"replaced", "R"},
    }};
    for (const auto& [word, symbol] : kSymbols) {
        if (contains_ignoring_ascii_case(phrase, word)) return symbol;
    }
    return std::nullopt;
}

// A resource's action line as its symbol and address; none for any other
// line, and for an action that no symbol names (its line stays as written).
std::optional<std::string> resource_action(std::string_view line, const PluginContext& context) {
    const std::optional<ResourceHeading> heading = resource_heading(line);
    if (!heading) return std::nullopt;
    const std::optional<std::string_view> symbol = action_symbol(heading->phrase);
    if (!symbol) return std::nullopt;
    return std::string(*symbol) + " " + context.tokenize_path(heading->address);
}

// The lines written in input order; the progress lines left out are counted
// where they stood, before the next line written.
class ActionLines {
public:
    // Returns where the line stands among the lines written.
    std::size_t keep(std::string line) {
        progress_left_out_.push_note(lines_);
        lines_.push_back(std::move(line));
        return lines_.size() - 1;
    }
    void leave_out_progress() { progress_left_out_.leave_out(); }
    void rewrite(std::size_t at, std::string line) { lines_[at] = std::move(line); }
    OutputLines finish() && {
        progress_left_out_.push_note(lines_);
        return std::move(lines_);
    }

private:
    OutputLines lines_;
    LeftOutLines progress_left_out_{"progress"};
};

// What one pass over a plan or apply run gathers: every line after the one
// heading the output, written, rewritten or counted where it stood.
class RunReading {
public:
    explicit RunReading(const PluginContext& context) : context_(context) {}

    void read(std::string_view line, BlockLine kind) {
        const std::string_view written = trim_end_unicode_space(line);
        if (written.empty()) return;
        // A heredoc's text is a value, whatever it reads like.
        if (kind == BlockLine::heredoc_text) {
            lines_.keep(std::string(written));
            return;
        }
        const std::string_view t = trim_start_unicode_space(written);
        if (std::optional<std::string> action = resource_action(t, context_)) {
            keep_what_the_run_did(std::move(*action));
        } else if (std::optional<std::string> plan = plan_counts_line(t)) {
            keep_what_the_run_did(std::move(*plan));
        } else if (is_failure_line(t)) {
            keep_what_the_run_did(std::string(written));
        } else {
            read_other_line(written, t);
        }
    }

    // Lines of the next text, which terraform's output left: as written.
    void keep_next_text(std::string_view text) { lines_.keep(std::string(text)); }

    // The lines read; a run that planned, did and failed nothing says what
    // kind of quiet run it was on the lines that tell it.
    OutputLines finish() && {
        if (!acted_) {
            for (auto& [at, line] : quiet_lines_) lines_.rewrite(at, std::move(line));
        }
        return std::move(lines_).finish();
    }

private:
    void keep_what_the_run_did(std::string line) {
        acted_ = true;
        lines_.keep(std::move(line));
    }

    // An apply's line, or a line terraform or another tool printed, which
    // stays as written: a plan's body, a section, a note.
    void read_other_line(std::string_view written, std::string_view t) {
        switch (apply_line_kind(written)) {
            case ApplyLine::Outcome:
                keep_what_the_run_did(std::string(written));
                return;
            case ApplyLine::Progress:
                lines_.leave_out_progress();
                return;
            case ApplyLine::None:
                break;
        }
        const std::size_t at = lines_.keep(std::string(written));
        if (std::optional<std::string> quiet = quiet_run_line(t)) quiet_lines_.emplace_back(at, std::move(*quiet));
    }

    // The few words for a line that tells of a run that planned nothing: no
    // changes, an import, the workspace switched to; none for another line.
    std::optional<std::string> quiet_run_line(std::string_view t) {
        if (contains_ignoring_ascii_case(t, "no changes.")) return "ST:[CLEAN]";
        if (contains_ignoring_ascii_case(t, "import successful")) return "IMPORT: successful";
        if (contains_ignoring_ascii_case(t, "switched to workspace")) switched_workspace_ = true;
        if (switched_workspace_ && t.starts_with('*')) return "WS: " + std::string(t);
        return std::nullopt;
    }

    const PluginContext& context_;
    ActionLines lines_;
    // Whether the run planned, did or failed something.
    bool acted_ = false;
    bool switched_workspace_ = false;
    // The lines a quiet run rewrites: where each stands, and its few words.
    std::vector<std::pair<std::size_t, std::string>> quiet_lines_;
};

// The text without the line ending of its last line.
std::string_view without_final_line_ending(std::string_view text) {
    if (text.ends_with('\n')) text.remove_suffix(1);
    if (text.ends_with('\r')) text.remove_suffix(1);
    return text;
}

// Whether the line has the shape of one terraform alone prints beside a
// plan's counts: a resource's action, an action under way, a run's summary
// or a diagnostic box's foot.
bool has_terraform_shape(std::string_view line) {
    return resource_heading(line) || apply_line_kind(line) == ApplyLine::Progress || closes_apply_output(line);
}

}  // namespace

std::string compact_terraform(std::string_view text, const PluginContext& context) {
    OutputLines lines;
    RunReading run(context);
    TerraformBlockEnd block;
    // Where the run of the next text's lines being read began.
    std::optional<std::size_t> next_text_from;
    for (auto cut = next_line_crlf_or_lf(text, 0); cut; cut = next_line_crlf_or_lf(text, cut->next)) {
        const auto start = static_cast<std::size_t>(cut->line.data() - text.data());
        const BlockLine kind = block.read(cut->line);
        if (kind == BlockLine::next_text) {
            next_text_from = next_text_from.value_or(start);
            continue;
        }
        if (next_text_from) {
            run.keep_next_text(without_final_line_ending(text.substr(*next_text_from, start - *next_text_from)));
            next_text_from.reset();
        }
        // The first line that is not blank heads the output as it stands.
        if (lines.empty()) {
            if (!is_blank(cut->line)) lines.emplace_back(trim_unicode_space(cut->line));
            continue;
        }
        run.read(cut->line, kind);
    }
    if (next_text_from) run.keep_next_text(without_final_line_ending(text.substr(*next_text_from)));
    append_lines(lines, std::move(run).finish());
    if (lines.size() < 2) return std::string(text);
    return join_lines(lines);
}

bool reads_as_terraform_output(std::string_view text) {
    const auto holds_in = [](std::string_view where, std::string_view word) {
        return holds_tool_keyword(TerraformTool::LINE_OPENING_KEYWORDS, where, word);
    };
    const auto names_terraform = [&](std::string_view where) {
        return std::ranges::any_of(TerraformTool::KEYWORDS, [&](std::string_view word) {
            return word != TerraformTool::PLAN_KEYWORD && holds_in(where, word);
        });
    };
    // A word the whole text lacks no line of it holds: most texts that name
    // one of terraform's words are read no further.
    const bool may_name = names_terraform(text);
    const bool may_count = holds_in(text, TerraformTool::PLAN_KEYWORD);
    if (!may_name && !may_count) return false;
    TerraformBlockEnd block;
    bool counts_a_plan = false;
    // terraform's own lines, whose shape matters only once a plan's counts
    // are among them.
    std::vector<std::string_view> own_lines;
    for (const std::string_view line : split_lines_crlf_or_lf(text)) {
        if (block.read(line) != BlockLine::terraform) continue;
        if (may_name && names_terraform(line)) return true;
        counts_a_plan = counts_a_plan || (may_count && holds_in(line, TerraformTool::PLAN_KEYWORD));
        own_lines.push_back(line);
    }
    return counts_a_plan && std::ranges::any_of(own_lines, has_terraform_shape);
}

}  // namespace zantibrel
