// The content analyzer's settings: scoring rules, token table and their patterns.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/content_analyzer/word_lists.hpp"
#include "base/utils/regex.hpp"
#include "base/utils/ordered_map.hpp"
#include "base/slice/slice_input.hpp"

namespace zantibrel {

// One scoring rule: when the pattern matches anywhere in a slice, its
// confidence is added to the score of its kind. Copies share the compiled
// pattern.
struct AnalyzerRule {
    std::string name;
    Regex pattern;
    float confidence = 0.0f;
    SliceType kind = SliceType::Unknown;
    // The match must begin and end on Unicode word boundaries (RE2's \b only
    // knows ASCII, so the pattern is written without it).
    bool whole_words = false;
    // Bytes every match holds: a text without them is refused by a plain
    // search before the pattern runs. Empty: nothing is searched first.
    std::string needed_literal;
    // A test that every text the pattern matches passes, run before the
    // pattern: far cheaper, and false for most texts. None: the pattern
    // decides alone.
    bool (*may_match)(std::string_view text) = nullptr;
    // Set where the pattern is an alternation of plain ASCII words, none
    // the start of another: the same words, list `word_list` of these
    // lists, decide the match without the pattern. A case-insensitive
    // pattern still reads text beyond ASCII itself, where Unicode case
    // folding reaches letters an ASCII search would miss.
    std::shared_ptr<const WordLists> words = nullptr;
    std::size_t word_list = 0;
    bool words_ignore_case = false;

    bool matches(std::string_view text) const;
    // The same, taking the word lists' answers from `scan`, which scans the
    // text once for all rules that share its lists.
    bool matches(std::string_view text, WordListScan& scan) const;
};

// An entry of the known-token table; carried, never interpreted.
struct TokenEntry {
    std::string first_text;
    std::string second_text;
    std::uint32_t number = 0;
};

struct TokenPatternSet {
    // Exact token texts; every configuration the module builds leaves it empty.
    std::map<std::string, TokenEntry, std::less<>> known_tokens;
    OrderedMap<Regex> patterns;
};

// The six shape patterns of tokens (paths, packages, coordinates, macros),
// compiled once per process, when first used; the copy shares them.
TokenPatternSet build_token_patterns();

// Settings of the content analyzer.
struct ContentAnalyzerConfig {
    std::vector<AnalyzerRule> rules;
    std::optional<TokenPatternSet> token_patterns;
    float threshold = 0.5f;
    bool enable_rules = true;
    bool enable_token_patterns = true;
    bool enable_script_detection = true;
    SliceType default_kind = SliceType::Unknown;

    // The eight default rules and the token patterns, sharing patterns
    // compiled once per process, when first used: the pipeline only checks
    // the rules' settings and never matches them.
    static ContentAnalyzerConfig defaults();
};

}  // namespace zantibrel
