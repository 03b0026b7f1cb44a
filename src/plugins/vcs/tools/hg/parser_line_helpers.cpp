// The small readers several hg command parsers share: status and path, update counts, splits.
#include "plugins/vcs/tools/hg/parser_line_helpers.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "base/utils/unicode_space.hpp"
#include "base/utils/utf8.hpp"
#include "plugins/plugin_support/text_helpers.hpp"
#include "plugins/vcs/shared/block_support/block_line_scan.hpp"
#include "plugins/vcs/shared/document/vcs_path_token.hpp"

namespace zantibrel::vcs_hg {

namespace {

// The status and path of a line whose path starts after `path_start`; the
// status is the first byte read as a code point, so a status byte above ASCII
// never stands alone and breaks the text.
std::optional<VcsDocLine::StatusPath> status_path_from(std::string_view line, std::size_t path_start) {
    // The line must be at least `path_start` bytes long, or substr throws;
    // parse_simple_status_path checks the length before it calls.
    const std::string_view path = trim_unicode_space(line.substr(path_start));
    if (!looks_like_vcs_path(path)) return std::nullopt;
    std::string status;
    // The cast keeps a byte above ASCII from turning negative where char is signed. Byte 0xE9
    // becomes the code point U+00E9, written as two valid UTF-8 bytes.
    append_utf8(status, static_cast<unsigned char>(line[0]));
    return VcsDocLine::StatusPath{std::move(status), std::string(path)};
}

// One piece of an update summary, "3 files updated", as "3 updated".
std::optional<std::string> compact_update_count(std::string_view piece) {
    static constexpr std::array<std::string_view, 4> kVerbs = {"updated", "merged", "removed", "unresolved"};
    const std::vector<std::string_view> words = split_unicode_space(piece);
    // Exactly three words are required, so "3 files" or "3 files updated now" is no count.
    if (words.size() != 3 || (words[1] != "file" && words[1] != "files")) return std::nullopt;
    if (std::find(kVerbs.begin(), kVerbs.end(), words[2]) == kVerbs.end()) return std::nullopt;
    const std::optional<std::uint64_t> count = parse_unsigned_decimal(words[0]);
    if (!count) return std::nullopt;
    return std::to_string(*count) + ' ' + std::string(words[2]);
}

}  // namespace

// nullopt means the prefix is missing, and an empty view means that nothing but white space
// follows it; callers may need to tell these apart. The view points into `line`.
std::optional<std::string_view> rest_after(std::string_view line, std::string_view prefix) {
    if (!line.starts_with(prefix)) return std::nullopt;
    return trim_unicode_space(line.substr(prefix.size()));
}

// Removes the whole run of dots, so a text made of dots alone comes back empty.
std::string_view without_trailing_dots(std::string_view text) {
    while (text.ends_with('.')) text.remove_suffix(1);
    return text;
}

std::optional<std::pair<std::string_view, std::string_view>> split_at_first(std::string_view text,
                                                                            std::string_view separator) {
    const std::size_t at = text.find(separator);
    if (at == std::string_view::npos) return std::nullopt;
    // Later separators stay in the second part: "a: b: c" split at ":" gives "a" and "b: c".
    // Either part may be empty.
    return std::pair{trim_unicode_space(text.substr(0, at)), trim_unicode_space(text.substr(at + separator.size()))};
}

std::string compact_hg_branch_line(std::string_view line) {
    constexpr std::string_view kInactive = " (inactive)";
    if (line.size() > 10 && line.ends_with(kInactive)) {
        // Drops the 11 bytes of the mark, so "stable 5:ab12 (inactive)" becomes "stable 5:ab12~".
        return std::string(line.substr(0, line.size() - kInactive.size())) + '~';
    }
    return std::string(line);
}

std::optional<VcsDocLine::StatusPath> parse_simple_status_path(std::string_view line) {
    line = trim_unicode_space(line);
    // Four bytes make the reads at index 1 and 2 and the cut at 3 valid.
    if (line.size() < 4) return std::nullopt;
    if (line[2] == ' ') {
        // The two-column form is tried first: "MM src/a.c" gives status "M" and path "src/a.c". If
        // what follows is no path, the one-column form below still gets its turn.
        if (auto status = status_path_from(line, 3)) return status;
    }
    if (line[1] == ' ') return status_path_from(line, 2);
    return std::nullopt;
}

std::optional<std::pair<std::string_view, std::string_view>> split_on_repeated_whitespace(std::string_view text) {
    std::size_t previous_space = 0;  // length of the white-space character just before, 0 when none
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t space = unicode_space_length(text, pos);
        // Two white-space characters in a row mark the gap, so single blanks stay inside the left
        // part. In "my mark  5:ab12" the second blank is at 8 and the left part ends at 8 - 1 = 7,
        // giving "my mark" and "5:ab12".
        if (space != 0 && previous_space != 0) {
            const std::string_view left = trim_end_unicode_space(text.substr(0, pos - previous_space));
            const std::string_view right = trim_start_unicode_space(text.substr(pos + space));
            // A gap at the very start or end ends the search; later gaps are not tried.
            if (left.empty() || right.empty()) return std::nullopt;
            return std::pair{left, right};
        }
        previous_space = space;
        // Steps by whole characters, so the next white-space test does not begin inside a
        // multi-byte one.
        pos = space != 0 ? pos + space : next_char_boundary(text, pos);
    }
    return std::nullopt;
}

