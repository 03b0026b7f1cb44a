// rustc's diagnostics kept in their order: what says nothing under a diagnostic counted where it stood.
#include "plugins/rust_go_plugin/diagnostic_frames.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "base/utils/ansi.hpp"
#include "base/utils/error_words.hpp"
#include "base/utils/line_rules.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/plugin_support/code_frame.hpp"
#include "plugins/plugin_support/suppressed_lines_note.hpp"

namespace zantibrel {

namespace {

// rustc draws its attached notes in the gutter of the frame they explain,
// so one kind counts them with the frame's own lines.
constexpr std::string_view kLeftOutKind = "code frame";

// The line as a reader sees it: colour codes read past.
std::string_view as_read(std::string_view line, std::string& storage) {
    if (line.find('\x1b') == std::string_view::npos) return line;
    storage = strip_ansi_codes(line);
    return storage;
}

// "error: …", "error[E0308]: …", "warning: …": the head of a diagnostic.
bool opens_diagnostic(std::string_view trimmed) {
    static constexpr std::array<std::string_view, 2> kLevels = {"error", "warning"};
    return std::any_of(kLevels.begin(), kLevels.end(), [trimmed](std::string_view level) {
        return trimmed.size() > level.size() && trimmed.starts_with(level) &&
               (trimmed[level.size()] == ':' || trimmed[level.size()] == '[');
    });
}

// A source line under a diagnostic ("12 |     let x = 1;"), or a line of a
// suggested change ("8 -     old", "8 +     new", "8 ~     changed").
bool is_numbered_source_line(std::string_view trimmed) {
    const std::size_t digits = std::min(trimmed.find_first_not_of("0123456789"), trimmed.size());
    if (digits == 0) return false;
    const std::string_view rest = trimmed.substr(digits);
    return rest.starts_with(" |") || rest == " -" || rest == " +" || rest == " ~" || rest.starts_with(" - ") ||
           rest.starts_with(" + ") || rest.starts_with(" ~ ");
}

// A line drawn in a code frame: its gutter and rows of marks ("|", "|   ^^^
// label"), a source line, another file's place in the frame ("::: src/a.rs:3:1")
// and the elision of lines between ("...", "...  |" inside a span).
bool is_frame_line(std::string_view trimmed) {
    return trimmed.starts_with('|') || trimmed.starts_with(":::") || trimmed.starts_with("...") ||
           is_numbered_source_line(trimmed);
}

// How a line that is not drawn in a frame reads. Under a diagnostic's head,
// a line of rustc's own that none of these is, and that opens with white
// space, carries on the line before it; any other line ends the diagnostic.
enum class DiagnosticLine { Head, Location, AttachedNote, Suggestion, Continuation, Other, NotRustc };

DiagnosticLine diagnostic_line(std::string_view line, std::string_view trimmed, bool in_diagnostic) {
    if (opens_diagnostic(trimmed)) return DiagnosticLine::Head;
    if (!in_diagnostic) return DiagnosticLine::NotRustc;
    if (trimmed.starts_with("-->")) return DiagnosticLine::Location;
    if (trimmed.starts_with("= note:")) return DiagnosticLine::AttachedNote;
    if (trimmed.starts_with("help:")) return DiagnosticLine::Suggestion;
    if (trimmed.starts_with("= ") || trimmed.starts_with("note:")) return DiagnosticLine::Other;
    const bool indented = !trimmed.empty() && trim_start_unicode_space(line).size() < line.size();
    return indented ? DiagnosticLine::Continuation : DiagnosticLine::NotRustc;
}

// The lines written out: each kept in its place, or left out in a run that
// one note counts where it stood, where the note is the shorter.
class KeptInPlace {
public:
    explicit KeptInPlace(std::string& out) : out_(out) {}

    void keep(std::string_view line) {
        end_run();
        append_line(out_, line);
    }

    // A line that names trouble is never left out.
    void leave_out(std::string_view line) {
        if (names_trouble(line)) {
            keep(line);
            return;
        }
        run_.push_back(line);
        run_bytes_ += line.size() + 1;
    }

    void end_run() {
        if (run_.empty()) return;
        const std::string note = suppressed_lines_note(run_.size(), kLeftOutKind);
        if (note.size() + 1 < run_bytes_) {
            append_line(out_, note);
        } else {
            for (const std::string_view line : run_) append_line(out_, line);
        }
        run_.clear();
        run_bytes_ = 0;
    }

private:
    std::string& out_;
    std::vector<std::string_view> run_;
    std::size_t run_bytes_ = 0;
};

// One pass over the lines: a frame is held until it ends, when it is known
// whether a label speaks in it.
class DiagnosticWalk {
public:
    explicit DiagnosticWalk(std::string& out) : kept_(out) {}

    void take(std::string_view line) {
        std::string storage;
        const std::string_view read = as_read(line, storage);
        const std::string_view trimmed = trim_unicode_space(read);
        if (in_diagnostic_ && is_frame_line(trimmed)) {
            frame_.push_back(line);
            labelled_ = labelled_ || says_more_than_marks(line);
            return;
        }
        end_frame();
        const DiagnosticLine kind = diagnostic_line(read, trimmed, in_diagnostic_);
        follow(kind);
        if (kind == DiagnosticLine::AttachedNote || (kind == DiagnosticLine::Continuation && note_going_on_)) {
            kept_.leave_out(line);
        } else {
            kept_.keep(line);
        }
    }

    void finish() {
        end_frame();
        kept_.end_run();
    }

private:
    // Where the walk stands after a line of this kind: in a diagnostic or
    // not, in a note that lines carry on, under a "help:" whose frame shows
    // a change. A location leaves the "help:" above it suggesting: its frame
    // follows it.
    void follow(DiagnosticLine kind) {
        in_diagnostic_ = kind != DiagnosticLine::NotRustc;
        if (kind == DiagnosticLine::Continuation) return;
        note_going_on_ = kind == DiagnosticLine::AttachedNote;
        if (kind != DiagnosticLine::Location) suggesting_ = kind == DiagnosticLine::Suggestion;
    }

    // A frame in which a label speaks, or that shows the change a "help:"
    // suggests, stays whole; any other is left out.
    void end_frame() {
        if (frame_.empty()) return;
        const bool says_something = labelled_ || suggesting_;
        for (const std::string_view line : frame_) {
            if (says_something) {
                kept_.keep(line);
            } else {
                kept_.leave_out(line);
            }
        }
        frame_.clear();
        labelled_ = false;
        note_going_on_ = false;
    }

    KeptInPlace kept_;
    std::vector<std::string_view> frame_;
    bool labelled_ = false;
    bool in_diagnostic_ = false;
    bool suggesting_ = false;
    bool note_going_on_ = false;
};

}  // namespace

std::string leave_out_silent_diagnostic_lines(std::span<const std::string_view> lines) {
    std::string out;
    DiagnosticWalk walk(out);
    for (const std::string_view line : lines) walk.take(line);
    walk.finish();
    return out;
}

}  // namespace zantibrel
