// Which tool wrote version-control output, told from its body, signatures and command words.
#include "plugins/vcs/plugin/recognise_vcs_kind.hpp"

#include <array>

#include "base/utils/ascii.hpp"
#include "base/utils/byte_search.hpp"
#include "base/utils/line_rules.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/vcs/plugin/block_recognisers.hpp"
#include "plugins/vcs/shared/recognition/recogniser_lines.hpp"
#include "plugins/vcs/plugin/record_openings.hpp"

namespace zantibrel {

namespace {

using Recogniser = bool (*)(const VcsText&);

// The needle is in lower case because the lowered text is searched. This is the last test of the
// first step, so a text with such a header is Git before a test of another tool is tried.
bool holds_git_diff_header(const VcsText& text) { return holds_any(text.lower(), {"diff --git "}); }

// The body tests in the order they are tried: the first that answers names
// the tool. Logs and diffs come first, as their forms are the most telling;
// the looser status and listing forms only after those of every tool.
struct BodyStep {
    VcsKind kind;
    // Five is what the longest step, Svn's listing forms, needs. Shorter steps leave null pointers
    // at the end, which kind_from_body must skip.
    std::array<Recogniser, 5> tests;  // unused places stay empty
};

// A tool may have several steps, so moving a row changes results. A text that both the darcs log
// test and the svn status test accept is Darcs, because the darcs log step stands earlier.
constexpr BodyStep kBodySteps[] = {
    {VcsKind::Git, {looks_like_git_show, looks_like_git_commit_list, holds_git_diff_header}},
    {VcsKind::Svn, {looks_like_svn_log, looks_like_svn_diff}},
    {VcsKind::Hg, {looks_like_hg_log, looks_like_hg_diff}},
    {VcsKind::P4, {looks_like_p4_changes, looks_like_p4_describe, looks_like_p4_labels}},
    {VcsKind::Cvs, {looks_like_cvs_log, looks_like_cvs_diff}},
    {VcsKind::Bzr, {looks_like_bzr_log, looks_like_bzr_diff}},
    {VcsKind::Fossil, {looks_like_fossil_timeline, looks_like_fossil_diff}},
    {VcsKind::Darcs, {looks_like_darcs_changes, looks_like_darcs_diff}},
    {VcsKind::Git, {looks_like_git_status_long}},
    {VcsKind::P4, {looks_like_p4_fstat, looks_like_p4_where, looks_like_p4_info, looks_like_p4_dirs}},
    {VcsKind::Svn,
     {looks_like_svn_blame, looks_like_svn_list, looks_like_svn_prop, looks_like_svn_info, looks_like_svn_status}},
    {VcsKind::Hg, {looks_like_hg_status}},
    {VcsKind::P4, {looks_like_p4_opened}},
    {VcsKind::Cvs, {looks_like_cvs_status}},
    {VcsKind::Bzr, {looks_like_bzr_status}},
    {VcsKind::Fossil, {looks_like_fossil_status}},
    {VcsKind::Darcs, {looks_like_darcs_whatsnew}},
};

VcsKind kind_from_body(const VcsText& text) {
    for (const BodyStep& step : kBodySteps) {
        for (const Recogniser test : step.tests) {
            if (test != nullptr && test(text)) return step.kind;
        }
    }
    return VcsKind::Unknown;
}

// A rejected occurrence does not end the search, which goes on one byte later. For "diff" in "a
// diffs diff b", the hit at 2 fails on the "s" after it and the hit at 8 stands between blanks, so
// the answer is true.
bool stands_as_command_word(std::string_view lowered, std::string_view word) {
    for (std::size_t pos = find_bytes(lowered, word); pos != std::string_view::npos;
         pos = find_bytes(lowered, word, pos + 1)) {
        const std::size_t after = pos + word.size();
        // This also keeps the two reads below inside the text.
        if (pos == 0 || after >= lowered.size()) continue;
        const char before_char = lowered[pos - 1];
        const char after_char = lowered[after];
        // A word alone on its line, between two line feeds, does not count, nor does one next to a
        // tab or carriage return.
        if ((before_char == ' ' && (after_char == ' ' || after_char == '\n')) ||
            (before_char == '\n' && after_char == ' ')) {
            return true;
        }
    }
    return false;
}

// Each signature counts once however often it occurs, so a long repetitive output gains nothing
// over a short one.
std::size_t count_lowercase_matches(std::span<const std::string> signatures, std::string_view lowered) {
    std::size_t count = 0;
    for (const std::string& signature : signatures) {
        if (find_bytes(lowered, ascii_lower(signature)) != std::string_view::npos) ++count;
    }
    return count;
}

// Twice the number of the tool's signatures found, one more when one of its
// command words stands in the text; the first best score wins.
VcsKind kind_from_signatures(const VcsToolWordLists& signatures, const VcsToolWordLists& command_whitelists,
                             std::string_view lowered) {
    VcsKind candidate = VcsKind::Unknown;
    std::size_t best = 0;
    for (const VcsKind kind : kAllVcsKinds) {
        const auto* tool_signatures = vcs_tool_words(signatures, kind);
        if (tool_signatures == nullptr) continue;
        const std::size_t hits = count_lowercase_matches(*tool_signatures, lowered);
        // Command words alone never name a tool: many of them, such as "status" and "diff", stand
        // in the lists of several tools.
        if (hits == 0) continue;
        const auto* words = vcs_tool_words(command_whitelists, kind);
        const bool command_word_stands = words != nullptr && count_command_word_hits(lowered, *words) != 0;
        // The extra point only parts tools with equally many signatures: one signature and a
        // command word give 3, still below the 4 of two signatures. Several command words add no
        // more than one does, so a long whitelist has no greater weight.
        const std::size_t score = 2 * hits + (command_word_stands ? 1 : 0);
        // An equal score does not replace the candidate, so on a tie the tool that comes first in
        // kAllVcsKinds stays.
        if (candidate == VcsKind::Unknown || score > best) {
            candidate = kind;
            best = score;
        }
    }
    return candidate;
}

// How git log and git show quote every line of a commit message.
constexpr std::string_view kQuotedMessageIndent = "    ";

}  // namespace

// The first line must itself start with the four blanks, so an empty text or one opening with a
// bare line feed is refused. Later blank lines may lack the indent.
bool is_quoted_commit_message(std::string_view text) {
    return text.starts_with(kQuotedMessageIndent) && !any_line_content(text, [](std::string_view line) {
               return !line.starts_with(kQuotedMessageIndent) && !is_blank(line);
           });
}

// Counts words, not occurrences: "diff" found three times adds one, while a word listed twice adds
// two.
std::size_t count_command_word_hits(std::string_view lowered, std::span<const std::string> words) {
    std::size_t hits = 0;
    for (const std::string& word : words) {
        if (stands_as_command_word(lowered, ascii_lower(word))) ++hits;
    }
    return hits;
}

// The steps run from the surest evidence to the weakest, and each is reached only when those
// before it gave no answer.
VcsKind detect_vcs_kind_from_output(const VcsToolWordLists& signatures, const VcsToolWordLists& command_whitelists,
                                    const VcsText& text, const VcsRouteTables& tables) {
    const FirstCommandLine first = read_first_command_line(text.text(), tables);
    if (first.kind != VcsKind::Unknown) return first.kind;
    // This returns even when the answer is Unknown. Otherwise the output of another program that
    // merely quotes a diff or names a tool could be claimed by the body tests or signatures below.
    if (first.non_vcs) return vcs_kind_of_opening_record(text.text());
    if (const VcsKind body = kind_from_body(text); body != VcsKind::Unknown) return body;
    return kind_from_signatures(signatures, command_whitelists, text.lower());
}

VcsKind detect_vcs_kind_from_output(const VcsToolWordLists& signatures, const VcsToolWordLists& command_whitelists,
                                    std::string_view text) {
    // Wrapping the text in VcsText selects the other overload, with its default alias tables;
    // passing the bare view would call this function again without end.
    return detect_vcs_kind_from_output(signatures, command_whitelists, VcsText(text));
}

}  // namespace zantibrel
