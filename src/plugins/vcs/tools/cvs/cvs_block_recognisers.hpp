// The cvs block recognisers: which of cvs's outputs a block of lines is, by its words and line forms.
#pragma once

#include "plugins/vcs/shared/recognition/vcs_text.hpp"

namespace zantibrel {

// Whether a text is what a cvs command printed: its echoed command, words
// only that command prints, or its line forms. None changes the text.

bool looks_like_cvs_status(const VcsText& text);
bool looks_like_cvs_diff(const VcsText& text);
bool looks_like_cvs_log(const VcsText& text);

}  // namespace zantibrel
