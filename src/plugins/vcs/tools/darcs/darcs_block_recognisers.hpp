// The darcs block recognisers: which of darcs's outputs a block of lines is, by its words and line forms.
#pragma once

#include "plugins/vcs/shared/recognition/vcs_text.hpp"

namespace zantibrel {

// Whether a text is what a darcs command printed: its echoed command, words
// only that command prints, or its line forms. None changes the text.

// The whatsnew test on the text alone. A darcs log or changes lists the same
// A/M/R lines, so the plugin's whatsnew test rules out such an echoed command
// first (reading it needs the plugin's route tables).
bool looks_like_darcs_whatsnew_listing(const VcsText& text);
bool looks_like_darcs_diff(const VcsText& text);
bool looks_like_darcs_changes(const VcsText& text);

}  // namespace zantibrel
