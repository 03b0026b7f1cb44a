// PlaceholderIndex: the values of a dictionary's placeholders by their numbers.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "result/dictionary.hpp"

namespace zantibrel {

// The values of a dictionary's placeholders by their numbers, each looked up
// once per decompress call: a stream of many thousand references to a few
// thousand entries would otherwise pay a hash, a key comparison and a
// placeholder scan for each. Only names as the dictionary writes them are
// kept by number ("$M" and the like, then a number without a leading zero,
// which the number gives back exactly); every other text, and a number too
// far past the entry count to keep, is looked up as before, so each answer is
// the dictionary's own. Threads may look up at once: a slot is only ever
// filled with the one answer the dictionary gives for its number.
class PlaceholderIndex {
public:
    explicit PlaceholderIndex(const Dictionary& dict);
    PlaceholderIndex(const PlaceholderIndex&) = delete;
    PlaceholderIndex& operator=(const PlaceholderIndex&) = delete;

    // Exactly whole_placeholder_value(dict, text).
    const std::string* whole_placeholder_value(std::string_view text) const;

private:
    // The values of one map's placeholders by number, as far as they have
    // been looked up (null where not yet).
    struct Family {
        const StringMap* map = nullptr;
        std::vector<std::atomic<const std::string*>> by_number;
    };

    // The family whose map find_placeholder_value would search for a token
    // of at least three bytes, and where its number would begin.
    Family* family_of(std::string_view token, std::size_t& digits) const;
    // Where the value of `token` is kept when it is a family's letters and
    // a number the index keeps; null for any other text.
    std::atomic<const std::string*>* slot_of(std::string_view token) const;

    const Dictionary& dict_;
    // "$P", "$PK", "$D", "$M", "$C".
    mutable std::array<Family, 5> families_;
};

}  // namespace zantibrel
