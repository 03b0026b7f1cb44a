#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zantibrel::vcs_p4 {

// The lines a p4 compactor writes, joined with single line feeds as they
// come, into one buffer reserved for the size of the input.
class OutputLines {
public:
    explicit OutputLines(std::size_t input_size) { text_.reserve(input_size); }

    void push(std::string_view line) { start_line().append(line); }

    // The buffer, with a new line started, for a line written in pieces.
    std::string& start_line() {
        if (count_++ != 0) text_.push_back('\n');
        return text_;
    }

    bool empty() const { return count_ == 0; }

    // The joined lines; the empty text when none was written.
    std::string joined() && { return std::move(text_); }

    // The joined lines, or the input itself when none was written: a
    // compactor that kept nothing has nothing shorter to say.
    std::string joined_or(std::string_view input) && { return empty() ? std::string(input) : std::move(text_); }

private:
    std::string text_;
    std::size_t count_ = 0;
};

// An echoed command line such as "p4 opened -c 12".
inline bool is_echoed_p4_line(std::string_view trimmed) { return trimmed.starts_with("p4 "); }

}  // namespace zantibrel::vcs_p4
