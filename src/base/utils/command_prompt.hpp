// A shell's prompt at a line's start, and the command line it opens.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace zantibrel {

// Whether the line, without colour codes, opens with a prompt: a prompt
// word ("$", "root#", "me@box:~$", "C:\>", "[me@box src]$") followed by a
// blank, or ending in "~$" or opening with a drive, or PowerShell's "PS ".
// "a > b" and "=> nil" are no prompts; a bare "#" or ">" is a heading, a
// comment or a quote.
bool opens_with_prompt(std::string_view line);

// Where the command of a line that shell tracing wrote begins: "+ " (nested:
// "++ ") and a command right after it. A diff's added lines ("+code",
// "+    indented", "+++ b/file") are none.
std::optional<std::size_t> trace_prompt_end(std::string_view line);

// The command of a command line: a line that opens, at its first byte, with
// a prompt or with shell tracing's "+ ", its command trimmed (empty after a
// bare prompt; PowerShell's prompt runs to its "> "); none for any other
// line. An indented line is none: text
// that suggests commands (a chart's notes, a README) indents them.
std::optional<std::string_view> command_line_command(std::string_view line);

// Whether the line is a command line with its command: the next command's
// output starts there. A prompt alone types no command.
bool is_command_line(std::string_view line);

// Where the output of the text's first command ends: the start of the first
// command line after the text's first line, or the text's size.
std::size_t start_of_next_command(std::string_view text);

}  // namespace zantibrel
