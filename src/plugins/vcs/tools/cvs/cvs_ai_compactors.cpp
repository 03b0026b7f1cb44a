// The cvs AI-road compactors: log, status, diff and other output through the cvs parsers.
#include "plugins/vcs/tools/cvs/cvs_ai_compactors.hpp"

#include "plugins/plugin_support/keep_shorter_text.hpp"
#include "plugins/vcs/shared/block_support/echo_line_rule.hpp"
#include "plugins/vcs/shared/block_support/quoted_texts.hpp"
#include "plugins/vcs/tools/cvs/block_compactor.hpp"
#include "plugins/vcs/shared/document/doc_line_renderers.hpp"
#include "plugins/vcs/shared/document/doc_rendering.hpp"

namespace zantibrel::vcs_cvs {

namespace {

// The compacted text with the echoed command line put back on top, unless the
// whole is longer than the input.
std::string with_echoed_line_guarded(std::string_view text, std::string compacted) {
    // The echoed line goes back on before the length check, so its bytes count against the
    // compaction. A text that was shorter only without its command line therefore gives way to the
    // input.
    return keep_shorter_quoted_text(text, apply_echo_line_rule(text, std::move(compacted)));
}

}  // namespace

std::string process_parser(const VcsCommandParser& parser, std::string_view text) {
    // The parser decides what each line is and render_cvs_doc_line how it is written, so a change
    // of notation belongs in the renderer.
    return run_doc_parser(parser, text, render_cvs_doc_line, "");
}

// The value read here selects the VcsBlockInput overload. Were it passed on as plain text, this
// function would call itself without end.
std::string compact_cvs_log_family_for_ai(std::string_view text) {
    return compact_cvs_log_family_for_ai(read_vcs_block_input(text));
}

std::string compact_cvs_log_family_for_ai(const VcsBlockInput& input) { return compact_cvs_log_for_ai(input); }

std::string compact_cvs_log_for_ai(std::string_view text) { return compact_cvs_log_for_ai(read_vcs_block_input(text)); }

std::string compact_cvs_log_for_ai(const VcsBlockInput& input) {
    // Log and status share both the block compactor and the guard. What sets them apart must come
    // from the input, as neither entry passes a mode.
    return with_echoed_line_guarded(input.text, compact_cvs_output(input));
}

std::string compact_cvs_status_for_ai(std::string_view text) {
    return compact_cvs_status_for_ai(read_vcs_block_input(text));
}

std::string compact_cvs_status_for_ai(const VcsBlockInput& input) {
    return with_echoed_line_guarded(input.text, compact_cvs_output(input));
}

std::string compact_cvs_diff_for_ai(std::string_view text) {
    // The diff pass works from the text alone, so no block input is read here. This turns the
    // usual direction round: the slice form below hands its text to this one.
    return with_echoed_line_guarded(text, compact_cvs_diff_output(text));
}

std::string compact_cvs_diff_for_ai(const VcsBlockInput& input) { return compact_cvs_diff_for_ai(input.text); }

std::string compact_cvs_other_for_ai(std::string_view text) {
    return compact_cvs_other_for_ai(read_vcs_block_input(text));
}

std::string compact_cvs_other_for_ai(const VcsBlockInput& input) {
    // With no echoed line to restore, the compactor's result goes straight to the length check.
    return keep_shorter_text(input.text, compact_cvs_output(input));
}

// The copy gives the caller a string that stays valid after the viewed text is gone.
std::string compact_cvs_history_lines(std::string_view text) { return std::string(text); }

std::string compact_cvs_history_lines(const VcsBlockInput& input) { return compact_cvs_history_lines(input.text); }

}  // namespace zantibrel::vcs_cvs
