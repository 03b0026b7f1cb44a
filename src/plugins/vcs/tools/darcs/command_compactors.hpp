// The darcs line compactors: amend, rebase, record, obliterate, status and other commands.
#pragma once

#include <string>
#include <string_view>

// The darcs line compactors: each reads the lines that are not blank,
// without white space at their ends, and keeps what matters of one darcs
// command's output, joined with line feeds.
namespace zantibrel::vcs_darcs {

// The kind of darcs's prompts, answers and progress, counted where they stood.
inline constexpr std::string_view kDarcsNoteLines = "darcs note";

// A darcs prompt, answer or progress line (tested in any ASCII letter case);
// a verdict ("No changes!", "No patches selected.") is none.
bool is_darcs_noise_line(std::string_view line);

// Any darcs output: the first "darcs " line kept, noise counted, trouble
// lines marked with "!", every other line kept.
std::string compact_darcs_general_lines(std::string_view text);

// darcs amend: "AMEND:old->new" last in place of the two message lines
// when both came; a message alone stays as written.
std::string compact_darcs_amend_output(std::string_view text);

// darcs rebase: "REBASE:from->to" last in place of the two lines naming
// the ends when both came; an end alone stays as written.
std::string compact_darcs_rebase_output(std::string_view text);

// darcs record: noise counted.
std::string compact_darcs_record_output(std::string_view text);

// darcs status and whatsnew: the first echoed command once, "M path" as
// "M:path", every other line as written.
std::string compact_darcs_status_output(std::string_view text);

// darcs obliterate: "D:" before each line naming a patch by a short
// alphanumeric head before ": ".
std::string compact_darcs_obliterate_output(std::string_view text);

}  // namespace zantibrel::vcs_darcs
