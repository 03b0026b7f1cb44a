// The hg block recognisers: which of hg's outputs a block of lines is, by its words and line forms.
#pragma once

#include "plugins/vcs/shared/recognition/vcs_text.hpp"

namespace zantibrel {

// Whether a text is what an hg command printed: its echoed command, words
// only that command prints, or its line forms. None changes the text.

bool looks_like_hg_status(const VcsText& text);
bool looks_like_hg_diff(const VcsText& text);
bool looks_like_hg_log(const VcsText& text);

}  // namespace zantibrel
