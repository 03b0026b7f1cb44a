#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "core/utils/line_rules.hpp"
#include "core/utils/unicode_space.hpp"

namespace zantibrel {

// The line passes of the cvs and bzr compactors read a text the same way:
// every line without white space at its ends (a carriage return before the
// line feed goes with it), blank lines skipped.
template <class Visit>
void for_each_trimmed_line(std::string_view text, Visit&& visit) {
    for_each_line_piece(text, [&](const LinePiece& piece) {
        const std::string_view line = trim_unicode_space(piece.content);
        if (!line.empty()) visit(line);
    });
}

// The output of a line pass: lines joined with single line feeds, none after
// the last, written into one buffer reserved up front.
class JoinedLines {
public:
    explicit JoinedLines(std::size_t expected_bytes) { text_.reserve(expected_bytes); }

    void add(std::string_view line) { open_line() += line; }

    // The buffer, ready for the next line to be appended to it piece by piece.
    std::string& open_line() {
        if (lines_++ != 0) text_ += '\n';
        return text_;
    }

    std::string take() && { return std::move(text_); }

private:
    std::string text_;
    std::size_t lines_ = 0;
};

// Runs `rest` over every line but the first that opens with
// `command_prefix`, the echoed command line, which goes out unchanged.
template <class Rest>
std::string pass_after_first_command_line(std::string_view text, std::string_view command_prefix, Rest&& rest) {
    JoinedLines out(text.size());
    bool command_seen = false;
    for_each_trimmed_line(text, [&](std::string_view line) {
        if (!command_seen && line.starts_with(command_prefix)) {
            command_seen = true;
            out.add(line);
        } else {
            rest(line, out);
        }
    });
    return std::move(out).take();
}

}  // namespace zantibrel
