// A tool's output handed to the compactor of its echoed subcommand.
#include "plugins/vcs/shared/block_support/subcommand_dispatch.hpp"

#include "plugins/vcs/shared/block_support/quoted_texts.hpp"

namespace zantibrel {

namespace {

// Picks a compactor by the echoed subcommand and runs it on the whole text, command line included.
// Rows are tried in table order, so the first match wins; without an echoed command of `tool`, or
// without a matching row, the fallback runs.
OutputCompactor compactor_for(const VcsBlockInput& input, std::string_view tool,
                              std::span<const SubcommandCompactor> table, OutputCompactor fallback) {
    if (const auto subcommand = echoed_subcommand(input, tool)) {
        for (const auto& row : table) {
            if (row.subcommand == *subcommand) return row.compact;
        }
    }
    return fallback;
}

}  // namespace

std::string compact_by_echoed_subcommand(const VcsBlockInput& input, std::string_view tool,
                                         std::span<const SubcommandCompactor> table, OutputCompactor fallback,
                                         std::size_t min_bytes) {
    // The test is strict: a text of exactly `min_bytes` is compacted.
    if (input.text.size() < min_bytes) return quoted_text(input.text);
    return compactor_for(input, tool, table, fallback)(input.text);
}

}  // namespace zantibrel
