#include "core/text_slicer/line_features.hpp"

#include <string>
#include <vector>

#include "core/dictionary_manager/dictionary_manager.hpp"
#include "core/text_slicer/compiler_flags.hpp"
#include "core/text_slicer/fixed_patterns.hpp"
#include "core/text_slicer/stack_frame_words.hpp"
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

LineFeatures analyze_features_and_intern_commands(std::string_view text, DictionaryManager* dict_manager) {
    LineFeatures features;
    if (!trigger_automaton().contains_any(text)) return features;
    features.has_path = contains(text, "/") || (text.size() >= 4 && text[1] == ':');
    if (dict_manager == nullptr) return features;
    if (contains(text, "-")) {
        const std::vector<std::string_view> flags = find_compiler_flags(text);
        features.has_compiler_flags = !flags.empty();
        if (features.has_compiler_flags) dict_manager->intern_macros(flags);
        // Every compile command holds both options.
        features.has_compile_command = contains_by_opening_pair(text, "-c") && contains_by_opening_pair(text, "-o") &&
                                       compile_command_regex().is_match(text);
        if (features.has_compile_command) dict_manager->intern_commands(compile_command_regex().find_all_whole(text));
    }
    features.has_stack_frame =
        (contains_by_opening_pair(text, "at ") || contains_by_opening_pair(text, "in ")) && holds_stack_frame_words(text);
    features.has_log_header =
        contains(text, "[") && contains(text, "T") && contains(text, "Z") && log_header_regex().is_match(text);
    return features;
}

}  // namespace zantibrel
