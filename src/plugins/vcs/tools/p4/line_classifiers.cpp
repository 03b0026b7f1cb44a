// Judgements about one line of p4 output that most p4 compactors share: echoes, section titles, headers.
#include "plugins/vcs/tools/p4/line_classifiers.hpp"

#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/vcs/shared/block_support/block_line_scan.hpp"
#include "plugins/vcs/tools/p4/parser_line_functions.hpp"

namespace zantibrel::vcs_p4 {

namespace {

// The path of a header's side: trimmed, without its revision.
std::string_view header_path(std::string_view side) {
    return trim_unicode_space(cut_at_revision(trim_unicode_space(side)));
}

// "==== //depot/a.c#3 - /ws/a.c ====" or "==== //depot/a.c#3 (text) ====":
// the depot side of a one-file diff.
std::optional<std::string> one_file_header(std::string_view inner) {
    const std::size_t dash = inner.find(" - ");
    const std::string_view path = dash == std::string_view::npos
                                      ? (is_depot_path(inner) ? header_path(inner) : std::string_view{})
                                      : header_path(inner.substr(0, dash));
    if (!is_depot_path(path)) return std::nullopt;
    return std::string("DIFF:").append(path);
}

// "==== //depot/a.c#1 (text) - //depot/b.c#2 (text) ==== content": the two
// depot sides of a diff between files; with a local second side, the first
// side as written.
std::optional<std::string> two_file_header(std::string_view inner) {
    const std::size_t dash = inner.find(" - ");
    if (dash == std::string_view::npos) return std::nullopt;
    const std::string_view before = inner.substr(0, dash);
    const std::string_view old_path = header_path(before);
    const std::string_view new_path = header_path(inner.substr(dash + 3));
    if (is_depot_path(old_path) && is_depot_path(new_path)) {
        return std::string("DIFF2:").append(old_path).append(" - ").append(new_path);
    }
    if (before.size() >= 2 && inner.starts_with("//")) return std::string("DIFF2:").append(before);
    return std::nullopt;
}

// Where the first word that begins with "//" starts; npos when none does.
std::size_t find_depot_word(std::string_view line) {
    for (std::size_t pos = line.find("//"); pos != std::string_view::npos; pos = line.find("//", pos + 1)) {
        if (pos == 0 || unicode_space_length_before(line, pos) != 0) return pos;
    }
    return std::string_view::npos;
}

bool either_contains(std::string_view first, std::string_view second, std::string_view lower_word) {
    return contains_ignoring_ascii_case(first, lower_word) || contains_ignoring_ascii_case(second, lower_word);
}

}  // namespace

bool is_p4_section_title(std::string_view line) {
    return starts_with_ignoring_ascii_case(line, "affected files") ||
           starts_with_ignoring_ascii_case(line, "differences") ||
           starts_with_ignoring_ascii_case(line, "shelved files") ||
           starts_with_ignoring_ascii_case(line, "updated files");
}

std::optional<std::string> compact_p4_diff_header(std::string_view line) {
    const std::string_view header = trim_unicode_space(line);
    if (!header.starts_with("==== ")) return std::nullopt;
    if (header.ends_with(" ====")) {
        // "==== ====" shares its blank between the two marks: it names no file.
        if (header.size() < 10) return std::nullopt;
        return one_file_header(trim_unicode_space(header.substr(5, header.size() - 10)));
    }
    return two_file_header(trim_unicode_space(header.substr(5)));
}

std::string_view p4_action_letter(std::string_view line) {
    // The action is read from the words around the depot path, the first
    // word that begins with "//", so that the path's own letters decide
    // nothing; a line without one is read whole.
    std::string_view before = line;
    std::string_view after;
    if (const std::size_t path = find_depot_word(line); path != std::string_view::npos) {
        before = line.substr(0, path);
        after = line.substr(path + text_before_space(line.substr(path)).size());
    }
    if (either_contains(before, after, "delete")) return "D";
    if (either_contains(before, after, "add")) return "A";
    if (either_contains(before, after, "move")) return "R";
    return "M";
}

std::string_view cut_at_revision(std::string_view text) { return text.substr(0, text.find('#')); }

}  // namespace zantibrel::vcs_p4
