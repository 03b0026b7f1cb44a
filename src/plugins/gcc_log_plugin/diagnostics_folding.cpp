// gcc_log's classification of diagnostics and the folding of repeated warnings.

#include "plugins/gcc_log_plugin/diagnostics_folding.hpp"

#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/gcc_log_plugin/blank_led_search.hpp"
#include "plugins/gcc_log_plugin/pattern_readers.hpp"
#include "plugins/gcc_log_plugin/patterns.hpp"

namespace zantibrel::gcc_log {

namespace {

constexpr std::string_view kWarning = "warning:";

// Keeps two records in step: the list of line indices under a signature, and for each index its
// place in that list. should_fold_warning relies on the pair to tell how many equal warnings came
// before a line.
void add_warning(GccCompactionState& state, std::string_view line, std::size_t index) {
    // The signature is there to dereference because classify comes here only when a colon follows
    // "warning", which is the very text gcc_warning_signature looks for.
    std::vector<std::size_t>& indices = state.warning_lines[*gcc_warning_signature(line)];
    // The size is taken before the push, so places count from 0.
    state.warning_position.insert_or_assign(index, indices.size());
    indices.push_back(index);
}

// "[-W...]" up to its closing bracket, or "[unknown]".
std::string_view warning_flag(std::string_view line) {
    const std::size_t open = line.find("[-W");
    if (open == std::string_view::npos) return "[unknown]";
    // Searched from the flag's own bracket, so an earlier "]" on the line, as in "[3/9]", is not
    // taken for its end.
    const std::size_t close = line.find(']', open);
    if (close == std::string_view::npos) return "[unknown]";
    return line.substr(open, close - open + 1);
}

// Which of "error:", "warning:" and "note:" the line holds, found from its
// colons: a line of build output holds far fewer colons than the 'e', 'w'
// and 'n' at which a search for each word would stop.
struct ColonWords {
    bool error = false;
    bool warning = false;
    bool note = false;
};

// Looks at what stands before every colon, so one line can set several words. No word boundary is
// asked for: "fatal error:" counts as an error, and so does any longer word that ends in "error".
ColonWords colon_words(std::string_view line) {
    ColonWords words;
    for (std::size_t colon = line.find(':'); colon != std::string_view::npos; colon = line.find(':', colon + 1)) {
        const std::string_view before = line.substr(0, colon);
        words.error = words.error || before.ends_with("error");
        words.warning = words.warning || before.ends_with("warning");
        words.note = words.note || before.ends_with("note");
    }
    return words;
}

// A line with both "error:" and "warning:" is left to the warnings. The second test needs no colon
// word and catches make's closing line, such as "make: *** [all] Error 2".
bool reads_as_error(std::string_view line, const ColonWords& words) {
    return (words.error && !words.warning) || find_after_blank(line, "Error ") != std::string_view::npos;
}

bool names_undefined_reference(std::string_view line) { return contains(line, "undefined reference"); }

}  // namespace

// Adds a line to at most one count. compact_gcc_slice runs this over all lines before it writes
// any, because folding and both summaries need the final size of each warning list.
void classify(GccCompactionState& state, std::string_view line, std::size_t index) {
    // Asked first, so a linker line that also holds "error:" is not counted twice when
    // generate_summary adds the two error counts.
    if (names_undefined_reference(line)) {
        ++state.undefined_reference_count;
        return;
    }
    const ColonWords words = colon_words(line);
    if (reads_as_error(line, words)) {
        ++state.error_count;
    } else if (words.warning) {
        add_warning(state, line, index);
    } else if (words.note) {
        ++state.note_count;
    }
}

// What stands before "warning:", such as file and line, is left out, so the same warning at
// different places shares a signature. "a.c:3:5: warning: unused variable 'x' [-Wunused-variable]"
// gives "[-Wunused-variable] unused variable 'x'". The message ends at a second "warning:" or at
// the flag, whichever comes first.
std::optional<std::string> gcc_warning_signature(std::string_view line) {
    const std::size_t warning = line.find(kWarning);
    if (warning == std::string_view::npos) return std::nullopt;
    std::string_view message = line.substr(warning + kWarning.size());
    message = trim_unicode_space(message.substr(0, message.find(kWarning)));
    message = trim_unicode_space(message.substr(0, message.find("[-W")));
    return std::string(warning_flag(line)) + " " + std::string(message);
}

bool should_fold_warning(const GccCompactionState& state, std::size_t index, const std::string& signature) {
    const auto list = state.warning_lines.find(signature);
    if (list == state.warning_lines.end() || list->second.size() <= kFoldShownWarnings) return false;
    // compact_gcc_slice classifies the raw line but asks with the converted one, so the index must
    // be found at its recorded place in this very list before that place means anything.
    const auto position = state.warning_position.find(index);
    // The line may carry another signature than the one asked about.
    if (position == state.warning_position.end() || position->second >= list->second.size() ||
        list->second[position->second] != index) {
        return false;
    }
    // Places count from 0: with three lines shown, places 0 to 2 stay and place 3, the fourth
    // line, is the first to fold.
    return position->second >= kFoldShownWarnings;
}

std::optional<std::string> generate_fold_summary(const GccCompactionState& state, const std::string& signature) {
    const auto list = state.warning_lines.find(signature);
    // The same threshold as in should_fold_warning, so a signature with a folded line has a
    // summary. It also keeps the subtraction below from wrapping: five equal warnings with three
    // shown give "2 suppressed".
    if (list == state.warning_lines.end() || list->second.size() <= kFoldShownWarnings) return std::nullopt;
    const std::size_t count = list->second.size();
    return "[WARNING] Same warning " + signature + " repeated " + std::to_string(count) + " times (first " +
           std::to_string(kFoldShownWarnings) + " shown, " + std::to_string(count - kFoldShownWarnings) +
           " suppressed)";
}

bool has_issues(const GccCompactionState& state) {
    return !state.warning_lines.empty() || state.error_count > 0 || state.undefined_reference_count > 0;
}

std::optional<std::string> generate_summary(const GccCompactionState& state) {
    if (!has_issues(state)) return std::nullopt;
    std::uint64_t warnings = 0;
    // Folded lines are in these lists too, so the total is that of the slice and not of the lines
    // left in the output.
    for (const auto& [signature, indices] : state.warning_lines) warnings += indices.size();
    std::string line = "[SUMMARY] ";
    bool first = true;
    const auto add_part = [&](std::uint64_t count, std::string_view word) {
        if (count == 0) return;
        if (!first) line += ", ";
        line += std::to_string(count) + " " + std::string(word);
        first = false;
    };
    // Undefined references are reported as errors: one error, two undefined references and one
    // note give "[SUMMARY] 3 errors, 1 notes in this block". Zero counts are skipped, and
    // has_issues has made sure that at least one part is written.
    add_part(state.error_count + state.undefined_reference_count, "errors");
    add_part(warnings, "warnings");
    add_part(state.note_count, "notes");
    // The plugin sees one slice of a build log: the count says so.
    return line + " in this block";
}

// Must follow the same rules as classify: compact_gcc_slice uses it to keep a counted error out of
// a code frame that may be dropped.
bool is_counted_as_error(std::string_view line) {
    return names_undefined_reference(line) || reads_as_error(line, colon_words(line));
}

// Narrower than the error count: "make: *** [all] Error 2" is counted as an error but is no
// diagnostic here, so no code frame is expected under it.
bool is_diagnostic_line(std::string_view line) {
    // Asked of every line: the first colon after one of the words answers.
    for (std::size_t colon = line.find(':'); colon != std::string_view::npos; colon = line.find(':', colon + 1)) {
        const std::string_view before = line.substr(0, colon);
        if (before.ends_with("error") || before.ends_with("warning") || before.ends_with("note")) return true;
    }
    return false;
}

bool is_gcc_diagnostic_context_line(std::string_view line) {
    // The search for "|" is a cheap gate that spares most lines the reader; a line without one is
    // never a context line.
    return line.find('|') != std::string_view::npos && reads_as_diagnostic_context(line);
}

}  // namespace zantibrel::gcc_log
