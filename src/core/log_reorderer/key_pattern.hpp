// KeyPattern: a pattern that recognises the job a log line belongs to.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/utils/regex.hpp"

namespace zantibrel {

// A pattern that recognises the job a log line belongs to; the text of
// capture group `group` names the job.
struct KeyPattern {
    std::string name;
    Regex pattern;
    int group = 0;
};

// Job tags of common build and log tools (Xcode targets, make job ids, shell
// traces, Android pids, bracketed tags), compiled once per process.
std::span<const KeyPattern> default_key_patterns();

// "{name}:{group text}" of the first pattern whose key group takes part in a
// match on the line, or none.
std::optional<std::string> pattern_key(std::string_view line, std::span<const KeyPattern> patterns);

}  // namespace zantibrel
