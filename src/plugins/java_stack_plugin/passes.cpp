// java_stack's passes: traces split, identical ones folded, deep stacks cut, a summary made.

#include <algorithm>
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

// A line outside any trace, or a whole trace from its header line to the
// line before its closing blank line (or the next header, or the end).
struct TracePiece {
    std::string_view line;
    std::string trace;
    bool is_trace = false;
};

std::vector<TracePiece> split_traces(const std::vector<std::string_view>& lines) {
    std::vector<TracePiece> pieces;
    std::string trace;
    const auto close_trace = [&] {
        if (!trace.empty()) pieces.push_back({{}, std::move(trace), true});
        trace.clear();
    };
    bool open = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (opens_trace(line, line_after(lines, i))) {
            close_trace();
            append_line(trace, line);
            open = true;
        } else if (open && is_blank(line)) {
            // The closing blank line is dropped.
            close_trace();
            open = false;
        } else if (open) {
            append_line(trace, line);
        } else {
            pieces.push_back({line, {}, false});
        }
    }
    close_trace();
    return pieces;
}

// The frames after a trace's opening line count until a "Caused by:",
// "Suppressed:" or blank line: a chained exception's frames are its own.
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
        if (is_cause_line(line) || is_suppressed_line(line) || is_blank(line)) open_ = false;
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
    const auto sections = static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), is_suppressed_line));
    std::string out;
    std::size_t seen = 0;
    bool in_section = false;
    // Each distinct suppressed exception keeps its own line: only the frames
    // of the sections after the first go.
    std::unordered_set<std::string_view> written;
    for (const std::string_view line : lines) {
        if (is_suppressed_line(line)) {
            if (seen == 1) {
                append_line(out, "[SUPPRESSED] " + std::to_string(sections) + " exceptions (details omitted)");
            }
            if (written.insert(trim_unicode_space(line)).second) append_line(out, line);
            ++seen;
            in_section = true;
        } else if (in_section && (is_frame_line(line) || is_blank(line))) {
            // Only the first section keeps its frames and closing blank line.
            if (seen < 2) append_line(out, line);
            if (is_blank(line)) in_section = false;
        } else {
            append_line(out, line);
        }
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
