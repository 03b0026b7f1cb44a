// Regex, the wrapper every pattern of this system goes through, and its match records.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/utils/capture_list.hpp"
#include "base/utils/twinned_pattern.hpp"
#include "base/utils/utf8.hpp"

namespace zantibrel {

// Unicode meanings of the usual shorthand classes, for building patterns.
// RE2 reads \d, \w and \s as ASCII only, so our patterns spell them out.
namespace re {
inline constexpr std::string_view kDigit = "\\p{Nd}";
inline constexpr std::string_view kWordChars = "\\p{L}\\p{M}\\p{Nd}\\p{Pc}";
inline constexpr std::string_view kWord = "[\\p{L}\\p{M}\\p{Nd}\\p{Pc}]";
inline constexpr std::string_view kSpaceChars =
    "\\t\\n\\v\\f\\r \\x{85}\\x{A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}\\x{202F}\\x{205F}\\x{3000}";
inline constexpr std::string_view kSpace =
    "[\\t\\n\\v\\f\\r \\x{85}\\x{A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}\\x{202F}\\x{205F}\\x{3000}]";
}  // namespace re

struct RegexMatch {
    CaptureList groups;  // group 0 is the whole match

    std::string_view whole() const { return *groups[0]; }
    // Byte offset of the whole match in the searched text.
    std::size_t begin_in(std::string_view text) const {
        return static_cast<std::size_t>(groups[0]->data() - text.data());
    }
    std::size_t end_in(std::string_view text) const { return begin_in(text) + groups[0]->size(); }
};

// A compiled RE2 pattern: linear time on any input. Each thread matches with
// an instance of its own, so workers never wait on each other's matches;
// copies of a Regex share the pattern. A pattern that fails to
// compile throws FatalError when it is one of ours (the default), or leaves
// the Regex invalid when it came from a configuration (`Regex::try_compile`).
class Regex {
public:
    explicit Regex(std::string_view pattern, bool case_insensitive = false);

    // A fixed pattern compiled on its first use rather than here: for sets of
    // patterns of which a call may read none.
    static Regex deferred(std::string_view pattern, bool case_insensitive = false);

    // For patterns read from configuration: empty when they do not compile.
    static std::optional<Regex> try_compile(std::string_view pattern, bool case_insensitive = false);

    bool is_match(std::string_view text) const;
    bool full_match(std::string_view text) const;
    std::optional<RegexMatch> find(std::string_view text, std::size_t start = 0) const;
    // The first match at or after `start` without its groups (only
    // whole() is set): RE2 then finds it with its DFA passes alone, where
    // capturing groups would walk the whole match again with its slow
    // engine, which a stop cannot cut short (seconds for a match that is a
    // long line).
    std::optional<RegexMatch> find_whole(std::string_view text, std::size_t start = 0) const;
    std::vector<RegexMatch> find_all(std::string_view text) const;
    // The texts of the matches find_all finds, without their groups: cheaper
    // where only the whole match is wanted.
    std::vector<std::string_view> find_all_whole(std::string_view text) const;
    // The first match that begins and ends on Unicode word boundaries: the
    // pattern written without its \b on either side. A rejected match is
    // retried one character later, so an alternative that is a prefix of a
    // later one (for|format) is not retried at the same position. Matches
    // that cannot begin on a boundary are skipped, not retried one by one,
    // so a long rejected match is not scanned again at each of its characters.
    std::optional<RegexMatch> find_whole_word(std::string_view text, std::size_t start = 0) const;
    // Whether find_whole_word finds a match, without capturing its groups.
    bool contains_whole_word(std::string_view text) const;
    // Index of a named group, or -1.
    int group_index(std::string_view name) const;
    int group_count() const { return re_->compiled().NumberOfCapturingGroups(); }
    // Replaces every match with `templ`, where $1, $name, ${name} and $$ are
    // expanded from the match (see expand_template).
    std::string replace_all(std::string_view text, std::string_view templ) const;
    // Expands $1, $name, ${name} and $$ in `templ` from one match.
    std::string expand_template(const RegexMatch& match, std::string_view templ) const;
    const std::string& pattern() const { return re_->pattern(); }

private:
    explicit Regex(std::shared_ptr<const TwinnedPattern> re);
    std::optional<RegexMatch> find_groups(std::string_view text, std::size_t start, int groups_wanted) const;
    std::optional<RegexMatch> find_groups_with(const re2::RE2& instance, std::string_view text, std::size_t start,
                                               int groups_wanted) const;
    std::vector<RegexMatch> find_all_groups(std::string_view text, int groups_wanted) const;
    // Calls `on_match` with each match find_all finds, in order, holding
    // only one match at a time.
    template <class OnMatch>
    void for_each_match(std::string_view text, int groups_wanted, OnMatch&& on_match) const;
    std::optional<RegexMatch> find_whole_word_groups(std::string_view text, std::size_t start, int groups_wanted) const;
    // The calling thread's instance fit to search `text` from `start`.
    const re2::RE2& instance_for(std::string_view text, std::size_t start = 0) const {
        return re_->for_text(text.substr(std::min(start, text.size())));
    }
    std::shared_ptr<const TwinnedPattern> re_;
};

template <class OnMatch>
void Regex::for_each_match(std::string_view text, int groups_wanted, OnMatch&& on_match) const {
    // One instance for the whole walk: the text is read for its characters
    // once, not at every match.
    const re2::RE2& instance = instance_for(text);
    std::size_t pos = 0;
    std::optional<std::size_t> previous_end;
    while (pos <= text.size()) {
        auto m = find_groups_with(instance, text, pos, groups_wanted);
        if (!m) break;
        const std::size_t b = m->begin_in(text);
        const std::size_t e = m->end_in(text);
        // An empty match right where the previous match ended is not a match
        // of its own ("x*" over "xxa" matches "xx", then "" only after "a").
        if (b != e || previous_end != b) on_match(*m);
        previous_end = e;
        if (e == text.size() && e == b) break;
        // An empty match must still move on, by one whole character.
        pos = e > b ? e : next_char_boundary(text, e);
    }
}

// Is the character just before `pos`, or at `pos`, a Unicode word character?
// Stands in for \b, which RE2 only knows in its ASCII sense.
bool is_word_char_before(std::string_view text, std::size_t pos);
bool is_word_char_at(std::string_view text, std::size_t pos);
bool is_word_boundary(std::string_view text, std::size_t pos);

}  // namespace zantibrel
