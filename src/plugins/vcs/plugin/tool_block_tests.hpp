// The block tests of one known tool over one slice: its recognisers and its subcommands.
#pragma once

#include <initializer_list>
#include <optional>
#include <string_view>

#include "plugins/vcs/shared/block_support/vcs_block_input.hpp"
#include "plugins/vcs/shared/recognition/vcs_text.hpp"
#include "plugins/vcs/plugin/road_choice.hpp"
#include "plugins/vcs/plugin/types.hpp"

namespace zantibrel {

// The block tests of one known tool over one slice: the tool's recognisers of
// its status, diff, show, log and query output, and the subcommands of the
// echoed command that stand for them. The echoed command is read once by
// the caller, without a byte-order mark for the subcommand tests and as
// written for the per-tool block tests.
class ToolBlockTests final : public VcsBlockTests {
public:
    ToolBlockTests(VcsKind tool, const VcsText& text, const std::optional<VcsCommandLine>& echoed,
                   const VcsBlockInput& block_input)
        : tool_(tool), text_(text), echoed_(echoed), block_input_(block_input) {}

    bool status() const override;
    bool diff() const override;
    bool show() const override;
    bool log() const override;
    bool other() const override;
    bool not_path_list() const override;

private:
    bool echoed(std::string_view subcommand) const;
    bool echoed_in(std::initializer_list<std::string_view> subcommands) const;

    VcsKind tool_;
    const VcsText& text_;
    const std::optional<VcsCommandLine>& echoed_;
    const VcsBlockInput& block_input_;
    mutable std::optional<bool> show_;
};

}  // namespace zantibrel
