// A shell's prompt at the start of a line, and a command line: a prompt with the command typed at it.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace zantibrel {

// The line, colour codes looked through, opens with a prompt: a prompt word
// ("$", "root#", "me@box:~$", "C:\>", "[me@box src]$") followed by a blank or
// ending in "~$" or opening with a drive, or PowerShell's "PS ".
bool opens_with_prompt(std::string_view line);

// Where the "+ " (nested: "++ ") that shell tracing writes before each
// command it runs ends; none for another line. A blank after the plus signs
// and a command right after it are required, so that the lines a diff adds
// ("+code", "+    indented", "+++ b/file") are output, not prompts.
std::optional<std::size_t> trace_prompt_end(std::string_view line);

// Whether the line, as a terminal shows it, is a command line: at the
// margin, a prompt with a command typed after it, or a command as shell
// tracing prints it. The next command's output starts there.
bool is_command_line(std::string_view line);

}  // namespace zantibrel
