// A run of lines a compaction leaves out, counted where it stood.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "plugins/plugin_support/suppressed_lines_note.hpp"

namespace zantibrel {

// Lines left out one by one; before the next line kept (and at the end) the
// run's note takes their place, so no line goes unsaid.
class LeftOutLines {
public:
    explicit LeftOutLines(std::string_view kind) : kind_(kind) {}

    void leave_out(std::size_t lines = 1) { count_ += lines; }

    // How many lines the run holds now, and of what kind.
    std::size_t count() const { return count_; }
    std::string_view kind() const { return kind_; }

    // The note counting the run, none when it is empty; a new run begins.
    std::optional<std::string> take_note() {
        if (count_ == 0) return std::nullopt;
        std::string note = suppressed_lines_note(count_, kind_);
        count_ = 0;
        return note;
    }

    // The run's note, when there is one, appended as a line of `out`.
    void append_note(std::string& out) {
        if (std::optional<std::string> note = take_note()) out.append(*note).push_back('\n');
    }

    // The run's note, when there is one, pushed as one of `lines`.
    void push_note(std::vector<std::string>& lines) {
        if (std::optional<std::string> note = take_note()) lines.push_back(std::move(*note));
    }

private:
    std::string_view kind_;
    std::size_t count_ = 0;
};

}  // namespace zantibrel
