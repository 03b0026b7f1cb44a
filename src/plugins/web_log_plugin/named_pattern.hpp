// `NamedPattern`: a compiled pattern whose groups are looked up by name.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/utils/regex.hpp"

namespace zantibrel::web_log {

class NamedPattern;

// One match of a NamedPattern, its groups looked up by name.
class NamedMatch {
public:
    NamedMatch(const NamedPattern& pattern, RegexMatch match) : pattern_(&pattern), match_(std::move(match)) {}

    // The group's text; absent when the group did not take part in the
    // match, which differs from a group that matched the empty text.
    Capture group(std::string_view name) const;
    // The text of a group the pattern always fills.
    std::string_view text(std::string_view name) const { return group(name).value_or(std::string_view()); }

private:
    const NamedPattern* pattern_;
    RegexMatch match_;
};

// A fixed pattern, written with the usual shorthand classes in their Unicode
// meaning, whose named groups are resolved once at construction, so that a
// lookup by name per match allocates nothing.
class NamedPattern {
public:
    explicit NamedPattern(std::string_view pattern);

    std::optional<NamedMatch> match(std::string_view text) const;
    const Regex& regex() const { return regex_; }
    // Index of a named group; a name the pattern lacks is a programming error.
    int index(std::string_view name) const;

private:
    Regex regex_;
    std::vector<std::pair<std::string, int>> groups_;
};

}  // namespace zantibrel::web_log
