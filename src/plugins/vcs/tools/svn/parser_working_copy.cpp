// The svn parsers of the small working-copy commands: lock, unlock, export, revert, cleanup, resolve.
#include "plugins/vcs/tools/svn/parser_working_copy.hpp"

#include <utility>
#include <vector>

#include "base/utils/text_search.hpp"
#include "plugins/vcs/shared/document/inline_whitespace.hpp"
#include "plugins/vcs/tools/svn/parser_helpers.hpp"

namespace zantibrel::vcs_svn {

namespace {

using DocLines = std::vector<VcsDocLine>;

// The scheme the small commands share: the bare echoed command, when it is
// the first line, goes; the command's own rules take what they recognise
// (`own_rules` answers whether it took the line, kept or counted), and every
// other line stays collapsed.
template <class OwnRules>
std::optional<VcsDocument> parse_command_output(std::string_view text, std::string_view bare_command,
                                                OwnRules&& own_rules) {
    DocLines lines;
    bool first = true;
    for_each_trimmed_line(text, [&](std::string_view line) {
        if (std::exchange(first, false) && equals_ignoring_ascii_case(line, bare_command)) return;
        if (!own_rules(line, lines)) lines.push_back(VcsDocLine::Text{collapse_inline_whitespace(line)});
    });
    return to_doc_if_any(std::move(lines));
}

// A completion message reported once, where it first appears; a repeat is
// counted where it stood.
class OnceSummary {
public:
    explicit OnceSummary(std::string_view summary) : summary_(summary) {}

    // Takes the message's `line`.
    void take(std::string_view line, DocLines& lines) {
        if (std::exchange(written_, true)) return leave_out(lines, kRepeatedSummaryLines, line);
        lines.push_back(VcsDocLine::Text{std::string(summary_)});
    }

    static constexpr std::string_view kRepeatedSummaryLines = "repeated svn summary";

private:
    std::string_view summary_;
    bool written_ = false;
};

// Lock and unlock name their path between quotes; svn's own messages quote
// paths too ("svn: warning: W160035: Path '/x' is already locked …"), and
// stay as they are written.
template <class Word>
bool take_quoted_path(std::string_view line, DocLines& lines, Word&& word) {
    if (line.starts_with("svn: ")) return false;
    auto path = parse_svn_first_quoted_path(line);
    if (!path) return false;
    lines.push_back(VcsDocLine::StatusWord{word(line), std::move(*path)});
    return true;
}

bool take_text(std::optional<std::string> text, DocLines& lines) {
    if (!text) return false;
    lines.push_back(VcsDocLine::Text{std::move(*text)});
    return true;
}

bool take_path(std::optional<std::string> path, std::string status, DocLines& lines) {
    if (!path) return false;
    lines.push_back(VcsDocLine::StatusPath{std::move(status), std::move(*path)});
    return true;
}

}  // namespace

std::optional<VcsDocument> SvnLockParser::parse(std::string_view text) const {
    return parse_command_output(text, "svn lock", [](std::string_view line, DocLines& lines) {
        return take_quoted_path(line, lines, parse_svn_lock_label);
    });
}

std::optional<VcsDocument> SvnUnlockParser::parse(std::string_view text) const {
    return parse_command_output(text, "svn unlock", [](std::string_view line, DocLines& lines) {
        return take_quoted_path(line, lines, [](std::string_view) { return std::string("unlock"); });
    });
}

std::optional<VcsDocument> SvnExportParser::parse(std::string_view text) const {
    OnceSummary exported("ST:[EXPORTED]");
    return parse_command_output(text, "svn export", [&](std::string_view line, DocLines& lines) {
        if (equals_ignoring_ascii_case(line, "export complete.")) {
            exported.take(line, lines);
            return true;
        }
        return take_text(parse_svn_revision_line(line, "Exported revision "), lines) ||
               take_path(parse_svn_path_after_prefix(line, "Exporting "), "", lines);
    });
}

std::optional<VcsDocument> SvnRevertParser::parse(std::string_view text) const {
    return parse_command_output(text, "svn revert", [](std::string_view line, DocLines& lines) {
        return take_path(parse_svn_path_after_prefix(line, "Reverted "), "R", lines) ||
               take_path(looks_like_vcs_path(line) ? std::optional<std::string>(line) : std::nullopt, "", lines);
    });
}

std::optional<VcsDocument> SvnCleanupParser::parse(std::string_view text) const {
    OnceSummary cleaned("ST:[CLEANED]");
    return parse_command_output(text, "svn cleanup", [&](std::string_view line, DocLines& lines) {
        const bool completed =
            equals_ignoring_ascii_case(line, "cleaned up.") || equals_ignoring_ascii_case(line, "cleanup completed.");
        if (!completed) return false;
        cleaned.take(line, lines);
        return true;
    });
}

std::optional<VcsDocument> SvnResolveParser::parse(std::string_view text) const {
    return parse_command_output(text, "svn resolve", [](std::string_view line, DocLines& lines) {
        auto path = parse_svn_path_after_prefix(line, "Resolved conflict at ");
        if (!path) path = parse_svn_path_after_prefix(line, "Resolved: ");
        if (!path) path = parse_svn_path_after_prefix(line, "Resolved conflicted state of ");
        if (!path) return false;
        lines.push_back(VcsDocLine::StatusWord{"resolved", std::move(*path)});
        return true;
    });
}

std::string parse_svn_lock_label(std::string_view line) {
    static constexpr std::string_view kLockedBy = " locked by user '";
    const std::size_t at = line.rfind(kLockedBy);
    if (at == std::string_view::npos || line.size() - (at + kLockedBy.size()) < 2 || !line.ends_with("'.")) {
        return "lock";
    }
    const std::size_t user_begin = at + kLockedBy.size();
    const std::string_view user = trim_unicode_space(line.substr(user_begin, line.size() - 2 - user_begin));
    return user.empty() ? "lock" : "lock(" + std::string(user) + ")";
}

}  // namespace zantibrel::vcs_svn
