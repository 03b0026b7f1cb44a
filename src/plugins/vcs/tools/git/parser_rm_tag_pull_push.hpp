// The git rm, tag, pull and push command parsers.
#pragma once

#include <optional>
#include <string_view>

#include "plugins/vcs/shared/document/document.hpp"

namespace zantibrel::vcs_git {

// git rm: one "D {path}" line per removed path, whichever of git's three
// removal messages named it and however often; hints dropped, other lines kept.
class GitRmParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// git tag: the listing without the echoed command.
class GitTagParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// git pull: everything but the echoed command and transfer progress.
class GitPullParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// git push: the remote's "To " line and the ref updates.
class GitPushParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

}  // namespace zantibrel::vcs_git
