// Whether an echoed command line runs a given version-control tool and subcommand.
#pragma once

#include <optional>
#include <string_view>

#include "plugins/vcs/plugin/types.hpp"

namespace zantibrel {

// Whether the echoed command line runs `subcommand` of `tool` (both compared
// byte for byte). A text without an echoed command line never does.
bool is_vcs_command(std::string_view text, std::string_view tool, std::string_view subcommand);

// The same on a command line the caller has already read from the text, so
// that several tests on one slice read it once.
bool is_vcs_command(const std::optional<VcsCommandLine>& echoed, std::string_view tool, std::string_view subcommand);

// Whether the echoed command line is git `subcommand` with `word` as its
// first argument ("git stash list"); later arguments are not looked at.
bool is_vcs_command_with_arg(std::string_view text, std::string_view subcommand, std::string_view word);

bool is_vcs_command_with_arg(const std::optional<VcsCommandLine>& echoed, std::string_view subcommand,
                             std::string_view word);

}  // namespace zantibrel
