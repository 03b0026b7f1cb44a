// gcc_log's detection words and slice compaction, and the plugin's description functions.

#include "plugins/gcc_log_plugin/gcc_log_plugin.hpp"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <unordered_set>
#include <vector>

#include "core/timestamp_converter/timestamp_converter.hpp"
#include "base/utils/ascii_classes.hpp"
#include "base/utils/line_piece_around.hpp"
#include "base/utils/line_rules.hpp"
#include "base/utils/unicode_space.hpp"
#include "base/utils/text_search.hpp"
#include "plugins/gcc_log_plugin/words_by_anchor.hpp"
#include "plugins/gcc_log_plugin/diagnostics_folding.hpp"
#include "plugins/gcc_log_plugin/finalize.hpp"
#include "plugins/gcc_log_plugin/level_openings.hpp"
#include "plugins/gcc_log_plugin/pattern_readers.hpp"
#include "plugins/gcc_log_plugin/patterns.hpp"
#include "plugins/gcc_log_plugin/tool_lines.hpp"
#include "plugins/plugin_support/arrow_location.hpp"
#include "plugins/plugin_support/code_frame.hpp"
#include "plugins/plugin_support/plugin_text_output.hpp"
#include "plugins/plugin_support/suppressed_lines_note.hpp"

namespace zantibrel {

namespace {

using namespace gcc_log;

constexpr std::string_view kCmakeCtestWords[] = {
    "Configuring done",
    "Generating done",
    "Build files have been written to:",
    "CMake Error",
    "Configuring incomplete",
    "CMake Generate step failed",
    "The following tests FAILED:",
    "Errors while running CTest",
    "Test #",
};

constexpr std::string_view kBuildStepWords[] = {"] Building CXX object", "] Building C object", "] Linking CXX"};

// The three word lists of detection, as groups 0, 1 and 2 of one scan.
const WordsByAnchor& detect_words() {
    static const WordsByAnchor words = [] {
        std::vector<WordsByAnchor::Word> all;
        const auto add = [&all](std::span<const std::string_view> list, std::uint8_t group) {
            for (const std::string_view word : list) all.push_back({word, group});
        };
        add(kCmakeCtestWords, 0);
        add(kBuildStepWords, 1);
        add(kGccDiagnosticKeywords, 2);
        return WordsByAnchor(all);
    }();
    return words;
}

struct WordHits {
    bool cmake_ctest = false;
    bool build_step = false;
    bool diagnostic = false;
};

// Which lists the text holds a word of, in one scan that stops once all are seen.
WordHits find_word_hits(std::string_view text) {
    const std::uint32_t groups = detect_words().groups_in(text);
    return {(groups & 1u) != 0, (groups & 2u) != 0, (groups & 4u) != 0};
}

// The diagnostic pattern ends at the end of the text, and neither its level
// nor its message holds a line feed: it can match only where the last line
// names a level.
bool last_line_names_a_level(std::string_view text) {
    const std::size_t feed = text.rfind('\n');
    const std::string_view last = feed == std::string_view::npos ? text : text.substr(feed + 1);
    return contains(last, "error: ") || contains(last, "warning: ") || contains(last, "note: ");
}

// The line after `line`, a line of `text`; empty after the last.
std::string_view line_after(std::string_view text, std::string_view line) {
    const std::size_t feed = text.find('\n', static_cast<std::size_t>(line.data() - text.data()) + line.size());
    return feed == std::string_view::npos ? std::string_view{} : line_piece_at(text, feed + 1).content;
}

// A level alone at its line's start with its place behind an arrow on the
// next line is a Rust compiler's head ("warning: …" then "  --> src/lib.rs:6:9"),
// whose output is the Rust plugin's.
bool opens_a_rust_head(std::string_view text, std::string_view line, std::string_view before) {
    return trim_start_unicode_space(before).empty() && is_arrow_location_line(line_after(text, line));
}

bool names_a_level(std::string_view text) {
    for (const std::string_view level : kGccDiagnosticKeywords) {
        const bool found = some_line_holding(text, level, [level, text](std::string_view line) {
            LevelOpenings opens_a_level(line);
            for (std::size_t at = line.find(level); at != std::string_view::npos; at = line.find(level, at + 1)) {
                if (opens_a_level.at(at) && !opens_a_rust_head(text, line, line.substr(0, at))) return true;
            }
            return false;
        });
        if (found) return true;
    }
    return false;
}

// What stands around one "%" of a bracketed percentage: "]" or the start of
// the text, spaces, "[", spaces, digits, "%", spaces, "]". Over ASCII bytes
// this is read here; a byte past ASCII may be a digit or a space of another
// script, and leaves the text to the pattern.
enum class PercentShape : std::uint8_t { No, Yes, AskPattern };

PercentShape percent_shape_at(std::string_view text, std::size_t percent) {
    std::size_t after = percent + 1;
    after = ascii_spaces_end(text, after);
    if (after < text.size() && is_past_ascii(text[after])) return PercentShape::AskPattern;
    if (after == text.size() || text[after] != ']') return PercentShape::No;
    std::size_t at = percent;
    while (at > 0 && is_ascii_digit(text[at - 1])) --at;
    const bool digits = at < percent;
    while (at > 0 && is_ascii_space(text[at - 1])) --at;
    if (at > 0 && is_past_ascii(text[at - 1])) return PercentShape::AskPattern;
    if (!digits || at == 0 || text[at - 1] != '[') return PercentShape::No;
    std::size_t open = at - 1;
    if (open == 0) return PercentShape::Yes;
    while (open > 0 && is_ascii_space(text[open - 1])) --open;
    if (open > 0 && is_past_ascii(text[open - 1])) return PercentShape::AskPattern;
    return open > 0 && text[open - 1] == ']' ? PercentShape::Yes : PercentShape::No;
}

bool may_hold_progress_mark(std::string_view text) {
    for (std::size_t percent = text.find('%'); percent != std::string_view::npos;
         percent = text.find('%', percent + 1)) {
        if (percent_shape_at(text, percent) != PercentShape::No) return true;
    }
    return false;
}

// Whether "gcc" or "g++" at `g` is the compiler's name as a program: a word
// of its own (after a directory or a target's prefix, before a version
// suffix) that a blank, a colon or the line's end follows, as a command, the
// compiler's own messages ("gcc: error:") and a compiler check write it.
bool is_program_name_at(std::string_view text, std::size_t g) {
    if (g > 0 && is_ascii_word_char(text[g - 1])) return false;
    std::size_t end = g + 3;
    if (end + 1 < text.size() && text[end] == '-' && is_ascii_digit(text[end + 1])) {
        for (++end; end < text.size() && is_ascii_digit(text[end]);) ++end;
    }
    return end == text.size() || text[end] == ' ' || text[end] == '\t' || text[end] == '\r' || text[end] == '\n' ||
           text[end] == ':';
}

// Whether the text names the compiler as a program, in one search of its
// "g"s; the letters inside a web address or another word ("gcc.gnu.org",
// "libgcc") name none.
bool names_the_compiler(std::string_view text) {
    for (std::size_t g = text.find('g'); g != std::string_view::npos; g = text.find('g', g + 1)) {
        const std::string_view next = text.substr(g + 1, 2);
        if ((next == "cc" || next == "++") && is_program_name_at(text, g)) return true;
    }
    return false;
}

// Each sign adds its weight once, in this order, summed as float so that a
// progress mark alone comes to exactly 0.3. Cheap byte tests gate every
// pattern; each pattern searches the whole slice. The ninja step and the
// diagnostic are read by hand where the pattern's answer is the reader's.
float detect_confidence(std::string_view text) {
    float confidence = 0.0f;
    if (names_the_compiler(text)) confidence = 0.8f;
    if (contains(text, "make[") && make_directory_regex().is_match(text)) confidence += 0.8f;
    if (may_hold_progress_mark(text) && progress_regex().is_match(text)) confidence += 0.3f;
    const WordHits words = find_word_hits(text);
    if (words.cmake_ctest) confidence += 0.4f;
    if (read_ninja_step(text)) confidence += 0.5f;
    if (words.build_step) confidence += 0.5f;
    // A diagnostic read on the last line writes its level where a level
    // stands; only without one are the keywords' places searched.
    const bool diagnostic = words.diagnostic && last_line_names_a_level(text) && read_gcc_diagnostic(text);
    if (diagnostic) confidence += 0.8f;
    if (diagnostic || (words.diagnostic && names_a_level(text))) confidence += 0.5f;
    return confidence;
}

// The lines of one code frame under a diagnostic, held until the frame
// ends. A frame in which a label or a fix-it speaks ("      |   total")
// stays whole, each mark under the source line it points at; any other
// goes, counted where it stood. The frame of a folded warning goes with
// the warning, which the fold counts.
class CodeFrameRun {
public:
    void hold(std::string_view line) {
        held_.append(line);
        ends_.push_back(held_.size());
        says_more_ = says_more_ || says_more_than_marks(line);
    }

