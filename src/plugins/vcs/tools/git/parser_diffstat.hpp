// git diffstat lines: summary phrases shortened, file and summary lines told apart.
#pragma once

#include <string>
#include <string_view>

namespace zantibrel::vcs_git {

// A diffstat's summary with its phrases shortened ("3 files changed,
// 10 insertions(+)" -> "3 files, 10 ins"), without white space at its ends.
std::string compact_diffstat_phrases(std::string_view line);

// Whether a trimmed line is a diffstat's summary ("2 files changed, 3
// insertions(+)"). Git opens it with the count of files, so a message or a
// hunk line that only mentions a file changing is none.
bool is_diffstat_summary_line(std::string_view line);

// Whether a trimmed line is one file's diffstat line ("src/x.c | 2 +-").
bool is_diffstat_file_line(std::string_view line);

// Whether a trimmed line is the rule "---" that parts a commit's message
// from its diffstat: layout, as a blank line is.
bool is_diffstat_rule(std::string_view line);

}  // namespace zantibrel::vcs_git
