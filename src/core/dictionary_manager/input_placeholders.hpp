// InputPlaceholders: the placeholder-like words of an input, kept as the ids they would take.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace zantibrel {

// The placeholder-like words that already occur in a compress call's input,
// kept as the ids they would have under each prefix the dictionary manager
// hands out ("$P", "$PK", "$M", "$C", "$D"). A placeholder that equals one
// of them would make the restore replace the input's own word, so the
// manager never hands such an id out.
class InputPlaceholders {
public:
    // Collects the words "$" + capital letters + decimal digits of `text`,
    // under the id their digits' value gives, whatever follows them and
    // however many zeros lead them: restores that look for "$P" and digits
    // read "$P1" inside "$P1abc", and a placeholder renamed by its number
    // would take "$P01" for "$P1". Where a line holds escape sequences, the
    // words that appear once they are cleaned out count too, as tidying and
    // the colour-stripping plugins clean them before the dictionary sees
    // the text. May be called several times; every call adds.
    void collect(std::string_view text);

    // Whether prefix + decimal `id` occurs in the collected text; a prefix
    // the manager never hands out never occurs.
    bool occurs(std::string_view prefix, std::uint64_t id) const;

private:
    // Adds the words of `text`, and those its escape sequences hide, unsorted.
    void collect_unsorted(std::string_view text);
    // Adds the words of `text` as they stand, unsorted.
    void collect_words(std::string_view text);

    static constexpr std::array<std::string_view, 5> kPrefixes{"$P", "$PK", "$M", "$C", "$D"};

    // Sorted and free of doubles, one list per prefix of kPrefixes.
    std::array<std::vector<std::uint64_t>, kPrefixes.size()> ids_;
};

}  // namespace zantibrel
