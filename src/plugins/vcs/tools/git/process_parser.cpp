// A git command's output run through its parser and written in git's notation.
#include "plugins/vcs/tools/git/process_parser.hpp"

#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/vcs/shared/block_support/vcs_block_input.hpp"
#include "plugins/vcs/shared/document/doc_line_renderers.hpp"
#include "plugins/vcs/shared/document/doc_rendering.hpp"
#include "plugins/vcs/tools/git/parser_lines.hpp"

namespace zantibrel::vcs_git {

std::string process_parser(const VcsCommandParser& parser, std::string_view text) {
    // The parsers read every line but the echoed command: a first line of
    // output is theirs, and written once.
    const std::string_view first = first_non_empty_line(text);
    std::string lead;
    if (starts_with_ignoring_ascii_case(trim_unicode_space(first), kGitCommandEcho)) lead.assign(first).push_back('\n');
    return run_doc_parser(parser, text, render_git_doc_line, lead);
}

}  // namespace zantibrel::vcs_git