    void end(std::string& out, bool of_folded_warning, const PluginContext& context) {
        if (!of_folded_warning) write(out, context);
        held_.clear();
        ends_.clear();
        says_more_ = false;
    }

private:
    void write(std::string& out, const PluginContext& context) const {
        if (ends_.empty()) return;
        if (!says_more_) {
            append_line(out, suppressed_lines_note(ends_.size(), "code frame"));
            return;
        }
        std::size_t begin = 0;
        for (const std::size_t end : ends_) {
            append_line(out, compact_gcc_line(std::string_view(held_).substr(begin, end - begin), context).text());
            begin = end;
        }
    }

    std::string held_;
    std::vector<std::size_t> ends_;
    bool says_more_ = false;
};

// The whole compaction of one slice; with a converter, each line's time
// stamp or "[Pipeline]" prefix is converted first.
PluginOutput compact_gcc_slice(std::string_view text, const PluginContext& context, TimestampConverter* converter) {
    const std::vector<std::string_view> lines = split_lines_crlf_or_lf(text);
    GccCompactionState state;
    for (std::size_t index = 0; index < lines.size(); ++index) classify(state, lines[index], index);

    std::string compacted;
    compacted.reserve(text.size());
    std::unordered_set<std::string> folded;
    // A frame stands right under its diagnostic, or opens the slice where
    // the diagnostic stood before it: lines of its shape anywhere else
    // (another tool's gutter, a Python exception group's) are no frame of
    // the compiler's.
    CodeFrameRun frame;
    bool in_folded_warning = false;
    bool in_frame = true;
    const auto end_frame = [&] { frame.end(compacted, in_folded_warning, context); };
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const MaybeOwnedText converted =
            converter ? converter->convert_line(lines[index]) : MaybeOwnedText(lines[index]);
        const std::string_view line = converted.text();
        const bool frame_line = in_frame && is_gcc_diagnostic_context_line(line);
        in_frame = frame_line || is_diagnostic_line(line);
        if (contains(line, "warning:")) {
            const std::string signature = *gcc_warning_signature(line);
            if (should_fold_warning(state, index, signature)) {
                end_frame();
                in_folded_warning = true;
                if (folded.insert(signature).second) {
                    if (const auto fold = generate_fold_summary(state, signature)) append_line(compacted, *fold);
                }
                continue;
            }
        }
        // A context line is held with its frame, unless the summary counts
        // it as an error: an error counted stays readable.
        if (frame_line && !is_counted_as_error(line)) {
            frame.hold(line);
            continue;
        }
        end_frame();
        in_folded_warning = false;
        append_line(compacted, compact_gcc_line(line, context).text());
    }
    end_frame();
    if (const auto summary = generate_summary(state)) append_line(compacted, *summary);

