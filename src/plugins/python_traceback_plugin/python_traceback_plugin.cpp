// The Python traceback plugin's passes: repeated tracebacks numbered, deep stacks cut, chains folded.
#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <unordered_set>
#include <vector>

#include "core/dictionary_engine/dictionary_expansion.hpp"
#include "core/path_compressor/path_compressor.hpp"
#include "base/utils/line_piece_around.hpp"
#include "base/utils/line_rules.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/plugin_support/compact_line.hpp"
#include "plugins/plugin_support/plugin_text_output.hpp"
#include "plugins/plugin_support/stack_trace_folding.hpp"
#include "plugins/plugin_support/tagged_line_restore.hpp"
#include "plugins/python_traceback_plugin/parser.hpp"
#include "plugins/python_traceback_plugin/python_traceback_plugin.hpp"

namespace zantibrel {

namespace {

// Equal whether or not a traceback was found; only a match makes it a candidate.
constexpr float kConfidence = 0.9f;
constexpr std::size_t kShownFrames = 15;
constexpr std::string_view kTag = "$PY";
constexpr std::string_view kHeaderTag = "$PY|TB";
constexpr std::string_view kFrameTag = "$PY|FL";
constexpr std::string_view kExceptionTag = "$PY|EX";
// What every frame line holds after its file name.
constexpr std::string_view kFrameFileMark = ".py\", line ";
// A line that begins with it but is shorter is no compact line.
constexpr std::size_t kShortestCompactLine = 6;

// Whether `line` stands under a frame line whose "File" word follows
// `frame_margin`: behind the same margin (blanks, a logger's prefix, a
// group's bars) and indented past the word, as the frame's source line and
// the marks under it stand.
bool stands_under_frame(std::string_view line, std::string_view frame_margin) {
    return line.starts_with(frame_margin) && unicode_space_length(line, frame_margin.size()) > 0;
}

// The deep-stack road's view of the lines: a header opens a traceback, its
// frame lines are counted, the lines standing under a frame are its details,
// and a line with ':' that is not indented by two blanks (the exception
// line) closes it.
class TracebackFrameWalk {
public:
    TraceLineKind step(std::string_view line, std::string_view /*next_line*/) {
        if (contains(line, kTracebackHeader)) {
            frames_ = 0;
            open_ = true;
            frame_margin_.reset();
            return TraceLineKind::Header;
        }
        if (open_ && contains(line, kFrameMark)) {
            ++frames_;
            // The frame line's margin ends where its "File" word begins.
            frame_margin_ = line.substr(0, line.find(kFrameMark) + kFrameMark.find('F'));
            return TraceLineKind::Frame;
        }
        if (open_ && contains(line, ":") && !line.starts_with("  ")) open_ = false;
        if (open_ && frame_margin_ && stands_under_frame(line, *frame_margin_)) return TraceLineKind::FrameDetail;
        frame_margin_.reset();
        return TraceLineKind::Other;
    }

    std::size_t frames() const { return frames_; }

private:
    std::size_t frames_ = 0;
    bool open_ = false;
    // The margin of the frame the lines read since stand under, while they do.
    std::optional<std::string_view> frame_margin_;
};

// One traceback of the dedupe road, from its header line on, and the margin
// its lines stand behind.
struct PendingTraceback {
    std::string text;
    std::string margin;
    bool open = false;
};

// The exceptions of a text by type, each where Python writes it: the line
// that ends a traceback, or one written without a traceback (an exception
// never raised: a cause, a group's sub-exception).
class ExceptionTally {
public:
    // The exception's place among those of its type, from 1.
    std::size_t add(std::string_view type) {
        const auto [at, added] = counts_.try_emplace(std::string(type), 0);
        return ++at->second;
    }

