// Each tool's notation for one document line (git, hg, svn, …), appended to an output.
#pragma once

#include <string>

#include "plugins/vcs/shared/document/document.hpp"

namespace zantibrel {

// Each tool's notation for one document line, appended to `out` without a
// line feed. The notations differ only in the tags of a few kinds (which
// prefix a branch, author, date or id gets, how a status word stands) and in
// what they make of an author or date text; a `DiffHeader` is two lines in
// every one. A git `Commit` is written "CH:id OW:@author DT:date CM:message"
// in every notation, its author and date as stored.

// git: "BR:", "[word] path", "OW:@" and the author's local part, "DT:" and
// the date as year-month-day, "CH:" and the id's first 10 bytes; a message bare.
void render_git_doc_line(const VcsDocLine& line, std::string& out);

// hg: as git, but the message after "CM:", the author after "OW:" and the
// date after "DT:" as stored, and the whole id.
void render_hg_doc_line(const VcsDocLine& line, std::string& out);

// svn: as git, but the date not stripped of a "Date:" label and the whole id.
void render_svn_doc_line(const VcsDocLine& line, std::string& out);

// p4 and darcs: "branch: ", "word: path", "au:" and the author text without
// its "Author:" labels, "Date: ", "commit ".
void render_p4_doc_line(const VcsDocLine& line, std::string& out);

// cvs, bzr and fossil: "BR:", "ST:word path", "OW:@" and the author text
// without its "Author:" labels, "Date: ", "CH:".
void render_cvs_doc_line(const VcsDocLine& line, std::string& out);

}  // namespace zantibrel
