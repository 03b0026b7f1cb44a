// Byte counts in short units, file-pair headers and revision lines compacted in version-control output.
#include "plugins/vcs/plugin/size_and_revision_notes.hpp"

#include <array>
#include <unordered_set>
#include <vector>

#include "base/utils/ascii.hpp"
#include "base/utils/ascii_classes.hpp"
#include "base/utils/line_rules.hpp"
#include "base/utils/unicode_space.hpp"
#include "base/utils/utf8.hpp"
#include "plugins/plugin_support/text_helpers.hpp"
#include "plugins/vcs/shared/block_support/hunk_lines.hpp"
#include "plugins/vcs/shared/document/size_units.hpp"
#include "plugins/vcs/plugin/command_recognition.hpp"
#include "plugins/vcs/plugin/finishing_steps.hpp"
#include "plugins/vcs/shared/patterns/vcs_patterns.hpp"

namespace zantibrel {

namespace {

std::size_t offset_in(std::string_view text, std::string_view part) {
    return static_cast<std::size_t>(part.data() - text.data());
}

// One stretch of a text, [begin, end), and what stands there instead.
struct TextEdit {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::string replacement;
};

// The text with the edits that `next_edit(text, from)` finds, each from the
// end of the one before; the text itself, not copied, when there is none.
template <class NextEdit>
std::string apply_edits(std::string text, NextEdit&& next_edit) {
    std::optional<TextEdit> edit = next_edit(text, 0);
    if (!edit) return text;
    std::string out;
    out.reserve(text.size());
    std::size_t copied = 0;
    while (edit) {
        out.append(text, copied, edit->begin - copied);
        out.append(edit->replacement);
        copied = edit->end;
        edit = next_edit(text, copied);
    }
    out.append(text, copied);
    return out;
}

std::string compact_byte_counts(std::string text) {
    const Regex& pattern = vcs_byte_count_pattern();
    const int num = pattern.group_index("num");
    return apply_edits(std::move(text), [&](std::string_view whole, std::size_t from) -> std::optional<TextEdit> {
        const auto match = pattern.find_whole_word(whole, from);
        if (!match) return std::nullopt;
        const auto human = format_human_size(*match->groups[num]);
        return TextEdit{match->begin_in(whole), match->end_in(whole), human ? *human : std::string(match->whole())};
    });
}

// The count after a size key as far as a word boundary follows it, as a
// pattern ending in a word boundary takes it: a count with thousands commas
// gives back its last group when a word runs on after it (a comma is a
// boundary); a plain count running on into a word is no count.
std::optional<std::string_view> count_ending_on_word_boundary(std::string_view text, std::string_view count) {
    if (is_word_boundary(text, offset_in(text, count) + count.size())) return count;
    const std::size_t last_comma = count.rfind(',');
    if (last_comma == std::string_view::npos) return std::nullopt;
    return count.substr(0, last_comma);
}

// A count that the byte-count pass wrote already ("1024.0K") goes on with a
// decimal part, which a second reading would cut off.
bool goes_on_with_decimals(std::string_view text, std::size_t end) {
    return end + 1 < text.size() && text[end] == '.' && is_ascii_digit(text[end + 1]);
}

std::string size_field_value(std::string_view count) {
    const auto human = format_human_size(count);
    return human && human->size() <= count.size() ? *human : std::string(count);
}

std::string compact_size_fields(std::string text, const Regex& pattern, bool key_on_word_boundary) {
    const int num = pattern.group_index("num");
    return apply_edits(std::move(text), [&](std::string_view whole, std::size_t from) -> std::optional<TextEdit> {
        for (std::size_t start = from; start < whole.size();) {
            const auto match = pattern.find(whole, start);
            if (!match) return std::nullopt;
            const std::size_t begin = match->begin_in(whole);
            const bool key_starts_word = !key_on_word_boundary || is_word_boundary(whole, begin);
            const auto count =
                key_starts_word ? count_ending_on_word_boundary(whole, *match->groups[num]) : std::nullopt;
            if (!count) {
                start = next_char_boundary(whole, begin);
                continue;
            }
            const std::size_t count_begin = offset_in(whole, *count);
            const std::size_t end = count_begin + count->size();
            std::string field(whole.substr(begin, count_begin - begin));
            field += goes_on_with_decimals(whole, end) ? std::string(*count) : size_field_value(*count);
            return TextEdit{begin, end, std::move(field)};
        }
        return std::nullopt;
    });
}

std::string revs_note(std::string_view from, std::string_view to) {
    return "revs: " + std::string(from) + " -> " + std::string(to);
}

// "diff -r 12 -r 15 a.c" or "diff -r12 -r15 a.c": the first two revisions.
std::optional<std::string> revision_pair_note(std::string_view line) {
    const std::vector<std::string_view> words = split_unicode_space(line);
    std::vector<std::string_view> revisions;
    for (std::size_t i = 0; i < words.size() && revisions.size() < 2; ++i) {
        if (words[i] == "-r") {
            if (i + 1 == words.size()) break;
            revisions.push_back(words[++i]);
        } else if (words[i].starts_with("-r")) {
            revisions.push_back(words[i].substr(2));
        }
    }
    if (revisions.size() < 2) return std::nullopt;
    return revs_note(revisions[0], revisions[1]);
}

std::optional<std::string> labelled_note(std::string_view label, std::string_view value) {
    value = trim_unicode_space(value);
    if (value.empty()) return std::nullopt;
    return std::string(label) + ": " + std::string(value);
}

// "--- a.c (revision 120)" or "+++ a.c (revision 121)".
std::optional<std::string> file_header_revision_note(std::string_view line, std::string_view lower) {
    const bool old_side = line.starts_with("--- ");
    if ((!old_side && !line.starts_with("+++ ")) || !lower.ends_with(')')) return std::nullopt;
    constexpr std::string_view kRevision = "(revision ";
    const std::size_t at = lower.find(kRevision);
    if (at == std::string_view::npos) return std::nullopt;
    std::string_view number = line.substr(at + kRevision.size());
    while (number.ends_with(')')) number.remove_suffix(1);
    return labelled_note(old_side ? "old-rev" : "new-rev", number);
}

struct LabelledLine {
    std::string_view lower_prefix;
    std::string_view label;
};

constexpr std::array<LabelledLine, 3> kLabelledLines{{
    {"old revision:", "old-rev"},
    {"new revision:", "new-rev"},
    {"retrieving revision ", "rev"},
}};

// The revision a line of raw diff output names, as a short note; `lower` is
// the line ASCII-lower-cased.
std::optional<std::string> revision_note(std::string_view line, std::string_view lower) {
    if (lower.starts_with("diff ")) {
        if (auto note = revision_pair_note(line)) return note;
    }
    if (const auto sides = parse_file_pair_header(line)) return revs_note(sides->first, sides->second);
    if (auto note = file_header_revision_note(line, lower)) return note;
    if (line.starts_with("+++ ") && line.size() >= 14 && lower.ends_with("(working copy)")) {
        return "new-rev: working-copy";
    }
    for (const auto& [prefix, label] : kLabelledLines) {
        if (lower.starts_with(prefix)) return labelled_note(label, line.substr(prefix.size()));
    }
    if (lower.starts_with("change ") && lower.find(" on ") != std::string_view::npos &&
        lower.find(" by ") != std::string_view::npos) {
        return vcs_column_gap_pattern().replace_all(line, " ");
    }
    return std::nullopt;
}

std::optional<std::string_view> trimmed_echoed_command(std::string_view input) {
    const auto echoed = echoed_vcs_command_line(input);
    if (!echoed) return std::nullopt;
    return trim_unicode_space(*echoed);
}

// Where the notes go among the lines: after the echoed command line, or at
// the top when the lines lost it; after the first line without one.
std::size_t notes_position(const std::vector<std::string_view>& lines, std::optional<std::string_view> echoed) {
    if (!echoed) return 1;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (same_words_ignoring_case(lines[i], *echoed)) return i + 1;
    }
    return 0;
}

// The compacted text with the notes it does not hold already (ignoring
// case and the white space around its lines).
std::string with_revision_notes(std::string compacted, std::vector<std::string> notes,
                                std::optional<std::string_view> echoed) {
    if (notes.empty()) return compacted;
    std::unordered_set<std::string> present;
    for_each_line_piece(compacted, [&](const LinePiece& piece) {
        const std::string_view line = trim_unicode_space(piece.content);
        if (!line.empty()) present.insert(ascii_lower(line));
    });
    std::erase_if(notes, [&](const std::string& note) { return present.contains(ascii_lower(note)); });
    if (notes.empty()) return compacted;
    if (is_blank(compacted)) return join_lines(notes);
    std::vector<std::string_view> lines;
    for_each_line_piece(compacted, [&](const LinePiece& piece) { lines.push_back(piece.content); });
    const auto at = static_cast<std::ptrdiff_t>(notes_position(lines, echoed));
    lines.insert(lines.begin() + at, notes.begin(), notes.end());
    return join_lines(lines);
}

}  // namespace

