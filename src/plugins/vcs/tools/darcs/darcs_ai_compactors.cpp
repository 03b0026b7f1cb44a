// The darcs AI-road compactors: log, diff, status and other output through the darcs parsers.
#include "plugins/vcs/tools/darcs/darcs_ai_compactors.hpp"

#include <array>

#include "plugins/vcs/shared/block_support/echo_line_rule.hpp"
#include "plugins/vcs/shared/block_support/subcommand_dispatch.hpp"
#include "plugins/vcs/tools/darcs/changes_compactor.hpp"
#include "plugins/vcs/tools/darcs/command_compactors.hpp"
#include "plugins/vcs/tools/darcs/parser.hpp"
#include "plugins/vcs/shared/document/doc_line_renderers.hpp"
#include "plugins/vcs/shared/document/doc_rendering.hpp"

namespace zantibrel::vcs_darcs {
namespace {

// Shorter output is already about as short as its compact form.
constexpr std::size_t kMinCompactedBytes = 50;

// Pairs each echoed subcommand with its line compactor; log and changes share one, as do status
// and whatsnew. A subcommand with no row, such as diff, falls to compact_darcs_general_lines. The
// array size is written out, so an added row needs the 8 raised or it will not compile.
constexpr std::array<SubcommandCompactor, 8> kDarcsCompactors{{
    {"log", compact_darcs_changes_output},
    {"changes", compact_darcs_changes_output},
    {"amend", compact_darcs_amend_output},
    {"rebase", compact_darcs_rebase_output},
    {"record", compact_darcs_record_output},
    {"status", compact_darcs_status_output},
    {"whatsnew", compact_darcs_status_output},
    {"obliterate", compact_darcs_obliterate_output},
}};

}  // namespace

// Diff and status documents are both written by render_p4_doc_line, so a change to that renderer
// alters both outputs.
std::string process_parser(const VcsCommandParser& parser, std::string_view text) {
    return run_doc_parser(parser, text, render_p4_doc_line, "");
}

// The first argument must be the text before compaction, since the echoed command is taken from
// there.
std::string keep_darcs_first_line(std::string_view text, std::string compacted) {
    return apply_echo_line_rule(text, std::move(compacted));
}

std::string compact_darcs_output(std::string_view text) { return compact_darcs_output(read_vcs_block_input(text)); }

std::string compact_darcs_output(const VcsBlockInput& input) {
    return compact_by_echoed_subcommand(input, "darcs", kDarcsCompactors, compact_darcs_general_lines,
                                        kMinCompactedBytes);
}

std::string compact_darcs_log_family_for_ai(std::string_view text) { return compact_darcs_log_for_ai(text); }

std::string compact_darcs_log_family_for_ai(const VcsBlockInput& input) { return compact_darcs_log_for_ai(input); }

std::string compact_darcs_log_for_ai(std::string_view text) {
    return compact_darcs_log_for_ai(read_vcs_block_input(text));
}

std::string compact_darcs_log_for_ai(const VcsBlockInput& input) {
    // Log output goes through the line compactors, not a document parser; the echo rule then works
    // from the uncompacted input text.
    return keep_darcs_first_line(input.text, compact_darcs_output(input));
}

// Bypasses the subcommand table and its 50-byte minimum, so even a short diff reaches the parser.
// Text the parser does not recognise comes back from process_parser unchanged and still passes
// through the echo rule.
std::string compact_darcs_diff_for_ai(std::string_view text) {
    static const DarcsDiffParser kParser;
    return keep_darcs_first_line(text, process_parser(kParser, text));
}

std::string compact_darcs_diff_for_ai(const VcsBlockInput& input) { return compact_darcs_diff_for_ai(input.text); }

std::string compact_darcs_status_for_ai(std::string_view text) {
    static const DarcsStatusParser kParser;
    return keep_darcs_first_line(text, process_parser(kParser, text));
}

// Only the text is handed on; the command already read into the slice plays no part here.
std::string compact_darcs_status_for_ai(const VcsBlockInput& input) { return compact_darcs_status_for_ai(input.text); }

std::string compact_darcs_other_for_ai(std::string_view text) { return compact_darcs_output(text); }

std::string compact_darcs_other_for_ai(const VcsBlockInput& input) { return compact_darcs_output(input); }

}  // namespace zantibrel::vcs_darcs
