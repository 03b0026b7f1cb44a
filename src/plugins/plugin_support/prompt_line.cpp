// A shell's prompt at the start of a line, and a command line: a prompt with the command typed at it.
#include "plugins/plugin_support/prompt_line.hpp"

#include <algorithm>

#include "base/utils/ansi.hpp"
#include "base/utils/ascii_classes.hpp"
#include "base/utils/unicode_space.hpp"

namespace zantibrel {

namespace {

bool is_prompt_mark(char c) { return c == '$' || c == '#' || c == '>'; }

// A prompt word ends with its mark and names a user, host, directory or
// drive before it ("root#", "me@box:~$", "C:\\>", "[me@box src]$"): "a > b"
// and "=> nil" are no prompts. A bare "$" is the prompt written in
// instructions; a bare "#" or ">" is a heading, a comment or a quote.
bool is_prompt_word(std::string_view word) {
    if (word == "$") return true;
    if (word.size() < 2 || !is_prompt_mark(word.back())) return false;
    const std::string_view before = word.substr(0, word.size() - 1);
    return std::any_of(before.begin(), before.end(),
                       [](char c) { return is_ascii_letter(c) || is_ascii_digit(c) || c == '~' || c == ']'; });
}

// Where the prompt word that opens `content` ends, when it opens with one
// that a blank follows, or that ends in "~$" or opens with a drive.
std::optional<std::size_t> prompt_word_end(std::string_view content) {
    std::size_t word_end = content.find_first_of(" \t");
    if (content.starts_with('[')) {
        const std::size_t close = content.find(']');
        if (close != std::string_view::npos) word_end = content.find_first_of(" \t", close);
    }
    const std::string_view word = content.substr(0, word_end);
    if (!is_prompt_word(word)) return std::nullopt;
    if (word_end != std::string_view::npos) return word_end;
    if (word.ends_with("~$") || word.starts_with("C:\\")) return content.size();
    return std::nullopt;
}

std::string_view without_carriage_return(std::string_view line) {
    if (line.ends_with('\r')) line.remove_suffix(1);
    return line;
}

bool opens_with_plain_prompt(std::string_view line) {
    const std::string_view content = without_carriage_return(trim_start_unicode_space(line));
    return content.starts_with("PS ") || prompt_word_end(content).has_value();
}

}  // namespace

// The letters of a colour code are no user or host: a compiler's coloured
// "-->" is no prompt.
bool opens_with_prompt(std::string_view line) {
    if (!has_escape_sequence(line)) return opens_with_plain_prompt(line);
    return opens_with_plain_prompt(strip_ansi_codes(line));
}

std::optional<std::size_t> trace_prompt_end(std::string_view line) {
    std::size_t pluses = 0;
    while (pluses < line.size() && pluses < 2 && line[pluses] == '+') ++pluses;
    if (pluses == 0 || pluses + 1 >= line.size() || line[pluses] != ' ') return std::nullopt;
    if (unicode_space_length(line, pluses + 1) > 0) return std::nullopt;
    return pluses + 1;
}

bool is_command_line(std::string_view line) {
    // An indented "$ make" is a quote: a step of instructions, a line of a
    // message.
    if (line.empty() || unicode_space_length(line, 0) > 0) return false;
    if (trace_prompt_end(line)) return true;
    const std::string_view content = without_carriage_return(line);
    const std::optional<std::size_t> end =
        content.starts_with("PS ") ? std::optional(content.find("> ")) : prompt_word_end(content);
    // A prompt alone is no command.
    return end && *end < content.size() && !trim_unicode_space(content.substr(*end + 1)).empty();
}

}  // namespace zantibrel
