// A shell's prompt at a line's start: prompt words, PowerShell's prompt and shell tracing's "+ ".
#include "base/utils/command_prompt.hpp"

#include <algorithm>

#include "base/utils/ansi.hpp"
#include "base/utils/ascii_classes.hpp"
#include "base/utils/line_rules.hpp"
#include "base/utils/unicode_space.hpp"

namespace zantibrel {

namespace {

bool is_prompt_mark(char c) { return c == '$' || c == '#' || c == '>'; }

// A prompt word ends with its mark and names a user, host, directory or
// drive before it ("root#", "me@box:~$", "C:\\>", "[me@box src]$"). A bare
// "$" is the prompt written in instructions.
bool is_prompt_word(std::string_view word) {
    if (word == "$") return true;
    if (word.size() < 2 || !is_prompt_mark(word.back())) return false;
    const std::string_view before = word.substr(0, word.size() - 1);
    return std::any_of(before.begin(), before.end(),
                       [](char c) { return is_ascii_letter(c) || is_ascii_digit(c) || c == '~' || c == ']'; });
}

// Where the first space or tab at or after `from` stands; npos where none
// does. Asked of every line a slice holds, so a byte loop, which the first
// word of a line ends soon.
std::size_t blank_at_or_after(std::string_view text, std::size_t from) {
    for (std::size_t at = from; at < text.size(); ++at) {
        if (text[at] == ' ' || text[at] == '\t') return at;
    }
    return std::string_view::npos;
}

// Where the prompt that `content` opens with ends, when it opens with one.
std::optional<std::size_t> plain_prompt_end(std::string_view content) {
    if (content.ends_with('\r')) content.remove_suffix(1);
    constexpr std::string_view kPowerShell = "PS ";
    if (content.starts_with(kPowerShell)) return kPowerShell.size();
    std::size_t word_end = blank_at_or_after(content, 0);
    if (content.starts_with('[')) {
        const std::size_t close = content.find(']');
        if (close != std::string_view::npos) word_end = blank_at_or_after(content, close);
    }
    const std::string_view word = content.substr(0, word_end);
    if (!is_prompt_word(word)) return std::nullopt;
    if (word_end != std::string_view::npos) return word_end;
    if (word.ends_with("~$") || word.starts_with("C:\\")) return content.size();
    return std::nullopt;
}

}  // namespace

bool opens_with_prompt(std::string_view line) {
    if (!has_escape_sequence(line)) return plain_prompt_end(trim_start_unicode_space(line)).has_value();
    // The letters of a colour code are no user or host: a compiler's
    // coloured "-->" is no prompt.
    const std::string plain = strip_ansi_codes(line);
    return plain_prompt_end(trim_start_unicode_space(plain)).has_value();
}

std::optional<std::size_t> trace_prompt_end(std::string_view line) {
    std::size_t pluses = 0;
    while (pluses < line.size() && pluses < 2 && line[pluses] == '+') ++pluses;
    if (pluses == 0 || pluses + 1 >= line.size() || line[pluses] != ' ') return std::nullopt;
    if (unicode_space_length(line, pluses + 1) > 0) return std::nullopt;
    return pluses + 1;
}

std::optional<std::string_view> command_line_command(std::string_view line) {
    std::optional<std::size_t> end = trace_prompt_end(line);
    if (!end && trim_start_unicode_space(line).size() == line.size()) end = plain_prompt_end(line);
    if (!end) return std::nullopt;
    if (line.starts_with("PS ")) {
        const std::size_t prompt_close = line.find("> ");
        end = prompt_close == std::string_view::npos ? line.size() : prompt_close + 1;
    }
    return trim_unicode_space(line.substr(std::min(*end, line.size())));
}

bool is_command_line(std::string_view line) {
    const std::optional<std::string_view> command = command_line_command(line);
    return command && !command->empty();
}

std::size_t start_of_next_command(std::string_view text) {
    const std::optional<LineCut> first = next_line_crlf_or_lf(text, 0);
    if (!first) return text.size();
    for (auto cut = next_line_crlf_or_lf(text, first->next); cut; cut = next_line_crlf_or_lf(text, cut->next)) {
        if (is_command_line(cut->line)) return static_cast<std::size_t>(cut->line.data() - text.data());
    }
    return text.size();
}

}  // namespace zantibrel
