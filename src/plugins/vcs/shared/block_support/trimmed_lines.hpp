// How every tool's parsers and compactors read their command's output line by line.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/utils/line_rules.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/vcs/shared/block_support/block_line_scan.hpp"
#include "plugins/vcs/shared/block_support/hunk_lines.hpp"
#include "plugins/vcs/shared/document/document.hpp"
#include "plugins/vcs/shared/document/left_out_run.hpp"

// How every tool's parsers and compactors read their command's output: a
// line feed ends a line, carriage returns at a line's end go with it, and a
// line that is blank once white space is taken off its ends says nothing.
namespace zantibrel {

// Calls `visit(raw, line)` for every line of the text that is not blank:
// `raw` without its line ending and every carriage return at its end (its
// indentation kept), `line` the same without white space at either end. A
// line of a diff hunk is content: it comes as written in both, a
// context line of blanks included (only a line left empty is skipped).
template <class Visit>
void for_each_output_line(std::string_view text, Visit&& visit) {
    for_each_output_or_hunk_line(text, visit, [&](std::string_view body) {
        if (!body.empty()) visit(body, body);
    });
}

// Calls `visit(line)` for every line of the text that is not blank, without
// white space at either end.
template <class Visit>
void for_each_trimmed_line(std::string_view text, Visit&& visit) {
    for_each_output_line(text, [&](std::string_view, std::string_view line) { visit(line); });
}

// The command line echoed at the top of a tool's output, which the caller
// writes: only the first line a reader reads may be it, when it opens with
// the command's words in any letter case. A later line that opens so is
// output (another command echoed bare, or the tool's own line), and stays.
class EchoedCommandLine {
public:
    explicit EchoedCommandLine(std::string_view command) : command_(command) {}

    // Whether `line`, trimmed, is the echoed command; every call but the
    // first answers no.
    bool takes(std::string_view line) {
        const bool first = first_;
        first_ = false;
        return first && starts_with_ignoring_ascii_case(line, command_);
    }

private:
    std::string_view command_;
    bool first_ = true;
};

// The document of a parser that decides each line on its own: `rule` reads
// one trimmed, non-blank line and gives its document line (a `LeftOut` one
// for a line it leaves out where it stood), or none for the echoed command
// line, which the caller writes. The lines of a diff hunk are content, kept
// as written.
template <class Rule>
std::optional<VcsDocument> parse_trimmed_lines(std::string_view text, Rule&& rule) {
    std::vector<VcsDocLine> lines;
    for_each_output_or_hunk_line(
        text,
        [&](std::string_view, std::string_view line) {
            if (std::optional<VcsDocLine> kept = rule(line)) push_doc_line(lines, std::move(*kept));
        },
        [&](std::string_view body) { lines.push_back(VcsDocLine::Text{std::string(body)}); });
    return to_doc_if_any(std::move(lines));
}

// The output of a line pass: lines joined with single line feeds, none after
// the last, written into one buffer reserved up front. A line the pass
// leaves out stands where it stood in its run's text (`left_out_run_text`:
// the run's count, or its lines where they are no longer), written before
// the next line and at the end; a run is of one kind.
class JoinedLines {
public:
    // Room for `expected_bytes`, so output about as long as its input grows once.
    explicit JoinedLines(std::size_t expected_bytes) { text_.reserve(expected_bytes); }

    void add(std::string_view line) { open_line() += line; }

    // `prefix` and `line` as one line.
    void add(std::string_view prefix, std::string_view line) { open_line().append(prefix).append(line); }

    // Leaves out `line`, of `kind`, here; a line of another kind, or one
    // kept, ends the run. The line must outlive the pass.
    void leave_out(std::string_view kind, std::string_view line) {
        if (!run_.empty() && kind != run_kind_) end_run();
        run_kind_ = kind;
        run_.push_back(line);
    }

    // The buffer, ready for the next line to be appended to it piece by piece.
    std::string& open_line() {
        end_run();
        return next_line();
    }

    bool empty() const { return lines_ == 0 && run_.empty(); }

    // The joined lines; the empty text when none was added.
    std::string take() && {
        end_run();
        return std::move(text_);
    }

    // The joined lines, or the input itself when none was added: a pass that
    // kept nothing has nothing shorter to say.
    std::string take_or(std::string_view input) && {
        if (empty()) return std::string(input);
        return std::move(*this).take();
    }

private:
    std::string& next_line() {
        if (lines_++ != 0) text_ += '\n';
        return text_;
    }

    void end_run() {
        if (run_.empty()) return;
        next_line() += left_out_run_text(run_kind_, run_);
        run_.clear();
    }

    std::string text_;
    std::size_t lines_ = 0;
    std::string_view run_kind_;
    std::vector<std::string_view> run_;
};

// Runs `rest` over every trimmed line but two kinds: the first line that
// opens with `command_prefix`, the echoed command line, goes out unchanged,
// and the lines of a diff hunk go out as written. A `rest` that takes
// `(raw, line, out)` also gets the line as `for_each_output_line` gives it raw,
// for a pass that quotes the end of a line as written.
template <class Rest>
std::string pass_after_first_command_line(std::string_view text, std::string_view command_prefix, Rest&& rest) {
    JoinedLines out(text.size());
    bool command_seen = false;
    for_each_output_or_hunk_line(
        text,
        [&](std::string_view raw, std::string_view line) {
            if (!command_seen && line.starts_with(command_prefix)) {
                command_seen = true;
                out.add(line);
            } else if constexpr (std::is_invocable_v<Rest&, std::string_view, std::string_view, JoinedLines&>) {
                rest(raw, line, out);
            } else {
                rest(line, out);
            }
        },
        [&](std::string_view body) { out.add(body); });
    return std::move(out).take();
}

}  // namespace zantibrel
