// The fossil command parsers: timeline, undo, stash, merge, sync, changes and diff.
#pragma once

#include <optional>
#include <string_view>

#include "plugins/vcs/shared/document/document.hpp"

// The fossil command parsers of the AI road: each reads the output of one
// fossil command into a document that the cvs notation writes short.
// Fossil's check-in records and status listings have darcs's shapes, so
// these parsers read them with the record loops the darcs parsers use.
namespace zantibrel::vcs_fossil {

// The check-in records of fossil timeline, undo, stash, merge and sync.
class FossilTimelineParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

class FossilUndoParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

class FossilStashParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

class FossilMergeParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

class FossilSyncParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// fossil changes listings.
class FossilChangesParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// fossil diff and gdiff: each "Index: path" as "DIFF://path", hunk headers
// and body lines, paths.
class FossilDiffParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// One shared instance of each parser: they hold no state, and the routers
// hand the same one to every command that takes it.
inline const FossilTimelineParser kFossilTimelineParser{};
inline const FossilUndoParser kFossilUndoParser{};
inline const FossilStashParser kFossilStashParser{};
inline const FossilMergeParser kFossilMergeParser{};
inline const FossilSyncParser kFossilSyncParser{};
inline const FossilChangesParser kFossilChangesParser{};
inline const FossilDiffParser kFossilDiffParser{};

}  // namespace zantibrel::vcs_fossil
