// The cvs command parsers: update, tag, edit and commit.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/vcs/shared/document/document.hpp"

namespace zantibrel::vcs_cvs {

// The cvs command parsers. Each reads the trimmed, non-blank lines of one
// command's output; a line it does not recognise becomes a `Raw` line.

// cvs update: "U a.c" as a path with its status letter, progress gone.
class CvsUpdateParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// cvs tag: every tagged file as "tag(NAME)" with its path, the tag name read
// from the echoed command.
class CvsTagParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// cvs edit: every file reported as edited, or the file the echoed command
// named when nothing else came.
class CvsEditParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// cvs commit: one entry per "Checking in" file with its new revision and the
// line that closed it.
class CvsCommitParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// Appends the pending commit entry, if a path is pending, and empties it.
void flush_cvs_commit_entry(std::vector<VcsDocLine>& lines, std::string& path, std::string& revision);

// One shared instance of each parser: they hold no state, and the routers
// hand the same one to every command that takes it.
inline const CvsUpdateParser kCvsUpdateParser{};
inline const CvsTagParser kCvsTagParser{};
inline const CvsEditParser kCvsEditParser{};
inline const CvsCommitParser kCvsCommitParser{};

}  // namespace zantibrel::vcs_cvs
