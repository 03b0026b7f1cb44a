// Stack-trace folds the trace plugins share: a deep stack cut, and the closing count of exception types.
#pragma once

#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/utils/line_rules.hpp"

// Folds that the stack-trace plugins share: a deep stack cut after its first
// frames, and a closing count of exception types.

namespace zantibrel {

// What a trace walk makes of one line. A frame's detail is a line that belongs
// to the frame above it (its source line, the marks under it): it goes where
// its frame goes, so that no source line stands under another frame or a note.
enum class TraceLineKind { Header, Frame, FrameDetail, Other };

// A walk over the lines of a text that knows where traces begin and which
// lines are their frames: step(line, next_line) classifies the next line,
// seeing the one after it (empty after the last), frames() is the number of
// frames the current trace has reached.
template <typename Walk>
concept TraceWalk = requires(Walk walk, std::string_view line) {
    { walk.step(line, line) } -> std::same_as<TraceLineKind>;
    { walk.frames() } -> std::same_as<std::size_t>;
};

// The line after line `i`, or the empty text after the last.
inline std::string_view line_after(const std::vector<std::string_view>& lines, std::size_t i) {
    return i + 1 < lines.size() ? lines[i + 1] : std::string_view();
}

// Every line with its line feed, except that each trace keeps only its first
// `shown` frames: the next one becomes "[STACK] {} frames (first {} shown, {}
// omitted)" counting the frames that trace reaches, and later ones are dropped,
// each with its details.
template <TraceWalk Walk>
std::string truncate_trace_frames(const std::vector<std::string_view>& lines, std::size_t shown) {
    std::vector<std::size_t> frames_per_trace;
    {
        Walk walk;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const TraceLineKind kind = walk.step(lines[i], line_after(lines, i));
            if (kind == TraceLineKind::Header) frames_per_trace.push_back(0);
            if (kind == TraceLineKind::Frame && !frames_per_trace.empty()) frames_per_trace.back() = walk.frames();
        }
    }
    std::string out;
    Walk walk;
    std::size_t traces = 0;
    bool frame_kept = true;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const TraceLineKind kind = walk.step(line, line_after(lines, i));
        if (kind == TraceLineKind::Header) ++traces;
        if (kind == TraceLineKind::Frame) frame_kept = traces == 0 || walk.frames() <= shown;
        const bool of_a_frame = kind == TraceLineKind::Frame || kind == TraceLineKind::FrameDetail;
        if (!of_a_frame || frame_kept) {
            out += line;
            out += '\n';
        } else if (kind == TraceLineKind::Frame && walk.frames() == shown + 1) {
            const std::size_t total = frames_per_trace[traces - 1];
            out += "[STACK] " + std::to_string(total) + " frames (first " + std::to_string(shown) + " shown, " +
                   std::to_string(total - shown) + " omitted)\n";
        }
    }
    return out;
}

// "[BLOCK SUMMARY] {} exceptions: {} {}, {} {}" for the types and their
// counts, highest count first; equal counts keep the order given. A plugin
// sees one slice of the input, so the line says whose count it is. Ends
// with a line feed.
std::string exception_summary_line(std::vector<std::pair<std::string_view, std::size_t>> type_counts);

}  // namespace zantibrel
