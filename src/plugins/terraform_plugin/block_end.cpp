// Where terraform's output ends, read line by line as terraform prints it.
#include "plugins/terraform_plugin/block_end.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "base/utils/ascii_classes.hpp"
#include "base/utils/command_prompt.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/plugin_support/command_word.hpp"
#include "plugins/terraform_plugin/apply_lines.hpp"
#include "plugins/terraform_plugin/plan_line.hpp"
#include "plugins/terraform_plugin/resource_heading.hpp"

namespace zantibrel {

namespace {

constexpr std::string_view kOutputValuesHeading = "Outputs:";
// The sections of output values terraform prints under a plan's counts and
// under an apply's summary.
constexpr std::array<std::string_view, 2> kOutputSections = {"Changes to Outputs:", kOutputValuesHeading};
// The stroke of the rule terraform draws over the note that closes a plan.
constexpr std::string_view kRuleStroke = "\u2500";
// A diagnostic's heading without colour, the first line of its box: its
// severity, then its summary.
constexpr std::array<std::string_view, 2> kDiagnosticSeverities = {"Error: ", "Warning: "};

bool is_indented(std::string_view text) { return trim_start_unicode_space(text).size() != text.size(); }

bool is_rule(std::string_view text) {
    if (text.empty() || text.size() % kRuleStroke.size() != 0) return false;
    for (std::size_t at = 0; at < text.size(); at += kRuleStroke.size()) {
        if (text.substr(at, kRuleStroke.size()) != kRuleStroke) return false;
    }
    return true;
}

// The rule over terraform's closing note, or a diagnostic's heading: the
// paragraphs under either are terraform's prose.
bool opens_prose(std::string_view text) { return is_rule(text) || starts_with_any(text, kDiagnosticSeverities); }

bool is_output_section(std::string_view text) {
    return std::ranges::find(kOutputSections, text) != kOutputSections.end();
}

// "name = value": an output's value as the section under an apply's summary
// writes it, at the margin.
bool is_output_value(std::string_view text) {
    const std::size_t equals = text.find(" = ");
    return equals != std::string_view::npos && equals > 0 &&
           std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(equals),
                       [](char c) { return is_ascii_word_char(c) || c == '-'; });
}

// The bracket that closes a value written over lines.
bool closes_a_value(std::string_view text) { return text == "}" || text == "]"; }

// A wrapped sentence goes on at the margin of the next line.
bool ends_a_sentence(std::string_view text) { return ends_with_any(text, {".", "!", "?", ":"}); }

// The word that ends the heredoc a line opens ("<<EOT" or "<<-EOT" at its
// end); empty where it opens none.
std::string_view heredoc_opened_by(std::string_view text) {
    const std::size_t at = text.rfind("<<");
    if (at == std::string_view::npos) return {};
    std::string_view word = text.substr(at + 2);
    if (word.starts_with('-')) word.remove_prefix(1);
    if (word.empty() || is_ascii_digit(word.front()) || !std::ranges::all_of(word, is_ascii_word_char)) return {};
    return word;
}

// The heredoc's end word closes it alone on its line, or before what follows
// a changed value ("EOT -> null").
bool ends_heredoc(std::string_view text, std::string_view word) {
    const std::string_view trimmed = trim_start_unicode_space(text);
    return trimmed.starts_with(word) && (trimmed.size() == word.size() || trimmed[word.size()] == ' ');
}

}  // namespace

BlockLine TerraformBlockEnd::read(std::string_view line) {
    const std::string_view text = trim_end_unicode_space(line);
    if (!heredoc_end_.empty()) {
        if (!ends_heredoc(text, heredoc_end_)) return BlockLine::heredoc_text;
        heredoc_end_.clear();
        return BlockLine::terraform;
    }
    if (const std::optional<std::string_view> command = command_line_command(text); command && !command->empty()) {
        // The command heading the text, or a terraform command, opens
        // terraform's output; any other command's output is the next text.
        const bool opens = !headed_ || command_name(*command) == "terraform";
        *this = TerraformBlockEnd();
        headed_ = true;
        ended_ = !opens;
        return opens ? BlockLine::terraform : BlockLine::next_text;
    }
    if (ended_) return BlockLine::next_text;
    if (text.empty()) {
        after_blank_ = true;
        sentence_goes_on_ = false;
        return BlockLine::terraform;
    }
    headed_ = true;
    if (closed_ && !printed_under_closing_lines(text)) {
        ended_ = true;
        return BlockLine::next_text;
    }
    follow(text);
    return BlockLine::terraform;
}

bool TerraformBlockEnd::printed_under_closing_lines(std::string_view text) const {
    if (opens_another_run(text)) return false;
    if (is_indented(text) || apply_line_kind(text) != ApplyLine::None || plan_counts_line(text)) return true;
    if (is_output_section(text) || opens_prose(text)) return true;
    if (in_output_values_ && (is_output_value(text) || closes_a_value(text))) return true;
    return in_prose_ && (after_blank_ || sentence_goes_on_);
}

bool TerraformBlockEnd::opens_another_run(std::string_view text) const {
    return refreshes_state(text) || (applied_ && resource_heading(text));
}

void TerraformBlockEnd::follow(std::string_view text) {
    // terraform writes an output's value at the margin only under its closing
    // lines: a text that begins among the values is under them too.
    const bool output_value = is_output_value(text);
    applied_ = applied_ || closes_apply_output(text) || output_value || text == kOutputValuesHeading;
    closed_ = closed_ || applied_ || plan_counts_line(text);
    if (is_output_section(text)) {
        in_output_values_ = text == kOutputValuesHeading;
    } else if (output_value) {
        in_output_values_ = true;
    } else if (!is_indented(text) && !closes_a_value(text)) {
        in_output_values_ = false;
    }
    in_prose_ = in_prose_ || opens_prose(text);
    after_blank_ = false;
    sentence_goes_on_ = !is_indented(text) && !ends_a_sentence(text);
    heredoc_end_ = heredoc_opened_by(text);
}

}  // namespace zantibrel
