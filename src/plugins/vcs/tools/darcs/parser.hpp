// The darcs command parsers: diff, status, whatsnew, record, amend and obliterate.
#pragma once

#include <optional>
#include <string_view>

#include "plugins/vcs/shared/document/document.hpp"

// The darcs command parsers of the AI road: each reads the output of one
// darcs command into a document in which a darcs renderer writes it short.
namespace zantibrel::vcs_darcs {

// "hunk ./path 12": the path and its line number, without a status letter;
// none for any other line.
std::optional<VcsDocLine> parse_darcs_hunk_record(std::string_view line);

// darcs diff: "Index: " headers, hunk headers and body lines, hunk records, paths.
class DarcsDiffParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// darcs status and darcs whatsnew listings.
class DarcsStatusParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// darcs whatsnew listings alone.
class DarcsWhatsnewParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// The patch records darcs record, amend and obliterate print.
class DarcsRecordParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

class DarcsAmendParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

class DarcsObliterateParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// One shared instance of each parser: they hold no state, and the routers
// hand the same one to every command that takes it.
inline const DarcsDiffParser kDarcsDiffParser{};
inline const DarcsStatusParser kDarcsStatusParser{};
inline const DarcsWhatsnewParser kDarcsWhatsnewParser{};
inline const DarcsRecordParser kDarcsRecordParser{};
inline const DarcsAmendParser kDarcsAmendParser{};
inline const DarcsObliterateParser kDarcsObliterateParser{};

}  // namespace zantibrel::vcs_darcs
