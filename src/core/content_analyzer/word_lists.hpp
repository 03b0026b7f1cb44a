// WordLists: lists of plain ASCII words, all matched as whole words in one pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/utils/aho_corasick.hpp"

namespace zantibrel {

// Lists of plain ASCII words, each matched as whole words (in its own
// case or ignoring ASCII case), all searched in one pass: the rules of a
// slice that each have a list learn their answers from a single scan.
class WordLists {
public:
    struct List {
        std::vector<std::string_view> words;
        bool case_insensitive = false;
    };
    static constexpr std::size_t kMaxLists = 64;

    // At most kMaxLists lists; every word begins with an ASCII letter.
    explicit WordLists(const std::vector<List>& lists);

    // One bit per list, in list order: whether a word of that list occurs
    // in the text as a whole word.
    std::uint64_t lists_found(std::string_view text) const;

private:
    // A list holding a word (folded to lower case): with the exact bytes to
    // confirm when the list keeps case.
    struct Use {
        std::size_t list = 0;
        std::string exact;
        bool case_insensitive = false;
    };

    std::vector<std::vector<Use>> uses_;  // by keyword of the automaton
    std::uint64_t all_lists_ = 0;
    AhoCorasick automaton_;  // every word folded, ASCII case ignored
};

// The lists found in one text, scanned on first demand: the rules tried on
// one slice share it, so the slice is scanned once.
class WordListScan {
public:
    explicit WordListScan(std::string_view text) : text_(text) {}
    // Whether list `list` of `lists` has a whole word in the text.
    bool found(const WordLists& lists, std::size_t list);

private:
    std::string_view text_;
    const WordLists* scanned_ = nullptr;
    std::uint64_t found_ = 0;
};

}  // namespace zantibrel
