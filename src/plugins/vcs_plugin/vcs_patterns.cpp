/*
 * Compiles four line patterns lazily, each in a function-local static, so concurrent first calls
 * still build a single regex and the returned reference stays good until the program exits.
 */
#include "plugins/vcs_plugin/vcs_patterns.hpp"

#include "core/utils/unicode_pattern.hpp"

namespace zantibrel {

const Regex& vcs_status_path_pattern() {
    static const Regex regex(unicode_pattern("^\\s*(?:modified|new file|deleted|renamed|copied):\\s+(?P<path>.+)$"));
    return regex;
}

const Regex& vcs_status_code_pattern() {
    static const Regex regex(unicode_pattern("^(?:[ MADRCU?!~I]{1,2})\\s+(?P<path>.+)$"));
    return regex;
}

// The path ends before the first '#' or white space: "... //depot/a.c#3" gives "//depot/a.c".
const Regex& vcs_depot_path_pattern() {
    static const Regex regex(unicode_pattern("^\\.\\.\\.\\s+(?P<path>//[^#\\s]+)"));
    return regex;
}

const Regex& vcs_path_token_pattern() {
    static const Regex regex(
        unicode_pattern("(?P<path>(?:[a-zA-Z]:\\\\|//|[./]|[\\w.-]+/)[\\w./\\\\-]+(?:\\.[\\w-]+)?)"));
    return regex;
}

}  // namespace zantibrel
