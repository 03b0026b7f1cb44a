// Computing a slice text's features for the plugins' detectors.

#include "core/text_slicer/line_features.hpp"

#include <string>
#include <vector>

#include "core/dictionary_manager/dictionary_manager.hpp"
#include "core/text_slicer/compiler_flags.hpp"
#include "core/text_slicer/fixed_patterns.hpp"
#include "core/text_slicer/stack_frame_words.hpp"
#include "base/utils/ascii_classes.hpp"
#include "base/utils/byte_search.hpp"
#include "base/utils/regex.hpp"
#include "base/utils/text_search.hpp"

namespace zantibrel {

namespace {

const AhoCorasick& trigger_automaton() {
    static const AhoCorasick automaton =
        build_fixed_automaton({"/", "-", "[", ":", "at ", "in ", "T", "Z"}, "E_TEXT_SLICER_AC_TRIGGER_BUILD");
    return automaton;
}

bool is_stamp_byte(char c) {
    return is_past_ascii(c) || is_ascii_digit(c) || c == '-' || c == ':' || c == 'T' || c == 'Z';
}

bool is_command_path_byte(char c) {
    return is_past_ascii(c) || is_ascii_word_char(c) || c == '-' || c == '.' || c == '/';
}

constexpr std::size_t kNone = std::string_view::npos;

// Where the program's path begins as the command pattern, anchored at the
// text's start, reads it: at the start, or past a "[...]" stamp of digits,
// '-', ':', 'T' and 'Z' and the blanks after it; npos where the text cannot
// open a command. A byte past ASCII may be part of a Unicode digit, so it
// passes in a stamp; a build step's "[3/200]" does not.
std::size_t command_path_start(std::string_view text) {
    if (text.empty()) return kNone;
    if (text.front() != '[') return 0;
    std::size_t end = 1;
    while (end < text.size() && is_stamp_byte(text[end])) ++end;
    if (end == 1 || end >= text.size() || text[end] != ']') return kNone;
    return ascii_spaces_end(text, end + 1);
}

// Whether the path at `path` may name a compiler as the pattern asks: a run
// of path bytes that holds "gcc", "clang" or "ld" past its first byte, or
// ends in a 'g' before "++" (most texts that open with a path byte, such as
// a rule of dashes, name none). A byte past ASCII may be a Unicode letter,
// so it stays in the run; a run that opens with one may follow a Unicode
// blank, so it passes.
bool may_name_compiler(std::string_view text, std::size_t path) {
    if (path >= text.size()) return false;
    if (is_past_ascii(text[path])) return true;
    std::size_t end = path;
    while (end < text.size() && is_command_path_byte(text[end])) ++end;
    if (end == path) return false;
    const std::string_view past_first = text.substr(path + 1, end - path - 1);
    return contains_any(past_first, {"gcc", "clang", "ld"}) ||
           (!past_first.empty() && past_first.back() == 'g' && text.substr(end).starts_with("++"));
}

// Whether the text opens as the command pattern asks: its stamp, if any,
// and a program's path that may name a compiler.
bool may_open_compile_command(std::string_view text) {
    const std::size_t path = command_path_start(text);
    return path != kNone && may_name_compiler(text, path);
}

const Regex& log_header_regex() {
    static const Regex regex = [] {
        const std::string digit(re::kDigit);
        return compile_fixed_regex("^\\[(?P<ts>" + digit + "{4}-" + digit + "{2}-" + digit + "{2}T[" +
                                       std::string(re::kWordChars) + ":\\.]+Z)\\]" + std::string(re::kSpace) + "*",
                                   "E_TEXT_SLICER_REGEX_LOG_HEADER_COMPILE");
    }();
    return regex;
}

}  // namespace

const Regex& compile_command_regex() {
    static const Regex regex = [] {
        const std::string word(re::kWordChars);
        const std::string space(re::kSpace);
        return compile_fixed_regex("^(?:\\[[" + std::string(re::kDigit) + "\\-:TZ]+\\]" + space + "*)?([" + word +
                                       "\\-\\./]+(?:gcc|g\\+\\+|clang|ld)(?:" + space + "*[" + word + "\\-\\./]+)*)" +
                                       space + "+.*?" + space + "+-c" + space + "+.*?" + space + "+-o" + space +
                                       "+([^" + std::string(re::kSpaceChars) + "]+)",
                                   "E_TEXT_SLICER_REGEX_COMPILE_CMD_COMPILE");
    }();
    return regex;
}

LineFeatures analyze_features_and_intern_commands(std::string_view text, DictionaryManager* dict_manager) {
    LineFeatures features;
    if (!trigger_automaton().contains_any(text)) return features;
    features.has_path = contains(text, "/") || (text.size() >= 4 && text[1] == ':');
    if (dict_manager == nullptr) return features;
    if (contains(text, "-")) {
        const std::vector<std::string_view> flags = find_compiler_flags(text);
        features.has_compiler_flags = !flags.empty();
        if (features.has_compiler_flags) dict_manager->intern_macros(flags);
        // Every compile command holds both options; its opening, read first,
        // turns away most texts before either option is looked for.
        features.has_compile_command = may_open_compile_command(text) && contains_by_opening_pair(text, "-c") &&
                                       contains_by_opening_pair(text, "-o") && compile_command_regex().is_match(text);
        if (features.has_compile_command) dict_manager->intern_commands(compile_command_regex().find_all_whole(text));
    }
    features.has_stack_frame = holds_at_or_in_word(text) && holds_stack_frame_words(text);
    // The header pattern is anchored at the text's start.
    features.has_log_header =
        text.starts_with('[') && contains(text, "T") && contains(text, "Z") && log_header_regex().is_match(text);
    return features;
}

}  // namespace zantibrel
