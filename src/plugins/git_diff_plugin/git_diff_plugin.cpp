// git_diff's folding of unified diffs hunk by hunk, and the plugin's description functions.

#include "plugins/git_diff_plugin/git_diff_plugin.hpp"

#include <algorithm>
#include <deque>

#include "base/utils/line_rules.hpp"
#include "core/text_slicer/diff_hunk_tracker.hpp"
#include "plugins/git_diff_plugin/parser.hpp"
#include "base/utils/error_words.hpp"
#include "plugins/plugin_support/plugin_text_output.hpp"

namespace zantibrel {

namespace {

// The body of the hunk at hand: its unchanged lines are written next to a
// change or counted, every line in the order it stood.
class HunkFolder {
public:
    HunkFolder(std::string& out, std::uint64_t context_lines) : out_(out), context_lines_(context_lines) {}

    void take(std::string_view line) {
        // An empty line is an unchanged blank line whose blank was trimmed.
        if (line.empty() || line.starts_with(' ')) {
            take_context(line);
            return;
        }
        // A change, or a note on the line before it ("\ No newline at end
        // of file"), goes out after the context held before it.
        write_held();
        append_line(out_, line);
        if (!line.starts_with('\\')) after_count_ = context_lines_;
    }

    // Writes what the hunk still holds, before any line after it.
    void close() {
        write_held();
        after_count_ = 0;
    }

private:
    // A context line is written as it stood, its blank marker included, so
    // that the hunk still reads as a patch.
    void take_context(std::string_view line) {
        if (after_count_ > 0) {
            append_line(out_, line);
            --after_count_;
            return;
        }
        // An unchanged line that reports an error is never folded away: it
        // goes out with the context held before it.
        if (holds_error_word(line.substr(line.empty() ? 0 : 1))) {
            write_held();
            append_line(out_, line);
            return;
        }
        held_.push_back(line);
        if (held_.size() > context_lines_) {
            held_.pop_front();
            ++suppressed_;
        }
    }

    void write_held() {
        if (suppressed_ > 0) {
            out_.append("  ... ");
            out_.append(std::to_string(suppressed_));
            out_.append(" context lines suppressed ...\n");
            suppressed_ = 0;
        }
        for (const std::string_view line : held_) append_line(out_, line);
        held_.clear();
    }

    std::string& out_;
    const std::uint64_t context_lines_;
    std::uint64_t after_count_ = 0;
    std::deque<std::string_view> held_;  // never more than context_lines_ + 1
    std::uint64_t suppressed_ = 0;
};

// Without a hunk header nothing is folded, and without a CR LF every line is
// written as it was, so the walk would give the text back (or, lacking a
// final line feed, a copy one byte longer that the length guard refuses).
bool walk_keeps_text(std::string_view text) {
    return text.find(kHunkHeaderStart) == std::string_view::npos && text.find("\r\n") == std::string_view::npos;
}

}  // namespace

std::string fold_git_diff(std::string_view text, const GitDiffConfig& config) {
    std::string out;
    out.reserve(text.size() + 1);
    HunkFolder hunk(out, config.context_lines);
    DiffHunkTracker hunks;
    for (auto cut = next_line_crlf_or_lf(text, 0); cut; cut = next_line_crlf_or_lf(text, cut->next)) {
        const std::string_view line = cut->line;
        const DiffHunkLine role = hunks.read(line);
        if (role == DiffHunkLine::Body) {
            hunk.take(line);
            continue;
        }
        // A hunk ends when its counts are used up: a header after it opens
        // the next, and any other line (the next file's header, or the next
        // command's output) is the next text, written as it stands.
        hunk.close();
        append_line(out, line);
    }
    hunk.close();
    return out;
}

Detection GitDiffDescription::detect(const SliceInput& slice) {
    const std::string_view text = slice.text();
    // A slice that opens with git's file header is a diff by its structure,
    // however few of the other signs its files show (a new file has no
    // "--- a/"): markup or tables in its hunks must not win it for their plugins.
    if (text.starts_with(kGitFileHeaderStart)) return {true, 1.0f};
    float sum = 0.0f;
    if (text.find(kFileHeaderStart) != std::string_view::npos) sum += 0.6f;
    if (text.find("--- a/") != std::string_view::npos) sum += 0.2f;
    if (text.find("+++ b/") != std::string_view::npos) sum += 0.2f;
    if (opens_with_hunk_header(text)) sum += 0.5f;
    return {sum > 0.4f, std::min(sum, 1.0f)};
}

DetectLiterals GitDiffDescription::detect_literals() { return {{kFileHeaderStart, kHunkHeaderStart}, {}}; }

std::optional<PluginOutput> GitDiffDescription::compress(const SliceInput& slice,
                                                         const PluginContext& /*context*/) const {
    const std::string_view text = slice.text();
    if (walk_keeps_text(text)) return text_output(NAME, std::string(text));
    return shorter_text_output(NAME, text, fold_git_diff(text, config));
}

}  // namespace zantibrel
