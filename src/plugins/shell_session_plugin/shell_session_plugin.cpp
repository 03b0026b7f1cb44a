// The shell session plugin: prompt marks and words, and the detection of a transcript by its prompts.
#include "plugins/shell_session_plugin/shell_session_plugin.hpp"

#include <algorithm>
#include <array>

#include "base/utils/ansi.hpp"
#include "base/utils/ascii_classes.hpp"
#include "base/utils/unicode_space.hpp"

#include "base/utils/aho_corasick.hpp"
#include "base/utils/keyword_openings.hpp"
#include "plugins/shell_session_plugin/parser.hpp"

namespace zantibrel {

namespace {

constexpr float kConfidence = 0.4f;
constexpr std::array<std::string_view, 6> kPromptMarks = {"$ ", "# ", "> ", "PS ", "~$", "C:\\"};

const AhoCorasick& prompt_marks() {
    static const AhoCorasick marks(kPromptMarks);
    return marks;
}

// "$", "#", ">", "P", "~" and "C", then " ", "S", "$" and ":".
const KeywordOpenings<6, 4>& prompt_mark_openings() {
    static const KeywordOpenings<6, 4> openings(prompt_marks(), kPromptMarks);
    return openings;
}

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

// The line, without colour codes, opens with a prompt: a prompt word
// followed by a blank or ending in "~$" or opening with a drive, a bracketed
// "[user@host dir]" prompt, or PowerShell's "PS ".
bool opens_with_plain_prompt(std::string_view line) {
    std::string_view content = trim_start_unicode_space(line);
    if (content.ends_with('\r')) content.remove_suffix(1);
    if (content.starts_with("PS ")) return true;
    std::size_t word_end = content.find_first_of(" \t");
    if (content.starts_with('[')) {
        const std::size_t close = content.find(']');
        if (close != std::string_view::npos) word_end = content.find_first_of(" \t", close);
    }
    const std::string_view word = content.substr(0, word_end);
    if (!is_prompt_word(word)) return false;
    return word_end != std::string_view::npos || word.ends_with("~$") || word.starts_with("C:\\");
}

// The letters of a colour code are no user or host: a compiler's coloured
// "-->" is no prompt.
bool opens_with_prompt(std::string_view line) {
    if (!has_escape_sequence(line)) return opens_with_plain_prompt(line);
    return opens_with_plain_prompt(strip_ansi_codes(line));
}

}  // namespace

Detection ShellSessionDescription::detect(const SliceInput& slice) {
    // Only the lines holding a mark are read, each once.
    const std::string_view text = slice.text();
    bool found = false;
    std::size_t read_until = 0;
    prompt_marks().for_each_match(text, prompt_mark_openings().scan(), [&](const AhoCorasick::Match& match) {
        if (match.begin < read_until) return true;
        const std::size_t line_feed = text.rfind('\n', match.begin);
        const std::size_t line_begin = line_feed == std::string_view::npos ? 0 : line_feed + 1;
        read_until = std::min(text.find('\n', match.begin), text.size());
        found = opens_with_prompt(text.substr(line_begin, read_until - line_begin));
        return !found;
    });
    return {found, kConfidence};
}

DetectLiterals ShellSessionDescription::detect_literals() { return {{kPromptMarks.begin(), kPromptMarks.end()}, {}}; }

std::optional<PluginOutput> ShellSessionDescription::compress(const SliceInput& slice,
                                                              const PluginContext& /*context*/) {
    PluginOutput out;
    out.plugin_name = NAME;
    for (std::string& segment : parse_shell_session(slice.text()))
        out.tokens.push_back(Token::text(std::move(segment)));
    return out;
}

}  // namespace zantibrel
