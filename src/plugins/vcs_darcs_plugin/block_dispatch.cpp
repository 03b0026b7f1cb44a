/*
 * Chooses one compactor for a block from its size and its echoed subcommand.
 */
#include "plugins/vcs_darcs_plugin/block_dispatch.hpp"

#include <optional>

namespace zantibrel::vcs_darcs {
namespace {

// Shorter output is already about as short as its compact form.
constexpr std::size_t kMinCompactedBytes = 50;

}  // namespace

std::string compact_by_subcommand(const VcsBlockInput& input, std::string_view tool,
                                  std::span<const SubcommandCompactor> table, LineCompactor general_pass) {
    // The size is in bytes, not characters: 49 bytes come back as a copy, 50 go on.
    if (input.text.size() < kMinCompactedBytes) return std::string(input.text);
    if (const std::optional<std::string_view> subcommand = echoed_subcommand(input, tool)) {
        // The first matching entry wins, so a second entry for the same subcommand would not be
        // reached.
        for (const SubcommandCompactor& entry : table) {
            if (entry.subcommand == *subcommand) return entry.compact(input.text);
        }
    }
    return general_pass(input.text);
}

}  // namespace zantibrel::vcs_darcs
