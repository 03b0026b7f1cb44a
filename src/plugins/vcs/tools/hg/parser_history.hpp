// The hg parsers of log, heads, parents, incoming, outgoing, clone, pull and push.
#pragma once

#include <optional>
#include <string_view>

#include "plugins/vcs/shared/document/document.hpp"

namespace zantibrel::vcs_hg {

// The parsers of the commands that list changesets or move them between
// repositories. The first five read changeset records.

class HgLogParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

class HgHeadsParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

class HgParentsParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

class HgIncomingParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

class HgOutgoingParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// "pull: {source}", the lines of the transfer, and "no changes" when the
// pull found none.
class HgPullParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// "push: {destination}" first, then the lines of the transfer.
class HgPushParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// The destination, the branch checked out and the update summary, without
// the progress lines.
class HgCloneParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// One instance of each serves every caller.
inline const HgLogParser kHgLogParser{};
inline const HgHeadsParser kHgHeadsParser{};
inline const HgParentsParser kHgParentsParser{};
inline const HgIncomingParser kHgIncomingParser{};
inline const HgOutgoingParser kHgOutgoingParser{};
inline const HgPullParser kHgPullParser{};
inline const HgPushParser kHgPushParser{};
inline const HgCloneParser kHgCloneParser{};

}  // namespace zantibrel::vcs_hg