    return text_output(GccLogDescription::NAME, finalize_gcc_compaction(compacted, text, context));
}

}  // namespace

Detection GccLogDescription::detect(const SliceInput& slice) {
    const float confidence = detect_confidence(slice.text());
    return {confidence > 0.3f, std::min(confidence, 1.0f)};
}

DetectLiterals GccLogDescription::detect_literals() {
    // A ninja step needs only its brackets, so "]" stands for it; every
    // other sign above the threshold holds one of these words.
    DetectLiterals literals;
    literals.exact = {"gcc", "g++", "make[", "]", "error:", "warning:", "note:"};
    literals.exact.insert(literals.exact.end(), std::begin(kCmakeCtestWords), std::end(kCmakeCtestWords));
    return literals;
}

std::optional<PluginOutput> GccLogDescription::compress(const SliceInput& slice, const PluginContext& context) {
    return compact_gcc_slice(slice.text(), context, nullptr);
}

std::optional<PluginOutput> GccLogDescription::process(const SliceInput& slice, const PluginContext& context,
                                                       PluginScratch& /*scratch*/, Arena& /*arena*/,
                                                       TimestampConverter& converter) {
    return compact_gcc_slice(slice.text(), context, &converter);
}

std::optional<std::string> GccLogDescription::configure(const std::any& config) {
    if (std::any_cast<PluginConfig>(&config) != nullptr) return std::nullopt;
    return "Invalid config type";
}

}  // namespace zantibrel
