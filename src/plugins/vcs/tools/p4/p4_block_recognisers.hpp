// The p4 block recognisers: which of p4's outputs a block of lines is, by its words and line forms.
#pragma once

#include "plugins/vcs/shared/recognition/vcs_text.hpp"

namespace zantibrel {

// Whether a text is what a p4 command printed: its echoed command, words
// only that command prints, or its line forms. None changes the text.

bool looks_like_p4_opened(const VcsText& text);
bool looks_like_p4_changes(const VcsText& text);
bool looks_like_p4_describe(const VcsText& text);
bool looks_like_p4_labels(const VcsText& text);
bool looks_like_p4_fstat(const VcsText& text);
bool looks_like_p4_where(const VcsText& text);
bool looks_like_p4_info(const VcsText& text);
bool looks_like_p4_dirs(const VcsText& text);

}  // namespace zantibrel