std::optional<std::string> compact_hg_update_summary_line(std::string_view line) {
    std::string out;
    std::size_t start = 0;
    // The bound includes line.size(), so an empty line or a final comma yields one last empty
    // piece, skipped below. The next start is then size + 1, which ends the loop.
    while (start <= line.size()) {
        const std::size_t comma = std::min(line.find(',', start), line.size());
        const std::string_view piece = without_trailing_dots(trim_unicode_space(line.substr(start, comma - start)));
        start = comma + 1;
        if (piece.empty()) continue;
        const std::optional<std::string> item = compact_update_count(piece);
        // One piece that is no count rejects the whole line, so a caller never gets half a
        // summary.
        if (!item) return std::nullopt;
        if (!out.empty()) out += ", ";
        out += *item;
    }
    if (out.empty()) return std::nullopt;
    return out;
}

bool parse_generic_patch_or_stat_line(std::string_view raw, std::string_view trimmed, std::vector<VcsDocLine>& lines) {
    if (starts_with_any(trimmed, {"index ", "new file mode ", "deleted file mode ", "old mode ", "new mode ",
                                  "similarity index ", "rename from ", "rename to ", "Binary files "})) {
        lines.emplace_back(VcsDocLine::Raw{std::string(trimmed)});
    } else if (starts_with_any(trimmed, {"--- ", "+++ ", "*** "})) {
        // The time stamp after the tab says nothing the reader needs.
        lines.emplace_back(VcsDocLine::Raw{std::string(trimmed.substr(0, trimmed.find('\t')))});
    } else if (trimmed.starts_with("@@")) {
        lines.emplace_back(VcsDocLine::Text{std::string(trimmed)});
    } else if (!raw.empty() && (raw[0] == ' ' || raw[0] == '+' || raw[0] == '-') &&
               !starts_with_any(trimmed, {"+++", "---"})) {
        // Takes the raw line because its first column is the diff mark and the indentation after
        // it is content; trimming would turn a context line into plain text.
        lines.emplace_back(VcsDocLine::DiffLine{std::string(raw)});
    } else if (trimmed.find(" | ") != std::string_view::npos && trimmed.find_first_of("+-") != std::string_view::npos) {
        lines.emplace_back(VcsDocLine::Stat{std::string(trimmed)});
    } else {
        // Nothing has been appended at this point, so the caller can still handle the line itself.
        return false;
    }
    return true;
}

std::vector<std::string_view> collect_hg_revision_args(const std::vector<std::string_view>& words) {
    std::vector<std::string_view> revisions;
    // Stopping one word early keeps a final "-r" without a value from reading past the end, and
    // writing it as i + 1 avoids the unsigned wrap of size() - 1 on an empty list. Only "-r" as a
    // word of its own counts: "-r 4 -r 7" gives 4 and 7, "-r4" gives nothing.
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
        if (words[i] == "-r") revisions.push_back(words[i + 1]);
    }
    return revisions;
}

}  // namespace zantibrel::vcs_hg
