// Every match of a pattern replaced, left to right, optionally whole words only.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "base/utils/regex.hpp"

namespace zantibrel {

// What a match is replaced by.
using MatchRewrite = std::function<std::string(const RegexMatch& match)>;

// Every match of the pattern, left to right and without overlap, replaced
// by rewrite(match); the text between matches is kept. A rewrite ending in
// a placeholder that the text after the match would run on is not used:
// that match is kept as written.
std::string replace_matches(std::string_view text, const Regex& regex, const MatchRewrite& rewrite);

// The same for the matches that begin and end on Unicode word boundaries
// (the pattern written without its \b), as Regex::find_whole_word finds them.
std::string replace_whole_word_matches(std::string_view text, const Regex& regex, const MatchRewrite& rewrite);

}  // namespace zantibrel
