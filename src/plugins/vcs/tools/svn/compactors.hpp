// The svn commit, merge and annotate compactors.
#pragma once

#include <string>
#include <string_view>

namespace zantibrel::vcs_svn {

// svn commit: "M path", "A path", "D path" per changed path and "r{}" for the
// new revision, under the echoed command; svn's progress counted where it
// stood, every other line in place as written.
std::string compress_commit(std::string_view text);

// svn merge: the first line, "[MERGE] {ranges}: {n} updated, {n} conflicts"
// (every path whose text was updated and every conflict of the output
// counted), then every line but those updated paths and the ranges as
// written, svn's mergeinfo notes counted where they stood.
std::string compress_merge(std::string_view text);

// Long svn blame output: who wrote how many lines in which revision, then
// every line that is no annotated line (svn's own reports, another tool's
// lines) as written.
std::string compress_annotate(std::string_view text);

}  // namespace zantibrel::vcs_svn
