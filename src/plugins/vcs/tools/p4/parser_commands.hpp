// The p4 command parsers: dirs, info, where, labels, resolve and revert.
#pragma once

#include <optional>
#include <string_view>

#include "plugins/vcs/shared/document/document.hpp"

namespace zantibrel::vcs_p4 {

// The p4 command parsers. Each reads its command's output line by line
// (trimmed, blank lines skipped), drops the echoed command and turns every
// other line into one document line (a mapping line of `p4 where` into
// three); none when no line was kept.

// `p4 dirs`: depot directories as bare paths, anything else as text.
class P4DirsParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// `p4 where`: a mapping line "//depot/x //ws/x /home/ann/ws/x" as its depot,
// client and local paths (the local one keeps its blanks).
class P4WhereParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// `p4 labels`: a label line as its name, date, time of day, owner and
// description, without the words that repeat in every line.
class P4LabelsParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// `p4 revert`: a reverted file as "R" and its path, a count as "3 reverted".
class P4RevertParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// `p4 resolve`: a resolved file as its method and path, a skipped one as
// "skip", the summary without its filler words.
class P4ResolveParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// `p4 info`: the well-known fields in a few joined lines (client, root,
// current directory, server location, server properties, then the rest);
// fields that say nothing to a reader are dropped.
class P4InfoParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// One instance of each p4 command parser: they hold no state, so every
// caller and thread shares these.
inline const P4DirsParser kP4DirsParser{};
inline const P4WhereParser kP4WhereParser{};
inline const P4LabelsParser kP4LabelsParser{};
inline const P4RevertParser kP4RevertParser{};
inline const P4ResolveParser kP4ResolveParser{};
inline const P4InfoParser kP4InfoParser{};

}  // namespace zantibrel::vcs_p4
