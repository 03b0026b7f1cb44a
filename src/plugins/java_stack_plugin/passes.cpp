// java_stack's passes: traces split, identical ones folded, deep stacks cut, a summary made.

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/utils/line_rules.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/java_stack_plugin/java_stack_plugin.hpp"
#include "plugins/java_stack_plugin/parser.hpp"
#include "plugins/plugin_support/stack_trace_folding.hpp"

namespace zantibrel::java_stack {

namespace {

constexpr std::size_t kShownFrames = 20;

// A line outside any trace, or a whole trace from its opening line to the
// line before its closing blank line, the next trace or the first line that
// is none of its own.
struct TracePiece {
    std::string_view line;
    std::string trace;
    bool is_trace = false;
};

// A line that opens one of a trace's chained exceptions: a cause or a
// suppressed exception, at any depth.
bool opens_chained_exception(std::string_view line) {
    return is_cause_line_at_any_depth(line) || is_suppressed_line(line);
}

// Once an exception's frames have begun, a trace's lines are frames, its
// chained exceptions and the lines indented under them ("... 5 more"): any
// other line is the next text's. Before them an exception's message may run
// over lines of any shape.
class TraceExtent {
public:
    // Whether the line, after the trace's opening line, is still the trace's.
    bool holds(std::string_view line) {
        if (frames_began_ && !is_frame_line(line) && !opens_chained_exception(line) &&
            leading_unicode_space_size(line) == 0) {
            return false;
        }
        if (is_frame_line(line)) frames_began_ = true;
        if (opens_chained_exception(line)) frames_began_ = false;
        return true;
    }

private:
    bool frames_began_ = false;
};

std::vector<TracePiece> split_traces(const std::vector<std::string_view>& lines) {
    std::vector<TracePiece> pieces;
    std::string trace;
    std::optional<TraceExtent> open;
    const auto close_trace = [&] {
        if (!trace.empty()) pieces.push_back({{}, std::move(trace), true});
        trace.clear();
        open.reset();
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (opens_trace(line, line_after(lines, i))) {
            close_trace();
            append_line(trace, line);
            open.emplace();
        } else if (open && is_blank(line)) {
            // The closing blank line is dropped.
            close_trace();
        } else if (open && open->holds(line)) {
            append_line(trace, line);
        } else {
            close_trace();
            pieces.push_back({line, {}, false});
        }
    }
    close_trace();
    return pieces;
}

// The frames after a trace's opening line count while they run: a chained
// exception's frames are its own, and a line after them ends the run.
class TraceFrameWalk {
public:
    TraceLineKind step(std::string_view line, std::string_view next_line) {
        if (opens_trace(line, next_line)) {
            frames_ = 0;
            open_ = true;
            return TraceLineKind::Header;
        }
        if (!open_) return TraceLineKind::Other;
        if (is_frame_line(line)) {
            ++frames_;
            return TraceLineKind::Frame;
        }
        // Before the first frame the line is the exception's message.
        if (frames_ > 0 || opens_chained_exception(line) || is_blank(line)) open_ = false;
        return TraceLineKind::Other;
    }

    std::size_t frames() const { return frames_; }

private:
    std::size_t frames_ = 0;
    bool open_ = false;
};

// The exception class a line names as one exception of a trace: the trace's
// own, a cause's or a suppressed one's, as a chain of Python exceptions
// counts each of its exceptions.
std::optional<std::string_view> exception_type_of_line(std::string_view line, std::string_view next_line) {
    if (opens_trace(line, next_line)) return trace_exception_type(line);
    return chained_exception_type(line);
}

// A "Suppressed:" section holds the suppressed exception's lines: those
// indented deeper than its own line, and its causes, which stand at its own
// depth. Any other line ends it: the enclosing exception's cause (less
// deep), the next suppressed exception at its depth, a blank line. One
// suppressed by a suppressed exception opens a section inside its own.
struct SuppressedSection {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t depth = 0;
    // The exceptions the section names, each line trimmed: its own and the
    // causes and suppressed exceptions it holds. Two sections alike in these
    // are one failure suppressed twice, whatever their frames.
    std::string exceptions;

