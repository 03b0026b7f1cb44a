// The svn commit, merge and annotate compactors.
#pragma once

#include <string>
#include <string_view>

namespace zantibrel::vcs_svn {

// svn commit: "M path", "A path", "D path" per changed path and "r{}" for the
// new revision, under the echoed command; svn's error lines stay in place.
std::string compress_commit(std::string_view text);

// svn merge: the first line, "[MERGE] {range}: {n} updated, {n} conflicts",
// the conflict lines, then svn's error lines.
std::string compress_merge(std::string_view text);

// Long svn blame output: who wrote how many lines in which revision.
std::string compress_annotate(std::string_view text);

}  // namespace zantibrel::vcs_svn
