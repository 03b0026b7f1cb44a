// A block's input: the text, its first line and the echoed command and subcommand read from it.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "plugins/vcs/shared/command_line/vcs_command.hpp"

namespace zantibrel {

// The first line of the text that is not blank, as written: the line feed
// and one carriage return before it are taken off, nothing else. Empty when
// every line is blank.
std::string_view first_non_empty_line(std::string_view text);

// The command line a tool's output was echoed under: the first non-blank
// line without white space at its ends. A byte-order mark is no white space,
// so a marked line stays marked and reads as no known program.
std::string_view echoed_line(std::string_view text);

// A slice and the command echoed at its top, read once: reading it consults
// the capability files, and every block test of a slice asks for it.
struct VcsBlockInput {
    std::string_view text;
    std::optional<ResolvedVcsCommand> echoed;
};

// The slice with its echoed line read through the capability directory
// chosen when the library was built.
VcsBlockInput read_vcs_block_input(std::string_view text);

// The same through the capability directory given.
VcsBlockInput read_vcs_block_input(std::string_view text, const std::optional<std::filesystem::path>& capability_dir);

// The subcommand as typed, when the echoed command belongs to `tool`.
std::optional<std::string_view> echoed_subcommand(const VcsBlockInput& input, std::string_view tool);

// The same as a copy of its own.
std::optional<std::string> echoed_subcommand_copy(const VcsBlockInput& input, std::string_view tool);

// Whether the echoed command belongs to `tool` and its subcommand equals
// `word` byte for byte.
bool is_echoed_command(const VcsBlockInput& input, std::string_view tool, std::string_view word);

// Whether the echoed command belongs to `tool` and its subcommand equals one
// of `words` byte for byte.
bool is_echoed_command_in(const VcsBlockInput& input, std::string_view tool, std::span<const std::string_view> words);

}  // namespace zantibrel