    // "[BLOCK SUMMARY] …" with a line feed; empty where no exception was read.
    std::string summary_line() const {
        if (counts_.empty()) return {};
        return exception_summary_line({counts_.begin(), counts_.end()});
    }

private:
    std::map<std::string, std::size_t, std::less<>> counts_;
};

// The first line after `at` that is not blank, or the empty text.
std::string_view next_written_line(const std::vector<std::string_view>& lines, std::size_t at) {
    for (std::size_t next = at + 1; next < lines.size(); ++next) {
        if (!is_blank(lines[next])) return lines[next];
    }
    return {};
}

// The type of an exception Python wrote without a traceback: an exception
// line that a chain marker follows, or one that opens a group's section.
std::optional<std::string_view> exception_without_traceback(const std::vector<std::string_view>& lines, std::size_t at,
                                                            std::string_view previous) {
    const auto type = exception_line_type(past_group_bars(lines[at]));
    if (type && (is_chain_marker(next_written_line(lines, at)) || is_group_rule(previous))) return type;
    return std::nullopt;
}

// The frame form of a frame line; empty when the line would not come back as
// written: text before the frame, a "|" inside a field, or white space ending
// the file, which the restore trims.
std::optional<std::string> frame_compact_line(std::string_view line, const PythonFrame& frame,
                                              const PluginContext& context) {
    // The frame's file starts right after "  File \"" at the start of the line.
    if (frame.file.data() != line.data() + kFrameMark.size() + 1) return std::nullopt;
    if (trim_end_unicode_space(frame.file).size() != frame.file.size()) return std::nullopt;
    const MaybeOwnedText file = compress_paths_in_text(frame.file, context);
    const std::array<std::string_view, 3> fields = {frame.line_number, frame.function, file.text()};
    return format_compact_line(kFrameTag, fields);
}

std::optional<std::string> exception_compact_line(const PythonException& exception, const PluginContext& context) {
    const std::string type =
        is_exception_like(exception.type) ? std::string(exception.type) : context.intern_package(exception.type);
    const std::array<std::string_view, 2> fields = {type, exception.message};
    return format_compact_line(kExceptionTag, fields);
}

std::string restore_line(std::string_view line, const Dictionary& dict) {
    if (line.size() < kShortestCompactLine) return std::string(line);
    if (line.starts_with(kHeaderTag)) return std::string(kTracebackHeader);
    if (line.size() == kShortestCompactLine) return std::string(line);
    // Only the fields a frame or an exception restores are read: a line of
    // millions of "|" is not split into a list of them all.
    std::array<std::string_view, 4> frame;
    if (line.starts_with("$PY|FL|") && read_first_compact_fields(line, kTag, frame)) {
        return "  File \"" + expand(dict, trim_end_unicode_space(frame[3])) + "\", line " + std::string(frame[1]) +
               ", in " + std::string(frame[2]);
    }
    std::array<std::string_view, 3> exception;
    if (line.starts_with("$PY|EX|") && read_first_compact_fields(line, kTag, exception)) {
        return expand(dict, exception[1]) + ": " + std::string(exception[2]);
    }
    return std::string(line);
}

}  // namespace

std::string dedupe_similar_exceptions(std::string_view text) {
    const std::vector<std::string_view> lines = split_lines_crlf_or_lf(text);
    std::string out;
    PendingTraceback pending;
    ExceptionTally tally;
    std::unordered_set<std::string_view> written_errors;
    std::string_view last_written;
    for (std::size_t at = 0; at < lines.size(); ++at) {
        const std::string_view line = lines[at];
        const std::string_view previous = last_written;
        if (!is_blank(line)) last_written = line;
        if (contains(line, kTracebackHeader)) {
            // A traceback cut off before its exception line is kept whole.
            out += pending.text;
            pending = {std::string(line) + '\n', traceback_margin(line), true};
            continue;
        }
        if (!pending.open) {
            if (const auto type = exception_without_traceback(lines, at, previous)) tally.add(*type);
            append_line(out, line);
            continue;
        }
        append_line(pending.text, line);
        // Frames, source and marks stand indented behind the margin; the
        // first line that does not ends the traceback.
        const std::string_view content = past_margin(line, pending.margin);
        if (content.empty() || unicode_space_length(content, 0) > 0) continue;
        const auto type = exception_line_type(content);
        if (!type) {
            out += pending.text;
        } else if (const std::size_t seen = tally.add(*type);
                   written_errors.insert(trim_unicode_space(content)).second) {
            // Written at its exception line, so the lines after it keep their
            // place. Only an error already shown folds: a traceback with a
            // message of its own keeps its frames, so where it was raised
            // stays readable.
            out += pending.text;
        } else {
            append_line(out, "[DUPLICATE] Similar " + std::string(*type) + " #" + std::to_string(seen) + ": " +
                                 std::string(line));
        }
        pending = {};
    }
    out += pending.text;
    return out + tally.summary_line();
}

std::string truncate_deep_stack(std::string_view text) {
    return truncate_trace_frames<TracebackFrameWalk>(split_lines_crlf_or_lf(text), kShownFrames);
}

std::string compress_chained_exceptions(std::string_view text) {
    const std::vector<std::string_view> lines = split_lines_crlf_or_lf(text);
    // Each marker, of either kind, joins two exceptions of the chain.
    const auto exceptions = 1 + static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), is_chain_marker));
    std::string out;
    std::size_t seen = 0;
    for (const std::string_view line : lines) {
        if (!contains(line, kChainMarker)) {
            append_line(out, line);
        } else if (++seen == 1) {
            append_line(out, line);
        } else if (seen == 2) {
            append_line(out, "[CHAINED] " + std::to_string(exceptions) + " exceptions (see details below)");
        }
    }
    return out;
}

