// The git fetch, remote, submodule and clean command parsers.
#pragma once

#include <optional>
#include <string_view>

#include "plugins/vcs/shared/document/document.hpp"

namespace zantibrel::vcs_git {

// git fetch: the first "From " line and the ref updates.
class GitFetchParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// git remote: each line's words joined by single blanks.
class GitRemoteParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// git submodule: "{path} @{commit}" per checkout, "{name} {rest}" per
// registration, and at most five summary lines under each "Submodule " header,
// then "<TRUNCATED>".
class GitSubmoduleParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// git clean: "D {path}" per removed path, "? {path}" per path a dry run
// would remove.
class GitCleanParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

}  // namespace zantibrel::vcs_git
