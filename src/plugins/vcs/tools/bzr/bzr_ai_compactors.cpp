// The bzr AI-road compactors: status, log, diff and other output through the bzr parsers.
#include "plugins/vcs/tools/bzr/bzr_ai_compactors.hpp"

#include <utility>

#include "plugins/plugin_support/keep_shorter_text.hpp"
#include "plugins/vcs/shared/block_support/quoted_texts.hpp"
#include "plugins/vcs/tools/bzr/block_compactor.hpp"
#include "plugins/vcs/tools/bzr/parser_commands.hpp"
#include "plugins/vcs/shared/document/doc_line_renderers.hpp"
#include "plugins/vcs/shared/document/doc_rendering.hpp"

namespace zantibrel::vcs_bzr {

namespace {

// The body with the echoed command line restored, unless the whole is longer
// than the input.
std::string with_echoed_command_guarded(const VcsBlockInput& input, std::string body) {
    // The heading goes back before the lengths are compared, so its bytes count: a body that is
    // shorter only without its heading loses to the input.
    return keep_shorter_quoted_text(input.text, restore_bzr_echoed_command(input, std::move(body)));
}

}  // namespace

std::string process_parser(const VcsCommandParser& parser, std::string_view text) {
    const auto document = parser.parse(text);
    // The unparsed text goes back whole, so restore_bzr_echoed_command adds no second heading to
    // it.
    if (!document) return std::string(text);
    if (auto rendered = render_doc_lines(*document, render_cvs_doc_line, "")) return std::move(*rendered);
    // Reached when a document was parsed but its lines render to nothing, which is different from
    // a text the parser did not recognise.
    return clean_status_text(echoed_line(text));
}

std::string compact_bzr_status_for_ai(std::string_view text) {
    return compact_bzr_status_for_ai(read_vcs_block_input(text));
}

std::string compact_bzr_status_for_ai(const VcsBlockInput& input) {
    return with_echoed_command_guarded(input, compact_bzr_block(input));
}

std::string compact_bzr_log_for_ai(std::string_view text) { return compact_bzr_log_for_ai(read_vcs_block_input(text)); }

std::string compact_bzr_log_for_ai(const VcsBlockInput& input) {
    // The same steps as for status: compact_bzr_block picks the filter from the echoed subcommand,
    // so the entry called does not force the log filter on another command's output.
    return with_echoed_command_guarded(input, compact_bzr_block(input));
}

std::string compact_bzr_log_family_for_ai(std::string_view text) {
    return compact_bzr_log_family_for_ai(read_vcs_block_input(text));
}

std::string compact_bzr_log_family_for_ai(const VcsBlockInput& input) { return compact_bzr_log_for_ai(input); }

std::string compact_bzr_diff_for_ai(std::string_view text) {
    return compact_bzr_diff_for_ai(read_vcs_block_input(text));
}

std::string compact_bzr_diff_for_ai(const VcsBlockInput& input) {
    // Built on the first call and shared by later ones; it is const, and process_parser takes it
    // by const reference.
    static const BzrDiffParser kDiffParser;
    return with_echoed_command_guarded(input, process_parser(kDiffParser, input.text));
}

std::string compact_bzr_other_for_ai(std::string_view text) {
    return compact_bzr_other_for_ai(read_vcs_block_input(text));
}

std::string compact_bzr_other_for_ai(const VcsBlockInput& input) {
    // Under 30 bytes compact_bzr_block returns its input, so both candidates are then the same
    // text.
    return keep_shorter_text(input.text, compact_bzr_block(input));
}

}  // namespace zantibrel::vcs_bzr
