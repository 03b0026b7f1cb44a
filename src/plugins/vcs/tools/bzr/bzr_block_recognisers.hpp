// The bzr block recognisers: which of bzr's outputs a block of lines is, by its words and line forms.
#pragma once

#include "plugins/vcs/shared/recognition/vcs_text.hpp"

namespace zantibrel {

// Whether a text is what a bzr command printed: its echoed command, words
// only that command prints, or its line forms. None changes the text.

bool looks_like_bzr_status(const VcsText& text);
bool looks_like_bzr_diff(const VcsText& text);
bool looks_like_bzr_log(const VcsText& text);

}  // namespace zantibrel
