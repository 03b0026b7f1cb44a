#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "plugins/vcs_document/document.hpp"
#include "plugins/vcs_git_plugin/parser_lines.hpp"

namespace zantibrel::vcs_git {

// The parsers that decide each line on its own: `rule` reads one trimmed,
// non-blank line and gives its document line, or none to drop it.
template <class Rule>
std::optional<VcsDocument> parse_line_by_line(std::string_view text, Rule&& rule) {
    std::vector<VcsDocLine> lines;
    for_each_trimmed_line(text, [&](std::string_view line) {
        if (std::optional<VcsDocLine> kept = rule(line)) lines.push_back(std::move(*kept));
    });
    return to_doc_if_any(std::move(lines));
}

// An input line kept as it is.
inline VcsDocLine raw_line(std::string_view line) { return VcsDocLine::Raw{std::string(line)}; }

// A line written as "{label}{rest}", the rest without white space at its ends.
inline VcsDocLine labelled_raw_line(std::string_view label, std::string_view rest) {
    return VcsDocLine::Raw{std::string(label) + std::string(trim_unicode_space(rest))};
}

}  // namespace zantibrel::vcs_git
