// maven's line patterns: javadoc progress, warnings, errors and test counts.

#include "plugins/maven_plugin/parser.hpp"

#include "base/utils/unicode_pattern.hpp"

namespace zantibrel {

const Regex& maven_javadoc_regex() {
    static const Regex regex(unicode_pattern("\\[\\d+-\\d+-\\d+T[\\d:\\.]+Z\\]\\s+Generating\\s+.*\\.html\\.\\.\\."));
    return regex;
}

// A Windows file name starts with its drive and a colon; the rest of the file
// group stops at the colon before the position.
const Regex& maven_warning_regex() {
    static const Regex regex(unicode_pattern(
        "^\\[WARNING\\]\\s+(?P<file>(?:[A-Za-z]:)?[^:]+):\\[(?P<line>\\d+),(?P<col>\\d+)\\]\\s+(?P<message>.+)$"));
    return regex;
}

const Regex& maven_error_regex() {
    static const Regex regex(unicode_pattern(
        "^\\[ERROR\\]\\s+(?P<file>(?:[A-Za-z]:)?[^:]+):\\[(?P<line>\\d+),(?P<col>\\d+)\\]\\s+(?P<message>.+)$"));
    return regex;
}

const Regex& maven_tests_run_regex() {
    static const Regex regex(unicode_pattern(
        "^(?:\\[(?:INFO|WARNING|ERROR)\\]\\s+)?Tests run:\\s+(?P<run>\\d+),\\s+Failures:\\s+(?P<failures>\\d+),\\s+"
        "Errors:\\s+(?P<errors>\\d+),\\s+Skipped:\\s+(?P<skipped>\\d+)"));
    return regex;
}

const Regex& maven_compiling_regex() {
    static const Regex regex(unicode_pattern("^Compiling\\s+(?P<files>\\d+)\\s+source\\s+files?(?:\\s|$)"));
    return regex;
}

}  // namespace zantibrel
