/*
 * Runs one git parser over a text with the git line renderer, passing along the text's first
 * non-empty line, ended by a line feed.
 */
#include "plugins/vcs_git_plugin/process_parser.hpp"

#include "plugins/vcs_block_support/vcs_block_input.hpp"
#include "plugins/vcs_document/doc_line_renderers.hpp"
#include "plugins/vcs_document/doc_rendering.hpp"

namespace zantibrel::vcs_git {

std::string process_parser(const VcsCommandParser& parser, std::string_view text) {
    std::string lead(first_non_empty_line(text));
    lead.push_back('\n');
    return run_doc_parser(parser, text, render_git_doc_line, lead);
}

}  // namespace zantibrel::vcs_git
