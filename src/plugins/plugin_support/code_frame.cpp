// Code-frame lines: the numbered source lines and mark rows a compiler prints under a diagnostic.
#include "plugins/plugin_support/code_frame.hpp"

#include <algorithm>

#include "base/utils/ansi.hpp"
#include "base/utils/line_rules.hpp"
#include "base/utils/unicode_space.hpp"

namespace zantibrel {

namespace {

constexpr std::string_view kMarks = "~^";

bool is_mark_row(std::string_view trimmed) { return trimmed.find_first_not_of("~^ |") == std::string_view::npos; }

bool is_plain_code_frame_line(std::string_view line) {
    const std::string_view trimmed = trim_unicode_space(line);
    if (is_mark_row(trimmed)) return true;
    const std::size_t digits = std::min(trimmed.find_first_not_of("0123456789"), trimmed.size());
    if (digits == 0) return false;
    const std::string_view rest = trimmed.substr(digits);
    return rest.empty() || rest.front() == ' ' || rest.front() == '|';
}

}  // namespace

bool is_code_frame_line(std::string_view line) {
    if (line.find('\x1b') == std::string_view::npos) return is_plain_code_frame_line(line);
    return is_plain_code_frame_line(strip_ansi_codes(line));
}

bool is_code_frame(std::string_view text) {
    bool marks = false;
    const bool all_frame_lines = !any_line_content(text, [&](std::string_view line) {
        if (is_blank(line)) return false;
        if (!is_code_frame_line(line)) return true;
        marks = marks || line.find_first_of(kMarks) != std::string_view::npos;
        return false;
    });
    return all_frame_lines && marks;
}

}  // namespace zantibrel
