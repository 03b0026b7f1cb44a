// Line tests and collectors the git command parsers share: hints, errors, status codes, ref updates.
#include "plugins/vcs/tools/git/parser_line_helpers.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "base/utils/utf8.hpp"
#include "plugins/vcs/shared/block_support/block_line_scan.hpp"
#include "plugins/vcs/shared/document/vcs_path_token.hpp"
#include "plugins/vcs/tools/git/parser_line_rules.hpp"
#include "plugins/vcs/tools/git/parser_lines.hpp"

namespace zantibrel::vcs_git {

namespace {

// The two code letters of an unmerged path ("UU", "DU", "AA", ...): each
// pair names its kind of conflict, which one letter would lose.
bool is_conflict_code(std::string_view code) {
    static constexpr std::array<std::string_view, 7> kCodes{"DD", "AU", "UD", "UA", "DU", "AA", "UU"};
    return std::find(kCodes.begin(), kCodes.end(), code) != kCodes.end();
}

// The entry whose path starts at `path_start`, its letter the line's first
// byte read as a code point, so a code byte above ASCII never stands alone,
// or both letters of a conflict.
ShortStatusEntry entry_from(std::string_view line, std::size_t path_start) {
    std::string letter;
    if (path_start == 3 && is_conflict_code(line.substr(0, 2))) {
        letter.append(line.data(), 2);
    } else {
        append_utf8(letter, static_cast<unsigned char>(line.front()));
    }
    return {std::move(letter), std::string(trim_unicode_space(line.substr(path_start)))};
}

bool is_short_status_code(char c) { return std::string_view("MADRCUT?!").find(c) != std::string_view::npos; }

}  // namespace

bool is_git_hint_line(std::string_view line) {
    if (line.starts_with("hint: ")) return true;
    return line.starts_with('(') && line.ends_with(')') && contains(line, "git ");
}

std::string normalize_error_line(std::string_view line) {
    if (line.size() < 7) return std::string(line);
    if (line.starts_with("fatal: ")) return std::string("!fatal:").append(line.substr(7));
    if (line.starts_with("error: ")) return std::string("!error:").append(line.substr(7));
    if (line.starts_with("CONFLICT")) {
        // Only a content conflict names its file last ("Merge conflict in
        // a.txt"); the others ("modify/delete", "rename/delete") say which
        // file and which side in the whole sentence, which stays.
        static constexpr std::string_view kMergeConflictIn = "Merge conflict in ";
        const std::size_t in = line.rfind(kMergeConflictIn);
        if (in == std::string_view::npos) return std::string("!").append(line);
        return std::string("!CONFLICT:").append(trim_unicode_space(line.substr(in + kMergeConflictIn.size())));
    }
    return std::string(line);
}

bool looks_like_status_path(std::string_view text) {
    if (text.find_first_of("/\\") != std::string_view::npos) return true;
    return ends_with_ignoring_ascii_case(text, ".rs") || ends_with_ignoring_ascii_case(text, ".md") ||
           ends_with_ignoring_ascii_case(text, ".txt");
}

std::optional<ShortStatusEntry> parse_short_status_line(std::string_view line) {
    const std::string_view t = trim_unicode_space(line);
    // The codes are git's letters: "no changes and/or …" is a sentence.
    if (t.size() < 3 || !is_short_status_code(t[0])) return std::nullopt;
    if (t.size() > 3 && t[2] == ' ' && is_short_status_code(t[1])) {
        ShortStatusEntry entry = entry_from(t, 3);
        if (looks_like_status_path(entry.path)) return entry;
    }
    if (t[1] != ' ') return std::nullopt;
    ShortStatusEntry entry = entry_from(t, 2);
    if (!looks_like_status_path(entry.path)) return std::nullopt;
    return entry;
}

std::optional<ShortStatusEntry> parse_short_status_form(std::string_view line) {
    const std::string_view t = trim_unicode_space(line);
    if (t.size() < 3 || !is_short_status_code(t[0])) return std::nullopt;
    std::size_t path_start = 0;
    if (t[1] == ' ') {
        path_start = 2;
    } else if (is_short_status_code(t[1]) && t[2] == ' ') {
        path_start = 3;
    }
    if (path_start == 0 || !opens_like_vcs_path(trim_start_unicode_space(t.substr(path_start)))) return std::nullopt;
    return entry_from(t, path_start);
}

std::optional<VcsDocument> parse_git_report_lines(std::string_view text) {
    return parse_git_lines(text, [](std::string_view line) { return raw_line(line); });
}

}  // namespace zantibrel::vcs_git
