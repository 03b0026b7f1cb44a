// Raw and labelled raw lines: an input line kept as the git command parsers found it.
#pragma once

#include <string>
#include <string_view>

#include "base/utils/unicode_space.hpp"
#include "plugins/vcs/shared/document/document.hpp"
#include "plugins/vcs/tools/git/parser_lines.hpp"

namespace zantibrel::vcs_git {

// An input line kept as it is.
inline VcsDocLine raw_line(std::string_view line) { return VcsDocLine::Raw{std::string(line)}; }

// A line written as "{label}{rest}", the rest without white space at its ends.
inline VcsDocLine labelled_raw_line(std::string_view label, std::string_view rest) {
    return VcsDocLine::Raw{std::string(label) + std::string(trim_unicode_space(rest))};
}

}  // namespace zantibrel::vcs_git
