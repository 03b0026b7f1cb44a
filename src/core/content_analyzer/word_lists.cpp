// Searching lists of ASCII words as whole words in one automaton pass.

#include "core/content_analyzer/word_lists.hpp"

#include <algorithm>

#include "base/utils/ascii.hpp"
#include "base/utils/ascii_classes.hpp"
#include "base/utils/fatal_error.hpp"
#include "base/utils/regex.hpp"

namespace zantibrel {

namespace {

// Finds which of several word lists have a whole word in a text, using one case-insensitive
// automaton over all their distinct words. The constructor folds and merges the words and notes in
// uses_ which lists want each one; lists_found confirms boundaries and case for each match and
// gathers one bit per list. WordListScan keeps that bit set, so that further questions about the
// same lists need no new scan.
AhoCorasick folded_automaton(const std::vector<std::string>& folded) {
    const std::vector<std::string_view> keywords(folded.begin(), folded.end());
    return AhoCorasick(keywords, AhoCorasick::CaseMode::AsciiInsensitive);
}

}  // namespace

WordLists::WordLists(const std::vector<List>& lists) : automaton_(std::span<const std::string_view>{}) {
    // Checked before any shift below, since shifting a 64-bit value by 64 or more is undefined.
    if (lists.size() > kMaxLists) throw FatalError("word_lists: too many lists");
    std::vector<std::string> folded_words;
    for (std::size_t list = 0; list < lists.size(); ++list) {
        all_lists_ |= std::uint64_t{1} << list;
        for (std::string_view word : lists[list].words) {
            std::string folded = ascii_lower(word);
            const auto index = static_cast<std::size_t>(std::find(folded_words.begin(), folded_words.end(), folded) -
                                                        folded_words.begin());
            // folded_words and uses_ grow together, so a keyword's index in the automaton is also
            // its index in uses_. A word found in two lists becomes one keyword with two uses.
            if (index == folded_words.size()) {
                folded_words.push_back(std::move(folded));
                uses_.emplace_back();
            }
            uses_[index].push_back({list, std::string(word), lists[list].case_insensitive});
        }
    }
    automaton_ = folded_automaton(folded_words);
}

std::uint64_t WordLists::lists_found(std::string_view text) const {
    // Every word begins with an ASCII letter, a word character: just after
    // an ASCII word byte no whole word begins, so no match is begun there.
    const auto next_word_start = [&](std::string_view t, std::size_t from) {
        for (; from < t.size(); ++from) {
            if (automaton_.starts_keyword(t[from]) && (from == 0 || !is_ascii_word_char(t[from - 1]))) break;
        }
        return from;
    };
    std::uint64_t found = 0;
    automaton_.for_each_match(text, next_word_start, [&](const AhoCorasick::Match& match) {
        // The start test looks only at ASCII word bytes, so a match after a byte beyond ASCII
        // still needs its beginning checked. Returning true goes on with the search.
        if (!is_word_boundary(text, match.begin) || !is_word_boundary(text, match.end)) return true;
        const std::string_view matched = text.substr(match.begin, match.end - match.begin);
        for (const Use& use : uses_[match.pattern]) {
            // With "if" in a list that keeps case and in one that does not, the text "IF" sets
            // only the second list's bit.
            if (use.case_insensitive || matched == use.exact) found |= std::uint64_t{1} << use.list;
        }
        // False ends the scan once every list has its bit, as the rest of the text can add
        // nothing.
        return found != all_lists_;
    });
    return found;
}

bool WordListScan::found(const WordLists& lists, std::size_t list) {
    // Lists are told apart by address and only the last answer is kept, so rules alternating
    // between two WordLists would scan the text each time.
    if (scanned_ != &lists) {
        scanned_ = &lists;
        found_ = lists.lists_found(text_);
    }
    return (found_ >> list & 1U) != 0;
}

}  // namespace zantibrel
