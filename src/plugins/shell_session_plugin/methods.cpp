/*
 * Recognises terminal transcripts by the prompt marks they hold and cuts them into segments
 * through parse_shell_session, each segment becoming one text token. The automaton and the
 * declared literals are both built from kPromptMarks, so a mark added there reaches both.
 */
#include "plugins/shell_session_plugin/shell_session_plugin.hpp"

#include <array>

#include "core/utils/aho_corasick.hpp"
#include "plugins/shell_session_plugin/parser.hpp"

namespace zantibrel {

namespace {

constexpr float kConfidence = 0.4f;
constexpr std::array<std::string_view, 6> kPromptMarks = {"$ ", "# ", "> ", "PS ", "~$", "C:\\"};

const AhoCorasick& prompt_marks() {
    // Built on the first call and shared by later ones.
    static const AhoCorasick marks(kPromptMarks);
    return marks;
}

}  // namespace

Detection ShellSessionPlugin::detect(const SliceInput& slice) const {
    // One mark anywhere in the slice is enough, not just at a line's start, and the confidence is
    // the same fixed value either way.
    return {prompt_marks().contains_any(slice.text()), kConfidence};
}

DetectLiterals ShellSessionPlugin::detect_literals() const {
    return {{kPromptMarks.begin(), kPromptMarks.end()}, {}};
}

std::optional<PluginOutput> ShellSessionPlugin::compress(const SliceInput& slice, PluginContext& /*context*/,
                                                         PluginScratch& /*scratch*/, Arena& /*arena*/) const {
    PluginOutput out;
    out.plugin_name = NAME;
    for (std::string& segment : parse_shell_session(slice.text())) out.tokens.push_back(Token::text(std::move(segment)));
    return out;
}

std::vector<std::string_view> ShellSessionPlugin::delegate_plugins() const {
    return {"rust_go", "git_diff", "kubernetes_docker", "pytest", "nodejs", "terraform", "maven", "bazel"};
}

}  // namespace zantibrel
