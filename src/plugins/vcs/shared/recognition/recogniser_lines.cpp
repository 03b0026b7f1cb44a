// How the recognisers walk a text line by line, stopping at the first line that decides.

#include "plugins/vcs/shared/recognition/recogniser_lines.hpp"

namespace zantibrel {

// Supports finding lines by their opening without cutting the text: a prefix is searched for as
// bytes, and this walk back from the hit confirms that only white space precedes it on its line.
// The prefixes are tried one after another over the text, so their order affects the cost, not the
// answer.
bool only_space_before_on_line(std::string_view text, std::size_t pos) {
    while (pos > 0 && text[pos - 1] != '\n') {
        // White space may take several bytes, so each step back covers a whole character.
        const std::size_t space = unicode_space_length_before(text, pos);
        if (space == 0) return false;
        pos -= space;
    }
    return true;
}

bool any_line_starting_with(std::string_view text, std::initializer_list<std::string_view> prefixes) {
    for (const std::string_view prefix : prefixes) {
        if (any_line_starting_with(text, prefix, [](std::string_view) { return true; })) return true;
    }
    return false;
}

bool any_trimmed_line_starting_with(std::string_view text, std::initializer_list<std::string_view> prefixes) {
    for (const std::string_view prefix : prefixes) {
        const auto fits_trimmed = [&](std::string_view line) {
            // The line starts with the prefix, so only its end can be lost to trimming: "Date: "
            // has 6 bytes, and a line trimmed to the 5 of "Date:" fails.
            return trim_end_unicode_space(line).size() >= prefix.size();
        };
        if (any_line_starting_with(text, prefix, fits_trimmed)) return true;
    }
    return false;
}

bool holds_any(std::string_view text, std::initializer_list<std::string_view> phrases) {
    for (const std::string_view phrase : phrases) {
        if (find_bytes(text, phrase) != std::string_view::npos) return true;
    }
    return false;
}

}  // namespace zantibrel
