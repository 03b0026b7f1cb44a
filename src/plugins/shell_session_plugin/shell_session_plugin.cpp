// The shell session plugin: prompt marks and words, and the detection of a transcript by its prompts.
#include "plugins/shell_session_plugin/shell_session_plugin.hpp"

#include <algorithm>
#include <array>

#include "base/utils/aho_corasick.hpp"
#include "base/utils/keyword_openings.hpp"
#include "base/utils/command_prompt.hpp"
#include "plugins/shell_session_plugin/parser.hpp"

namespace zantibrel {

namespace {

// Picks out slices that look like terminal transcripts and turns them into Text tokens. Detection
// uses the fixed marks to find candidate lines, and opens_with_prompt then judges the whole line,
// so a mark in the middle of prose is not enough by itself. Compression leaves the cutting and
// shortening to parse_shell_session and gives each returned segment its own token, in order.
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
        // In "a\n$ ls\n" the mark at 2 gives line_begin 2 and read_until 6, so "$ ls" is tested
        // and further marks before 6 are skipped. The min turns npos into the text's end when the
        // last line has no line feed.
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
