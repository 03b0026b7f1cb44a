// git commit ids collected from output and shortened to their shortest unique prefixes.
#pragma once

#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zantibrel::vcs_git {

// Each distinct full commit id mapped to its short form, a prefix of it. Keys
// and values are views into the text the ids were collected from.
using CommitIdAbbreviations = std::unordered_map<std::string_view, std::string_view>;

// The commit ids of a whole output, in the order of their lines, repeats
// included: ids of "commit " headers, first words of reflog lines, and first
// words of hexadecimal digits, or any first word where the output was asked
// for "--oneline"; ids of six bytes or more only.
std::vector<std::string_view> collect_commit_ids(std::string_view text);

// The same for a caller that has already asked whether the text holds
// "--oneline" (any ASCII case).
std::vector<std::string_view> collect_commit_ids(std::string_view text, bool one_line_mode);

// Every distinct id's shortest prefix of at least ten bytes that no other
// distinct id begins with; the whole id when it is shorter than ten or the
// beginning of another one.
CommitIdAbbreviations abbreviate_commit_ids(std::span<const std::string_view> ids);

// The id's short form from the map, else `otherwise`.
std::string_view abbreviation_or(const CommitIdAbbreviations& abbreviations, std::string_view id,
                                 std::string_view otherwise);

// The id's short form from the map, else its first ten bytes (fewer when the
// tenth ends inside a character).
std::string_view short_commit_id(const CommitIdAbbreviations& abbreviations, std::string_view id);

}  // namespace zantibrel::vcs_git
