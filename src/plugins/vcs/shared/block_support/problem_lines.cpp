// Lines of version-control output that report trouble: error words, numbered svn errors, cvs complaints.
#include "plugins/vcs/shared/block_support/problem_lines.hpp"

#include <algorithm>
#include <array>

#include "base/utils/ascii_classes.hpp"
#include "base/utils/error_words.hpp"
#include "base/utils/text_search.hpp"

namespace zantibrel {

namespace {

// "svn: E170013: …": svn's numbered errors, whose text may hold no word of
// trouble ("'/tmp/x' is not a working copy").
bool is_svn_numbered_error(std::string_view line) {
    static constexpr std::string_view kOpening = "svn: E";
    return line.starts_with(kOpening) && line.size() > kOpening.size() && is_ascii_digit(line[kOpening.size()]);
}

// cvs's complaints about a file, said without a word of trouble.
bool is_cvs_file_complaint(std::string_view line) {
    return line.starts_with("cvs ") && contains_any(line, {"nothing known about", "is in the way"});
}

// The first word of a line, up to a blank, a colon or an opening
// parenthesis.
std::string_view first_word(std::string_view line) {
    return line.substr(0, std::min(line.find_first_of(" \t:("), line.size()));
}

// The prefix of a tool's own message line ("svn: ", "cvs server: ",
// "remote: "), or none.
bool opens_with_tool_prefix(std::string_view line) {
    static constexpr std::array<std::string_view, 12> kPrefixes{
        "svn: ",    "brz: ", "bzr: ",    "hg: ",  "git: ", "darcs failed",
        "fossil: ", "ssh: ", "remote: ", "cvs [", "p4: ",  "abort:"};
    if (starts_with_any(line, kPrefixes)) return true;
    if (!line.starts_with("cvs ")) return false;
    const std::size_t colon = line.find(": ");
    return colon != std::string_view::npos && first_word(line.substr(4)).size() == colon - 4;
}

// Whether the line opens with a word of trouble ("fatal:", "error:",
// "Permission denied", …).
bool opens_with_trouble_word(std::string_view line) {
    static constexpr std::array<std::string_view, 13> kTroubleOpenings{"abort",
                                                                       "cannot",
                                                                       "conflict",
                                                                       "error",
                                                                       "fail",
                                                                       "fatal",
                                                                       "warning",
                                                                       "unable",
                                                                       "permission denied",
                                                                       "could not",
                                                                       "no such",
                                                                       "not a ",
                                                                       "automatic merge failed"};
    return starts_with_any_ignoring_ascii_case(line, kTroubleOpenings);
}

// Whether the line is a program's own report: one word naming the program
// (no blank in it), ": ", then a word of trouble, as in "darcs: error: …"
// or "x-helper: fatal: …", whichever program wrote it.
bool is_program_report_of_trouble(std::string_view line) {
    const std::size_t colon = line.find(": ");
    if (colon == std::string_view::npos || colon == 0 || first_word(line).size() != colon) return false;
    return opens_with_trouble_word(line.substr(colon + 2));
}

}  // namespace

bool is_vcs_problem_line(std::string_view line) {
    // Beside what names trouble, the words by which version control tells
    // of what a compaction keeps all the same: hg's "abort:", a warning,
    // "unable", "no such" and "not a repository" in any of their forms.
    static constexpr std::array<std::string_view, 5> kVcsProblemWords{"abort", "warning", "unable", "no such",
                                                                      "not a repository"};
    return holds_error_word(line) || contains_any_ignoring_ascii_case(line, kVcsProblemWords) ||
           is_svn_numbered_error(line) || is_cvs_file_complaint(line);
}

bool reports_vcs_trouble(std::string_view line) {
    // Git indents its ref updates by one blank, the refused ones included.
    if (line.starts_with(" ! [")) return true;
    if (line.empty() || is_ascii_space(line.front())) return false;
    if (opens_with_tool_prefix(line)) return is_vcs_problem_line(line);
    return opens_with_trouble_word(line) || is_program_report_of_trouble(line);
}

std::string mark_problem_line(std::string_view line) {
    static constexpr std::array<std::string_view, 4> kMarkWords{"conflict", "error:", "failed", "rejected"};
    if (line.starts_with('!') || !contains_any_ignoring_ascii_case(line, kMarkWords)) return std::string(line);
    std::string marked("!");
    marked += line;
    return marked;
}

}  // namespace zantibrel
