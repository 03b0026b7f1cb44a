// The fossil block recognisers: which of fossil's outputs a block of lines is, by its words and line forms.
#pragma once

#include "plugins/vcs/shared/recognition/vcs_text.hpp"

namespace zantibrel {

// Whether a text is what a fossil command printed: its echoed command,
// words only that command prints, or its line forms. None changes the text.

bool looks_like_fossil_status(const VcsText& text);
bool looks_like_fossil_diff(const VcsText& text);
bool looks_like_fossil_timeline(const VcsText& text);

}  // namespace zantibrel
