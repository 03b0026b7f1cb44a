// gcc_log's fixed patterns of C and C++ build output.

#include "plugins/gcc_log_plugin/patterns.hpp"

#include <string>
#include <vector>

#include "base/utils/unicode_pattern.hpp"

namespace zantibrel::gcc_log {

// Builds each pattern the first time its function is called and hands out that same object from
// then on. Some patterns may begin after a "]" as well as at the start, so a bracketed prefix can
// stand before the tool's own text. The readers in pattern_readers.cpp give the same matches by
// hand for plain text, so a change to a pattern they cover needs the same change there.
const Regex& make_directory_regex() {
    static const Regex regex(
        unicode_pattern(R"((?:^|\]\s*)make\[(?P<lv>\d+)\]: (?:Entering|Leaving) directory '(?P<dir>.*)')"));
    return regex;
}

const Regex& progress_regex() {
    static const Regex regex(unicode_pattern(R"((?:^|\]\s*)\[\s*\d+%\s*\])"));
    return regex;
}

const Regex& diagnostic_regex() {
    static const Regex regex(unicode_pattern(
        R"((?:^|\]\s*)(?P<file>[^:\n\[\]]+):(?P<line>\d+):(?P<col>\d+):\s*(?P<lvl>error|warning|note|fatal error): (?P<msg>.*)$)"));
    return regex;
}

const Regex& ninja_step_regex() {
    static const Regex regex(unicode_pattern(R"(^\[(?P<step>\d+/\d+)\]\s+(?P<msg>.+)$)"));
    return regex;
}

// "x.o:(.text+0x5): undefined reference to `f'" gives "x.o", ".text+0x5" and "f".
const Regex& linker_undefined_reference_regex() {
    static const Regex regex(R"(^(?P<file>.+):\((?P<offset>[^)]+)\): undefined reference to [`'](?P<sym>[^`']+)[`'])");
    return regex;
}

const Regex& diagnostic_context_regex() {
    static const Regex regex(unicode_pattern(R"(^(?:\s*\d+\s+\|.*|\s+\|.*)$)"));
    return regex;
}

const Regex& path_placeholder_regex() {
    static const Regex regex(unicode_pattern(R"(\$P\d+)"));
    return regex;
}

// "-I/usr/include/" matches without its last slash, and "-Iinclude" does not match, as the path
// must open with "/", "." or a drive.
const Regex& gcc_include_path_regex() {
    static const Regex regex(unicode_pattern(
        R"((?P<pre>-[IL]|[ \t("'\(])(?P<path>(?:[a-zA-Z]:\\|[/.])[\w\.\-\+_~=@#]+(?:[/\\][\w\.\-\+_~=@#]+)*))"));
    return regex;
}

const WordsByAnchor& gcc_diagnostic_keywords() {
    static const WordsByAnchor keywords = [] {
        std::vector<WordsByAnchor::Word> words;
        for (const std::string_view keyword : kGccDiagnosticKeywords) words.push_back({keyword, 0});
        return WordsByAnchor(words);
    }();
    return keywords;
}

}  // namespace zantibrel::gcc_log
