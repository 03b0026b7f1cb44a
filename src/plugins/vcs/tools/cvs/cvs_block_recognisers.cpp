// The cvs block recognisers: which of cvs's outputs a block of lines is, by its words and line forms.

#include "plugins/vcs/tools/cvs/cvs_block_recognisers.hpp"

#include "plugins/vcs/shared/recognition/recogniser_lines.hpp"

namespace zantibrel {

namespace {

// A status row: one state letter, then white space and the file.
bool is_cvs_status_line(std::string_view lead_trimmed) {
    return !lead_trimmed.empty() && std::string_view("!?ACDMR").find(lead_trimmed[0]) != std::string_view::npos &&
           unicode_space_length(lead_trimmed, 1) > 0;
}

}  // namespace

bool looks_like_cvs_status(const VcsText& text) {
    return holds_any(text.lower(), {"cvs status", "cvs update"}) ||
           any_start_trimmed_line(text.text(), is_cvs_status_line);
}

bool looks_like_cvs_diff(const VcsText& text) {
    if (holds_any(text.lower(), {"cvs diff"})) return true;
    return any_line_starting_with(text.text(), {"Index:"}) &&
           any_line_starting_with(text.text(), {"*** ", "--- ", "@@"});
}

bool looks_like_cvs_log(const VcsText& text) {
    if (holds_any(text.lower(), {"cvs log"})) return true;
    return any_line_starting_with(text.text(), {"revision "}) && any_line_starting_with(text.lower(), {"date:"});
}

}  // namespace zantibrel
