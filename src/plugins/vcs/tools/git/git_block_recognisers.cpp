// The git block recognisers: which of git's outputs a block of lines is, by its words and line forms.

#include "plugins/vcs/tools/git/git_block_recognisers.hpp"

#include "plugins/vcs/shared/patterns/vcs_patterns.hpp"
#include "plugins/vcs/shared/recognition/listing_lines.hpp"
#include "plugins/vcs/shared/recognition/looks_like_path.hpp"
#include "plugins/vcs/shared/recognition/recogniser_lines.hpp"

namespace zantibrel {

namespace {

// A row of the long status form ("modified:   src/a.c") or of the short
// form ("M  src/a.c") naming a path. The patterns run only on lines that
// begin as one of the forms must.
bool is_git_status_line(std::string_view raw_line) {
    const std::string_view line = without_trailing_carriage_returns(raw_line);
    const std::string_view lead_trimmed = trim_start_unicode_space(line);
    if (starts_with_any(lead_trimmed, {"modified:", "new file:", "deleted:", "renamed:", "copied:"}) &&
        vcs_status_path_pattern().is_match(line)) {
        return true;
    }
    if (lead_trimmed.empty() || std::string_view("MADRCU?!~I").find(lead_trimmed[0]) == std::string_view::npos) {
        return false;
    }
    const auto row = vcs_status_code_pattern().find(lead_trimmed);
    if (!row) return false;
    const auto path = row->groups[vcs_status_code_pattern().group_index("path")];
    return path && looks_like_path(*path);
}

// "commit 1a2b3c4", the hash possibly in parentheses.
bool is_commit_header(std::string_view line) {
    const LeadingWords<2> words = leading_words<2>(line);
    if (words.count < 2) return false;
    std::string_view hash = words.words[1];
    while (hash.starts_with('(') || hash.starts_with(')')) hash.remove_prefix(1);
    while (hash.ends_with('(') || hash.ends_with(')')) hash.remove_suffix(1);
    return hash.size() >= 7 && is_ascii_hex(hash);
}

}  // namespace

bool looks_like_git_status(const VcsText& text) {
    return holds_any(text.lower(), {"on branch ", "changes not staged for commit:", "untracked files:"});
}

bool looks_like_git_status_long(const VcsText& text) {
    return holds_any(text.lower(), {"untracked files:", "changes not staged for commit:", "changes to be committed:",
                                    "(use \"git add", "(use \"git restore", "updating files:", "restored files:"}) ||
           any_line(text.text(), is_git_status_line);
}

bool looks_like_git_diff(const VcsText& text) {
    return holds_any(text.lower(), {"diff --git ", "@@ -", "+++ b/", "--- a/"}) || is_path_list_output(text.text());
}

bool looks_like_git_show(const VcsText& text) {
    if (!any_line_starting_with(text.text(), {"commit "})) return false;
    return looks_like_git_diff(text) ||
           holds_any(text.lower(), {" files changed", " file changed", "insertion(+)", "deletion(-)"}) ||
           any_trimmed_line(text.text(), looks_like_path);
}

bool looks_like_git_commit_list(const VcsText& text) {
    return any_line_starting_with(text.text(), {"git rebase -i "}) ||
           any_line_starting_with(text.text(), "commit ", is_commit_header);
}

}  // namespace zantibrel
