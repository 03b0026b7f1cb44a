// The svn block recognisers: which of svn's outputs a block of lines is, by its words and line forms.

#include "plugins/vcs/tools/svn/svn_block_recognisers.hpp"

#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/plugin_support/text_helpers.hpp"
#include "plugins/vcs/shared/recognition/listing_lines.hpp"
#include "plugins/vcs/shared/recognition/looks_like_path.hpp"
#include "plugins/vcs/shared/recognition/recogniser_lines.hpp"

namespace zantibrel {

namespace {

bool names_listed_entry(std::string_view word) { return word.ends_with('/') || looks_like_path(word); }

// A line of a listing: a bare name, or a long-form row that starts with a
// date (or "-") and ends with the name. The first word decides most lines.
bool is_listing_line(std::string_view line) {
    const std::string_view trimmed = trim_unicode_space(line);
    const LeadingWords<1> first = leading_words<1>(trimmed);
    if (first.count == 0) return false;
    if (first.words[0].size() == trimmed.size()) return names_listed_entry(trimmed);
    if (first.words[0] != "-" && !is_iso_date(first.words[0])) return false;
    return leading_words<4>(trimmed).count == 4 && names_listed_entry(last_unicode_word(trimmed));
}

// An annotated line: a revision number (or "-" for an uncommitted one), the
// author and the content.
bool is_blame_line(std::string_view line) {
    const LeadingWords<1> first = leading_words<1>(line);
    if (first.count == 0 || (first.words[0] != "-" && !is_ascii_digits(first.words[0]))) return false;
    return leading_words<3>(line).count == 3;
}

}  // namespace

bool looks_like_svn_status(const VcsText& text) {
    if (holds_any(text.lower(), {"svn status"})) return true;
    return holds_any(text.lower(), {"checked out revision", "w155"}) && has_status_code_line(text.text());
}

bool looks_like_svn_diff(const VcsText& text) { return holds_any(text.lower(), {"svn diff", "index: ", "@@ -"}); }

bool looks_like_svn_log(const VcsText& text) {
    if (holds_any(text.lower(), {"svn log"})) return true;
    return any_line_starting_with(text.text(), "r", [](std::string_view line) { return contains(line, "|"); });
}

bool looks_like_svn_info(const VcsText& text) {
    if (holds_any(text.lower(), {"svn info"})) return true;
    return has_key_lines(text.text(), {"Path:", "URL:", "Repository Root:", "Revision:", "Node Kind:"}, 2);
}

bool looks_like_svn_list(const VcsText& text) {
    return holds_any(text.lower(), {"svn list"}) || any_line(text.text(), is_listing_line);
}

bool looks_like_svn_prop(const VcsText& text) {
    return holds_any(text.lower(), {"svn propget", "svn proplist"}) ||
           any_line_starting_with(text.text(), {"Properties on "});
}

bool looks_like_svn_blame(const VcsText& text) {
    return holds_any(text.lower(), {"svn blame"}) || any_line(text.text(), is_blame_line);
}

}  // namespace zantibrel
