// The p4 block recognisers: which of p4's outputs a block of lines is, by its words and line forms.

#include "plugins/vcs/tools/p4/p4_block_recognisers.hpp"

#include "base/utils/text_search.hpp"
#include "plugins/vcs/shared/recognition/listing_lines.hpp"
#include "plugins/vcs/shared/recognition/recogniser_lines.hpp"

namespace zantibrel {

namespace {

// A mapping row: depot path, client path and local path.
bool is_where_line(std::string_view line) {
    // The count is checked before the words are read. The third word's form is left open, because
    // a local path looks different on each platform.
    const LeadingWords<3> words = leading_words<3>(line);
    return words.count == 3 && words.words[0].starts_with("//") && words.words[1].starts_with("//");
}

// The ban on blanks rejects file lines such as "//depot/a.c#3 - edit" and the mapping rows of
// where.
bool is_depot_dir(std::string_view trimmed_line) {
    return trimmed_line.starts_with("//") && !contains(trimmed_line, " ");
}

bool has_change_line(std::string_view text) { return any_line_starting_with(text, {"Change "}); }

}  // namespace

// Phrases searched in the lowered text must themselves be lower case, or they could not match.
bool looks_like_p4_opened(const VcsText& text) { return holds_any(text.lower(), {"p4 opened", "... //"}); }

bool looks_like_p4_changes(const VcsText& text) {
    if (holds_any(text.lower(), {"p4 changes"})) return true;
    return any_line_starting_with(
        text.text(), "Change ", [](std::string_view line) { return contains(line, " on ") && contains(line, " by "); });
}

bool looks_like_p4_describe(const VcsText& text) {
    if (holds_any(text.lower(), {"p4 describe"})) return true;
    // "differences" is an ordinary word, so a line opening with "Change " must back it up.
    return holds_any(text.lower(), {"affected files", "differences"}) && has_change_line(text.text());
}

bool looks_like_p4_labels(const VcsText& text) {
    // Looser than `is_p4_labels_block`, which also wants "by" in the line.
    return holds_any(text.lower(), {"p4 labels"}) || any_line_starting_with(text.text(), {"Label "});
}

bool looks_like_p4_fstat(const VcsText& text) {
    // The blank after each key ends the field name: "... action edit" matches, "... actionOwner
    // ann" does not.
    return holds_any(text.lower(), {"p4 fstat"}) ||
           any_trimmed_line_starting_with(text.text(), {"... depotFile ", "... headChange ", "... action "});
}

bool looks_like_p4_where(const VcsText& text) {
    return holds_any(text.lower(), {"p4 where"}) || any_line_starting_with(text.text(), "//", is_where_line);
}

bool looks_like_p4_info(const VcsText& text) {
    if (holds_any(text.lower(), {"p4 info"})) return true;
    return has_key_lines(text.text(),
                         {"User name:", "Client name:", "Client root:", "Server address:", "Server version:"}, 2);
}

bool looks_like_p4_dirs(const VcsText& text) {
    // An echo line does not start with "//" and would fail the every-line test, so the command is
    // looked for first.
    return holds_any(text.lower(), {"p4 dirs"}) || every_nonblank_line(text.text(), is_depot_dir);
}

}  // namespace zantibrel
