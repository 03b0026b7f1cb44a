// A git command's output run through its parser and written in git's notation.
#pragma once

#include <string>
#include <string_view>

#include "plugins/vcs/shared/document/document.hpp"

namespace zantibrel::vcs_git {

// The parser's document of a git command's output in git's notation, under
// the echoed command as it stood when the first non-blank line is one (a
// first line of output is the parser's to read); the text itself when the
// parser recognised nothing or the rendering leaves nothing.
std::string process_parser(const VcsCommandParser& parser, std::string_view text);

}  // namespace zantibrel::vcs_git