    bool holds(std::string_view line) const {
        if (is_blank(line)) return false;
        const std::size_t line_depth = leading_unicode_space_size(line);
        return line_depth > depth || (line_depth == depth && is_cause_line_at_any_depth(line));
    }
};

void add_exception_line(std::string& exceptions, std::string_view line) {
    exceptions += trim_unicode_space(line);
    exceptions += '\n';
}

// Every "Suppressed:" section of the lines, in the order they open, each
// with where it ends and the exceptions it names.
std::vector<SuppressedSection> read_suppressed_sections(const std::vector<std::string_view>& lines) {
    std::vector<SuppressedSection> sections;
    std::vector<std::size_t> open;
    const auto close_innermost = [&](std::size_t end) {
        SuppressedSection& closed = sections[open.back()];
        closed.end = end;
        open.pop_back();
        if (!open.empty()) sections[open.back()].exceptions += closed.exceptions;
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        while (!open.empty() && !sections[open.back()].holds(line)) close_innermost(i);
        if (is_suppressed_line(line)) {
            open.push_back(sections.size());
            sections.push_back({i, lines.size(), leading_unicode_space_size(line), {}});
            add_exception_line(sections.back().exceptions, line);
        } else if (!open.empty() && is_cause_line_at_any_depth(line)) {
            add_exception_line(sections[open.back()].exceptions, line);
        }
    }
    while (!open.empty()) close_innermost(lines.size());
    return sections;
}

// What the fold makes of a text's lines: the suppressed exceptions it holds
// (their "Suppressed:" lines), where the second of them stands, and the lines
// left out: the frames of every suppressed exception after the first, and
// each section that repeats one before it, whole, with its causes, their
// frames and their "... N more".
struct SuppressedFold {
    std::vector<bool> left_out;
    std::size_t left_out_count = 0;
    std::size_t sections = 0;
    std::size_t second_section = std::string_view::npos;
};

SuppressedFold fold_suppressed_sections(const std::vector<std::string_view>& lines) {
    const std::vector<SuppressedSection> sections = read_suppressed_sections(lines);
    SuppressedFold fold;
    fold.left_out.assign(lines.size(), false);
    const auto leave_out = [&fold](std::size_t i) {
        fold.left_out[i] = true;
        ++fold.left_out_count;
    };
    std::unordered_set<std::string_view> written;
    auto next_section = sections.begin();
    std::size_t inside_until = 0;
    std::size_t repeat_until = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (next_section != sections.end() && next_section->begin == i) {
            const SuppressedSection& section = *next_section++;
            if (fold.sections == 1) fold.second_section = i;
            ++fold.sections;
            inside_until = std::max(inside_until, section.end);
            // Each distinct suppressed exception keeps its own line.
            if (i >= repeat_until && !written.insert(section.exceptions).second) repeat_until = section.end;
            if (i < repeat_until) leave_out(i);
        } else if (i < repeat_until || (i < inside_until && fold.sections > 1 && is_frame_line(lines[i]))) {
            leave_out(i);
        }
    }
    return fold;
}

}  // namespace

std::string dedupe_same_stack(std::string_view text) {
    const std::vector<TracePiece> pieces = split_traces(split_lines_crlf_or_lf(text));
    std::unordered_map<std::string_view, std::size_t> copies;
    for (const TracePiece& piece : pieces) {
        if (piece.is_trace) ++copies[piece.trace];
    }
    std::unordered_map<std::string_view, std::size_t> written;
    std::string out;
    for (const TracePiece& piece : pieces) {
        if (!piece.is_trace) {
            append_line(out, piece.line);
            continue;
        }
        const std::size_t seen = ++written[piece.trace];
        if (seen == 1) {
            out += piece.trace;
        } else if (seen == 2) {
            append_line(out, "[DUPLICATE] Same exception occurred " + std::to_string(copies[piece.trace]) +
                                 " times (first shown)");
        }
    }
    return out;
}

std::string truncate_deep_stack(std::string_view text) {
    return truncate_trace_frames<TraceFrameWalk>(split_lines_crlf_or_lf(text), kShownFrames);
}

std::string compress_suppressed_exceptions(std::string_view text) {
    const std::vector<std::string_view> lines = split_lines_crlf_or_lf(text);
    const SuppressedFold fold = fold_suppressed_sections(lines);
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i == fold.second_section && fold.left_out_count > 0) {
            append_line(out, "[SUPPRESSED] " + std::to_string(fold.sections) + " exceptions (" +
                                 std::to_string(fold.left_out_count) + " lines omitted)");
        }
        if (!fold.left_out[i]) append_line(out, lines[i]);
    }
    return out;
}

std::string extract_exception_summary(std::string_view folded, std::string_view counted) {
    std::string out;
    for (const std::string_view line : split_lines_crlf_or_lf(folded)) append_line(out, line);
    std::vector<std::pair<std::string_view, std::size_t>> type_counts;
    std::unordered_map<std::string_view, std::size_t> index_of;
    const std::vector<std::string_view> lines = split_lines_crlf_or_lf(counted);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto type = exception_type_of_line(lines[i], line_after(lines, i));
        if (!type) continue;
        const auto [at, added] = index_of.try_emplace(*type, type_counts.size());
        if (added) type_counts.emplace_back(*type, 0);
        ++type_counts[at->second].second;
    }
    if (!type_counts.empty()) out += exception_summary_line(std::move(type_counts));
    return out;
}

}  // namespace zantibrel::java_stack