std::optional<std::string> format_human_size(std::string_view digits) {
    std::string plain(digits);
    std::erase(plain, ',');
    const auto bytes = parse_unsigned_decimal(plain);
    if (!bytes) return std::nullopt;
    if (*bytes <= 1023) return std::to_string(*bytes) + "B";
    return format_size_units(*bytes);
}

std::string compact_generic_vcs_output(std::string_view text) {
    return rewrite_outside_hunks(std::string(text), [](std::string framing) {
        framing = compact_byte_counts(std::move(framing));
        framing = compact_size_fields(std::move(framing), vcs_text_size_field_pattern(), true);
        return compact_size_fields(std::move(framing), vcs_json_size_field_pattern(), false);
    });
}

std::optional<std::pair<std::string_view, std::string_view>> parse_file_pair_header(std::string_view line) {
    line = trim_unicode_space(line);
    if (line.size() <= 3 || !line.starts_with("====")) return std::nullopt;
    while (line.starts_with('=')) line.remove_prefix(1);
    while (line.ends_with('=')) line.remove_suffix(1);
    line = trim_unicode_space(line);
    const std::size_t dash = line.find(" - ");
    if (dash == std::string_view::npos) return std::nullopt;
    const std::string_view left = trim_unicode_space(line.substr(0, dash));
    const std::string_view right = trim_unicode_space(line.substr(dash + 3));
    if (left.empty() || right.empty()) return std::nullopt;
    if (left.find('#') == std::string_view::npos && right.find('#') == std::string_view::npos) return std::nullopt;
    return std::pair{left, right};
}