std::string write_traceback_compact_lines(std::string_view text, const PluginContext& context) {
    std::string out;
    bool in_traceback = false;
    for (const std::string_view line : split_lines_crlf_or_lf(text)) {
        std::optional<std::string> compact;
        if (contains(line, kTracebackHeader)) {
            // Text around the header would not come back, so such a line stays.
            if (line == kTracebackHeader) compact = std::string(kHeaderTag);
            in_traceback = true;
        } else if (!in_traceback) {
            // Frame and exception lines count only inside a traceback.
        } else if (const auto frame = find_frame(line)) {
            compact = frame_compact_line(line, *frame, context);
        } else if (const auto exception = parse_exception_line(line)) {
            compact = exception_compact_line(*exception, context);
            in_traceback = false;
        }
        append_line(out, compact ? std::string_view(*compact) : line);
    }
    return out;
}

namespace {

// A traceback stands on lines of its own: a header that ends its line, or a
// frame line opening with "File \"". The same words inside another
// format's value (a JSON string holds them between escaped line feeds) are
// that format's.
bool holds_traceback_line(std::string_view text) {
    return some_line_holding(
               text, kTracebackHeader,
               [](std::string_view line) { return trim_end_unicode_space(line).ends_with(kTracebackHeader); }) ||
           some_line_holding(text, kFrameFileMark, [](std::string_view line) {
               return trim_start_unicode_space(line).starts_with("File \"");
           });
}

}  // namespace

Detection PythonTracebackDescription::detect(const SliceInput& slice) {
    return {holds_traceback_line(slice.text()), kConfidence};
}

DetectLiterals PythonTracebackDescription::detect_literals() { return {{kTracebackHeader, kFrameFileMark}, {}}; }

std::optional<PluginOutput> PythonTracebackDescription::compress(const SliceInput& slice,
                                                                 const PluginContext& context) {
    const std::string_view text = slice.text();
    std::string folded;
    if (count_occurrences(text, kTracebackHeader) >= 2) {
        folded = dedupe_similar_exceptions(text);
    } else if (count_occurrences(text, kFrameMark) > kShownFrames) {
        folded = truncate_deep_stack(text);
    } else if (contains(text, kChainMarker)) {
        folded = compress_chained_exceptions(text);
    } else {
        folded = text;
    }
    return shorter_text_output(NAME, text, write_traceback_compact_lines(folded, context));
}

RestoreDescription PythonTracebackDescription::restore_description() {
    return RestoreDescription::tagged_lines_with({kTag});
}

std::optional<std::string> PythonTracebackDescription::decompress(std::string_view text, const Dictionary& dict) {
    return restore_tagged_lines(text, kTag, RestoredLineEndings::lf_without_cr,
                                [&dict](std::string_view line) { return restore_line(line, dict); });
}

}  // namespace zantibrel
