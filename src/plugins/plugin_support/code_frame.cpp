// Code-frame lines: the numbered source lines and mark rows a compiler prints under a diagnostic.
#include "plugins/plugin_support/code_frame.hpp"

#include <algorithm>

#include "base/utils/ansi.hpp"
#include "base/utils/line_rules.hpp"
#include "base/utils/unicode_space.hpp"

namespace zantibrel {

namespace {

constexpr std::string_view kMarks = "~^";

// An empty text passes too, as does a row of bars alone, so a caller that treats blank lines apart
// must test for them first.
bool is_mark_row(std::string_view trimmed) { return trimmed.find_first_not_of("~^ |") == std::string_view::npos; }

bool is_plain_code_frame_line(std::string_view line) {
    const std::string_view trimmed = trim_unicode_space(line);
    if (is_mark_row(trimmed)) return true;
    // A line of digits alone gives npos here; the minimum turns it into the full length, so the
    // rest is empty and the line passes.
    const std::size_t digits = std::min(trimmed.find_first_not_of("0123456789"), trimmed.size());
    if (digits == 0) return false;
    const std::string_view rest = trimmed.substr(digits);
    // What follows the number must part from it: "12 const a" and "12| x" pass, "12px" and "3.5"
    // do not.
    return rest.empty() || rest.front() == ' ' || rest.front() == '|';
}

bool says_more_than_plain_marks(std::string_view line) {
    const std::string_view row = trim_unicode_space(line);
    // The search starts past the gutter bar: in "|  ^^^^ help" it stops at "h", while "|  ^^^^"
    // gives npos and so false.
    return row.starts_with('|') && row.find_first_not_of("^~-_+| \t", 1) != std::string_view::npos;
}

enum class GutterRow { none, bar, pointed_at };

// The line is read from its first column, untrimmed: an indented bar or one followed directly by
// text, as in "||", is no gutter.
GutterRow gutter_row(std::string_view line) {
    if (line.starts_with("> ")) return GutterRow::pointed_at;
    if (line.starts_with('|') && (line.size() == 1 || line[1] == ' ')) return GutterRow::bar;
    return GutterRow::none;
}

// The test asked of the line as it reads without its colour codes.
bool without_colour_codes(std::string_view line, bool (*test)(std::string_view)) {
    // A line without an escape byte is tested as it stands, with no stripping.
    if (line.find('\x1b') == std::string_view::npos) return test(line);
    return test(strip_ansi_codes(line));
}

}  // namespace

bool says_more_than_marks(std::string_view line) { return without_colour_codes(line, says_more_than_plain_marks); }

bool is_code_frame_line(std::string_view line) { return without_colour_codes(line, is_plain_code_frame_line); }

bool is_code_frame(std::string_view text) {
    bool marks = false;
    // The callback returns true at the first line foreign to a frame, so the search's result is
    // negated. Blank lines are passed over without counting for or against.
    const bool all_frame_lines = !any_line_content(text, [&](std::string_view line) {
        if (is_blank(line)) return false;
        if (!is_code_frame_line(line)) return true;
        // Bars and spaces are not in this set, so numbered lines and bare gutter rows alone do not
        // make a frame.
        marks = marks || line.find_first_of(kMarks) != std::string_view::npos;
        return false;
    });
    return all_frame_lines && marks;
}

bool holds_gutter_frame(std::string_view text) {
    GutterRow previous = GutterRow::none;
    return any_line_content(text, [&](std::string_view line) {
        const GutterRow row = gutter_row(line);
        const bool pair = (row == GutterRow::pointed_at && previous == GutterRow::bar) ||
                          (row == GutterRow::bar && previous == GutterRow::pointed_at);
        // Stored for lines without a gutter too, so a line between the bar row and the pointed-at
        // row breaks the pair.
        previous = row;
        return pair;
    });
}

}  // namespace zantibrel
