#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "plugins/vcs_darcs_plugin/parser_records.hpp"

// The line compactors of darcs and fossil read the same way: each line that
// is not blank, without white space at its ends, and what they keep joined
// with single line feeds.
namespace zantibrel::vcs_darcs {

// Calls `visit(line)` for every line of the text that is not blank, without
// white space at either end.
template <class Visit>
void for_each_trimmed_line(std::string_view text, Visit&& visit) {
    for_each_output_line(text, [&](std::string_view, std::string_view line) { visit(line); });
}

// The kept lines joined with one line feed between each two and none after
// the last; nothing when no line was kept.
class JoinedLines {
public:
    // Room for `expected_bytes`, so output about as long as its input grows once.
    explicit JoinedLines(std::size_t expected_bytes) { out_.reserve(expected_bytes); }

    void add(std::string_view line) {
        open_line();
        out_ += line;
    }
    // `prefix` and `line` as one kept line.
    void add(std::string_view prefix, std::string_view line) {
        open_line();
        out_ += prefix;
        out_ += line;
    }
    std::string take() && { return std::move(out_); }

private:
    void open_line() {
        if (any_) out_.push_back('\n');
        any_ = true;
    }

    std::string out_;
    bool any_ = false;
};

}  // namespace zantibrel::vcs_darcs
