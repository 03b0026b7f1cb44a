// The hg parsers of copy, move, purge and the reporting commands (paths, config, verify, identify, …).
#pragma once

#include <optional>
#include <string_view>

#include "plugins/vcs/shared/document/document.hpp"

namespace zantibrel::vcs_hg {

// The parsers of the commands that copy, move or remove files and of those
// that report on the repository.

// "copy {from} -> {to}".
class HgCopyParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// "move {from} -> {to}".
class HgMoveParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// Each file removed as "D {path}".
class HgPurgeParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// Each path as "{name}={location}".
class HgPathsParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// Each setting as "{key}={value}", section headers as written.
class HgConfigParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// "verified {what}" alone when the check found nothing wrong; every line
// when it reported anything besides its progress.
class HgVerifyParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// Every line as written.
class HgIdentifyParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// "archive:{file}", "files:{count}", "size:{size}".
class HgArchiveParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// Each summary field as "{key}={value}", the branch as "BR:{name}".
class HgSummarizeParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// "transplant {rev}" per changeset transplanted.
class HgTransplantParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// One instance of each serves every caller.
inline const HgCopyParser kHgCopyParser{};
inline const HgMoveParser kHgMoveParser{};
inline const HgPurgeParser kHgPurgeParser{};
inline const HgPathsParser kHgPathsParser{};
inline const HgConfigParser kHgConfigParser{};
inline const HgVerifyParser kHgVerifyParser{};
inline const HgIdentifyParser kHgIdentifyParser{};
inline const HgArchiveParser kHgArchiveParser{};
inline const HgSummarizeParser kHgSummarizeParser{};
inline const HgTransplantParser kHgTransplantParser{};

}  // namespace zantibrel::vcs_hg