std::string compact_revision_lines(std::string_view input, std::string compacted) {
    const auto echoed = trimmed_echoed_command(input);
    // The lines are classified on one lower-cased copy of the input, read
    // at the same offsets as the input.
    const std::string lowered = ascii_lower(input);
    std::vector<std::string> notes;
    std::unordered_set<std::string> seen;
    for_each_line_piece(input, [&](const LinePiece& piece) {
        const std::string_view line = trim_unicode_space(piece.content);
        if (line.empty()) return;
        auto note = revision_note(line, std::string_view(lowered).substr(offset_in(input, line), line.size()));
        // The echoed command line is the caller's, never a note.
        if (!note || (echoed && same_words_ignoring_case(line, *echoed))) return;
        if (seen.insert(*note).second) notes.push_back(std::move(*note));
    });
    return with_revision_notes(std::move(compacted), std::move(notes), echoed);
}

std::string add_p4_diff2_revision_note(const VcsBlockInput& input, std::string compacted) {
    if (!is_echoed_command(input, "p4", "diff2") || compacted.find('#') != std::string::npos) return compacted;
    std::optional<std::string> note;
    any_line_content(input.text, [&](std::string_view line) {
        const auto sides = parse_file_pair_header(line);
        if (sides) note = revs_note(sides->first, sides->second);
        return sides.has_value();
    });
    if (!note) return compacted;
    return with_revision_notes(std::move(compacted), {std::move(*note)}, trimmed_echoed_command(input.text));
}

}  // namespace zantibrel
