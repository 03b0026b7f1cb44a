// The git block recognisers: which of git's outputs a block of lines is, by its words and line forms.
#pragma once

#include "plugins/vcs/shared/recognition/vcs_text.hpp"

namespace zantibrel {

// Whether a text is what a git command printed: its echoed command, words
// only that command prints, or its line forms. None changes the text.

bool looks_like_git_status(const VcsText& text);
bool looks_like_git_status_long(const VcsText& text);
bool looks_like_git_diff(const VcsText& text);
bool looks_like_git_show(const VcsText& text);
bool looks_like_git_commit_list(const VcsText& text);

}  // namespace zantibrel
