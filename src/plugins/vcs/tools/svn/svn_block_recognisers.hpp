// The svn block recognisers: which of svn's outputs a block of lines is, by its words and line forms.
#pragma once

#include "plugins/vcs/shared/recognition/vcs_text.hpp"

namespace zantibrel {

// Whether a text is what an svn command printed: its echoed command, words
// only that command prints, or its line forms. None changes the text.

bool looks_like_svn_status(const VcsText& text);
bool looks_like_svn_diff(const VcsText& text);
bool looks_like_svn_log(const VcsText& text);
bool looks_like_svn_info(const VcsText& text);
bool looks_like_svn_list(const VcsText& text);
bool looks_like_svn_prop(const VcsText& text);
bool looks_like_svn_blame(const VcsText& text);

}  // namespace zantibrel
