// The hg parsers of diff, status, commit, update, merge and shelve.
#pragma once

#include <optional>
#include <string_view>

#include "plugins/vcs/shared/document/document.hpp"

namespace zantibrel::vcs_hg {

// The parsers of the commands that show or change the working copy.

// File headers as "DIFF://{path} ({revisions})", patch and diffstat lines in
// their short forms. It keeps an echoed "hg diff" line.
class HgDiffParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// Each status line as its letter and path.
class HgStatusParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// The files committed and the new changeset.
class HgCommitParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// "update {rev}", the update summary and "wd {rev}".
class HgUpdateParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// "merge {rev}", the files merged and the update summary.
class HgMergeParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// "shelved: {name}" and the files shelved.
class HgShelveParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// One instance of each serves every caller.
inline const HgDiffParser kHgDiffParser{};
inline const HgStatusParser kHgStatusParser{};
inline const HgCommitParser kHgCommitParser{};
inline const HgUpdateParser kHgUpdateParser{};
inline const HgMergeParser kHgMergeParser{};
inline const HgShelveParser kHgShelveParser{};

}  // namespace zantibrel::vcs_hg
