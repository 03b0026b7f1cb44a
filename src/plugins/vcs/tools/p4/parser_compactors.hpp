// The p4 compactors that run a command parser: dirs, info, where, labels, resolve and revert.
#pragma once

#include <string>
#include <string_view>

namespace zantibrel::vcs_p4 {

// The compactors that run a p4 command parser over the output and keep the
// echoed command once at the top of the printed document.

std::string compact_p4_info(std::string_view text);
std::string compact_p4_where(std::string_view text);
std::string compact_p4_revert(std::string_view text);
std::string compact_p4_resolve(std::string_view text);

// `p4 dirs`: the directory the listed depot paths share is written once, as
// "root: //depot/main/", and each path without it, when that is shorter.
std::string compact_p4_dirs(std::string_view text);

// `p4 labels`: the label lines rebuilt, a time of day cut to hours and
// minutes; the input when that is not shorter.
std::string compact_p4_labels(std::string_view text);

}  // namespace zantibrel::vcs_p4
