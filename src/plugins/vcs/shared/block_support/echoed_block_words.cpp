// The kinds of cvs, bzr, fossil and darcs block that only the echoed command tells apart.
#include "plugins/vcs/shared/block_support/echoed_block_words.hpp"

#include <algorithm>
#include <array>
#include <span>

namespace zantibrel {

namespace {

// Width of the longest rows, bzr's and fossil's Log with six words each; a seventh word in a row
// does not compile until this grows.
constexpr std::size_t kMostWords = 6;

struct EchoedBlockRow {
    std::string_view tool;
    EchoedBlock block;
    std::array<std::string_view, kMostWords> words;  // the subcommands; empty entries fill short rows

    std::span<const std::string_view> subcommands() const {
        // Stops at the first empty entry, so words must be packed to the left: fossil's Status
        // yields 2 of 6, and a full row, having no empty entry, yields all 6.
        const auto end = std::find(words.begin(), words.end(), std::string_view());
        return std::span(words.begin(), end);
    }
};

// One row per pair of tool and block, since the lookup stops at the first match. The tool matters:
// "changes" is Status for fossil but Log for darcs.
constexpr std::array<EchoedBlockRow, 8> kEchoedBlockRows{{
    {"cvs", EchoedBlock::Log, {"log", "commit", "history", "tag", "annotate"}},
    {"cvs", EchoedBlock::Status, {"status", "update", "edit"}},
    {"bzr", EchoedBlock::Log, {"log", "pull", "push", "merge", "branch", "commit"}},
    {"bzr", EchoedBlock::Status, {"status", "st", "resolve"}},
    {"fossil", EchoedBlock::Log, {"log", "timeline", "undo", "stash", "merge", "sync"}},
    {"fossil", EchoedBlock::Status, {"status", "changes"}},
    {"darcs", EchoedBlock::Log, {"log", "record", "amend", "obliterate", "changes"}},
    {"darcs", EchoedBlock::Status, {"status", "whatsnew"}},
}};

}  // namespace

bool is_echoed_block(const VcsBlockInput& input, std::string_view tool, EchoedBlock block) {
    const auto row = std::find_if(kEchoedBlockRows.begin(), kEchoedBlockRows.end(),
                                  [&](const EchoedBlockRow& r) { return r.tool == tool && r.block == block; });
    // The end test must come first, as an unknown tool leaves no row to read.
    return row != kEchoedBlockRows.end() && is_echoed_command_in(input, tool, row->subcommands());
}

bool is_echoed_block(std::string_view text, std::string_view tool, EchoedBlock block) {
    return is_echoed_block(read_vcs_block_input(text), tool, block);
}

}  // namespace zantibrel
