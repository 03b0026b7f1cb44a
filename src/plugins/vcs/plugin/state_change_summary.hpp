// One line of a state-changing version-control command written in a terse form.
#pragma once

#include <string>
#include <string_view>

namespace zantibrel {

// One line (no line break) of what a state-changing version-control command
// or a companion tool printed, in a terse form: "Switched to branch 'dev'"
// becomes "branch: dev", "Committed revision 42." becomes "r42". A line that
// says nothing worth keeping comes back empty, for the caller to drop; a line
// no rule knows, an echoed command line (unless its second word ends in ':'),
// and a line whose terse form would not be shorter come back as they are.
std::string summarize_vcs_state_change(std::string_view line);

}  // namespace zantibrel
