// The default patterns that name the job a log line belongs to, and matching them.

#include "core/log_reorderer/key_pattern.hpp"

#include <vector>

namespace zantibrel {

namespace {

// Builds the table of patterns once and tries it in order on a line, giving a key made of the
// pattern's name and the captured text. The first pattern that yields its group wins, so the order
// of the table decides lines that several would match.
std::string concat(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (const std::string_view part : parts) out += part;
    return out;
}

std::vector<KeyPattern> build_default_key_patterns() {
    const std::string digits = concat({re::kDigit, "+"});
    const std::string spaces = concat({re::kSpace, "+"});
    std::vector<KeyPattern> patterns;
    // Group 2 is the target, so different tasks of one target share a key.
    patterns.push_back({"xcode_task",
                        Regex(concat({"^(?P<task>[A-Z][a-zA-Z0-9_]+)", spaces, ".*\\(in target '(?P<target>[^']+)'"})),
                        2});
    // Not anchored, so it matches anywhere in a line: "make[3]: Entering directory" gives
    // "make_id:3".
    patterns.push_back({"make_id", Regex(concat({"make\\[(?P<id>", digits, ")\\]"})), 1});
    patterns.push_back({"shell_trace", Regex(concat({"^\\+ (?P<cmd>[", re::kWordChars, "\\-_]+)"})), 1});
    patterns.push_back({"android_log",
                        Regex(concat({"^", digits, "-", digits, spaces, digits, ":", digits, ":", digits, "\\.", digits,
                                      spaces, "(?P<pid>", digits, ")"})),
                        1});
    patterns.push_back({"bracket_tag", Regex("^\\[(?P<tag>[a-zA-Z0-9_\\-]+)\\]"), 1});
    return patterns;
}

}  // namespace

std::span<const KeyPattern> default_key_patterns() {
    // Built on the first call; the static vector keeps the returned span valid afterwards.
    static const std::vector<KeyPattern> patterns = build_default_key_patterns();
    return patterns;
}

std::optional<std::string> pattern_key(std::string_view line, std::span<const KeyPattern> patterns) {
    for (const KeyPattern& key_pattern : patterns) {
        const std::optional<RegexMatch> match = key_pattern.pattern.find(line);
        if (!match) continue;
        const auto group = static_cast<std::size_t>(key_pattern.group);
        // A group out of range or left unmatched passes the line on to the next pattern instead of
        // ending the search.
        if (group >= match->groups.size() || !match->groups[group]) continue;
        return key_pattern.name + ":" + std::string(*match->groups[group]);
    }
    return std::nullopt;
}

}  // namespace zantibrel
