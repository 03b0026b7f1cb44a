// The svn list command parser.
#include "plugins/vcs/tools/svn/parser_list.hpp"

#include <string>
#include <vector>

#include "base/utils/text_search.hpp"
#include "plugins/vcs/shared/document/inline_whitespace.hpp"
#include "plugins/vcs/tools/svn/parser_helpers.hpp"
#include "plugins/plugin_support/text_helpers.hpp"

namespace zantibrel::vcs_svn {

namespace {

// "10:30": two pieces of two ASCII digits.
bool is_clock_time(std::string_view word) {
    return word.size() == 5 && word[2] == ':' && is_ascii_digits(word.substr(0, 2)) && is_ascii_digits(word.substr(3));
}

bool is_dated_entry(const std::vector<std::string_view>& words) {
    return (words[0] == "-" && words.size() >= 2) || (words.size() >= 4 && is_iso_date(words[0]));
}

// The entry's words joined by single blanks, its size column shortened.
std::string dated_entry(const std::vector<std::string_view>& words) {
    std::size_t size_column = words.size();
    std::optional<std::string> size;
    if (words.size() >= 5 && is_clock_time(words[1])) {
        size_column = 3;
        size = format_svn_size(words[3]);
    } else if (words.size() >= 4) {
        size_column = 2;
        size = format_svn_size(words[2]);
    }
    std::string out;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0) out += ' ';
        if (i == size_column && size) {
            out += *size;
        } else {
            out += words[i];
        }
    }
    return out;
}

bool names_path(std::string_view text) { return text.ends_with('/') || looks_like_vcs_path(text); }

VcsDocLine path_line(std::string_view path) { return VcsDocLine::StatusPath{"", std::string(path)}; }

// A line that names no path as a whole stays, its columns closed up: a
// verbose entry ("4 root 424 Dec 18 06:58 parser.c") says more than its
// last word.
VcsDocLine list_line(std::string_view line) {
    const std::vector<std::string_view> words = split_unicode_space(line);
    if (is_dated_entry(words)) return path_line(dated_entry(words));
    if (names_path(line)) return path_line(line);
    return VcsDocLine::Text{collapse_inline_whitespace(line)};
}

}  // namespace

std::optional<VcsDocument> SvnListParser::parse(std::string_view text) const {
    return parse_svn_lines(text, "svn list", list_line);
}

}  // namespace zantibrel::vcs_svn
