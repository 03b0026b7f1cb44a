// The svn parsers of the small working-copy commands: lock, unlock, export, revert, cleanup, resolve.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "plugins/vcs/shared/document/document.hpp"

namespace zantibrel::vcs_svn {

// The small working-copy commands: each keeps the paths it touched with a
// short status and one summary where svn reports completion; every other line
// stays as collapsed text.

// svn lock: "[lock(alice)] src/a.c".
class SvnLockParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// svn unlock: "[unlock] src/a.c".
class SvnUnlockParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// svn export: the exported paths, the revision, and "ST:[EXPORTED]" once.
class SvnExportParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// svn revert: "R src/a.c" for each reverted path.
class SvnRevertParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// svn cleanup: "ST:[CLEANED]" once.
class SvnCleanupParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// svn resolve: "[resolved] src/a.c" for each resolved path.
class SvnResolveParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// The word of a lock line: "lock(alice)" for "… locked by user 'alice'.",
// else "lock".
std::string parse_svn_lock_label(std::string_view line);

}  // namespace zantibrel::vcs_svn
