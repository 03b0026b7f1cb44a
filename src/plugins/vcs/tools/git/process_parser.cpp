// A git command's output run through its parser and written in git's notation.
#include "plugins/vcs/tools/git/process_parser.hpp"

#include "plugins/vcs/shared/block_support/vcs_block_input.hpp"
#include "plugins/vcs/shared/document/doc_line_renderers.hpp"
#include "plugins/vcs/shared/document/doc_rendering.hpp"

namespace zantibrel::vcs_git {

std::string process_parser(const VcsCommandParser& parser, std::string_view text) {
    std::string lead(first_non_empty_line(text));
    lead.push_back('\n');
    return run_doc_parser(parser, text, render_git_doc_line, lead);
}

}  // namespace zantibrel::vcs_git
