// The fixed patterns of the version-control family, each compiled once per process.
#include "plugins/vcs/shared/patterns/vcs_patterns.hpp"

#include <initializer_list>
#include <string>
#include <string_view>

#include "base/utils/unicode_pattern.hpp"

namespace zantibrel {

namespace {

// The keys a size field goes by.
constexpr std::string_view kSizeKey =
    "(?P<key>(?:file(?:\\s|-)?size|filesize|size|content(?:\\s|-)?length|payload(?:\\s|-)?size|blob(?:\\s|-)?size))";
// A count, with or without thousands commas.
constexpr std::string_view kCount = "(?P<num>\\d{1,3}(?:,\\d{3})+|\\d+)";

// Joins pattern pieces before unicode_pattern sees them, so it works on the whole expression. The
// size patterns are built this way from kSizeKey and kCount, and a change to either piece reaches
// each pattern that uses it. The accessors below keep their Regex in a function-local static: the
// first call compiles it, calls from other threads meanwhile wait for that, and the returned
// reference stays valid between calls.
std::string unicode_pattern_of(std::initializer_list<std::string_view> parts) {
    std::string pattern;
    for (const std::string_view part : parts) pattern.append(part);
    return unicode_pattern(pattern);
}

}  // namespace

const Regex& vcs_status_path_pattern() {
    static const Regex regex(unicode_pattern("^\\s*(?:modified|new file|deleted|renamed|copied):\\s+(?P<path>.+)$"));
    return regex;
}

const Regex& vcs_status_code_pattern() {
    // The code class includes the blank, so both columns of a short status fit: in " M a.c" the
    // code is " M" and the path "a.c". In "M a.c" the code gives its blank back, as the gap needs
    // at least one.
    static const Regex regex(unicode_pattern("^(?:[ MADRCU?!~I]{1,2})\\s+(?P<path>.+)$"));
    return regex;
}

const Regex& vcs_depot_path_pattern() {
    // The path ends at "#" or white space, so "... //depot/a.c#3" yields "//depot/a.c" without the
    // revision.
    static const Regex regex(unicode_pattern("^\\.\\.\\.\\s+(?P<path>//[^#\\s]+)"));
    return regex;
}

const Regex& vcs_path_token_pattern() {
    static const Regex regex(
        unicode_pattern("(?P<path>(?:[a-zA-Z]:\\\\|//|[./]|[\\w.-]+/)[\\w./\\\\-]+(?:\\.[\\w-]+)?)"));
    return regex;
}

const Regex& vcs_depot_style_path_pattern() {
    static const Regex regex(unicode_pattern("//[\\w./\\-]+(?:\\.[\\w-]+)?"));
    return regex;
}

const Regex& vcs_date_time_pattern() {
    // A time ending in ":45.123" sets `fraction`; one ending in ":45" matches through the second
    // choice and leaves the group unset.
    static const Regex regex(
        unicode_pattern("(?P<y>\\d{4})[-/](?P<m>\\d{2})[-/](?P<d>\\d{2})[T\\s]+(?P<h>\\d{2}):(?P<mi>\\d{2})"
                        "(?:(?P<fraction>:\\d{2}[.,]\\d+)|:\\d{2})?"));
    return regex;
}

const Regex& vcs_json_size_field_pattern() {
    // The quotes stand directly around the key, so the whole member name has to be a size key:
    // "maxsize" does not match. The number keeps its commas in `num`, as in "1,234".
    static const Regex regex(unicode_pattern_of({"(?i)\"", kSizeKey, "\"(?P<sep>\\s*:\\s*)", kCount}));
    return regex;
}

const Regex& vcs_text_size_field_pattern() {
    static const Regex regex(unicode_pattern_of({"(?i)", kSizeKey, "(?P<sep>\\s*[:=]\\s*)", kCount}));
    return regex;
}

const Regex& vcs_byte_count_pattern() {
    static const Regex regex(unicode_pattern_of({"(?i)", kCount, "(?:\\s*bytes?|\\s+b)"}));
    return regex;
}

const Regex& vcs_column_gap_pattern() {
    static const Regex regex("[ \\t]{2,}");
    return regex;
}

}  // namespace zantibrel
