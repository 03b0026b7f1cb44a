// WordsByAnchor: which groups of fixed words a text holds a word of, found by anchor bytes.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace zantibrel::gcc_log {

// Finds which groups of fixed words a text holds a word of. Every word of
// build output that detection looks for holds one of a few bytes that are
// rare in other text ('#', ':', 'C', 'G', ']'): each word is compared only
// where its first such byte stands, so the scan passes over other bytes a
// block at a time instead of following every common letter. Built once and
// read-only afterwards, so one object serves every thread. The file's name
// sorts after those of its users, so the linker lays this code beside theirs.
class WordsByAnchor {
public:
    struct Word {
        std::string_view text;
        std::uint8_t group;  // below 32
    };

    // A word holding none of those bytes, or a group past 31, is a
    // programming error (FatalError).
    explicit WordsByAnchor(std::span<const Word> words);

    // Bit g set where the text holds some word of group g; the scan stops
    // once every group is seen.
    std::uint32_t groups_in(std::string_view text) const;
    // Whether the text holds any of the words (with one group, the scan
    // stops at the first).
    bool contains_any(std::string_view text) const { return groups_in(text) != 0; }

private:
    struct Anchored {
        std::string_view word;
        std::size_t offset;  // of its anchor byte in the word
        std::uint32_t group_bit;
    };

    // The words one anchor byte stands for, and the bytes that may stand
    // right before and right after it in one of them (every byte where a
    // word begins or ends with it): most places are ruled out by those.
    struct AnchorWords {
        std::vector<Anchored> words;
        std::array<bool, 256> byte_before{};
        std::array<bool, 256> byte_after{};
    };

    // Whether the bytes beside the anchor byte at `at` let a word stand there.
    bool neighbours_allow(std::string_view text, std::size_t at) const;
    // Whether a word anchored by the byte at `at` stands there; adds its group.
    void note_words_at(std::string_view text, std::size_t at, std::uint32_t& found) const;
    // Notes the words at the anchor bytes of a block at `pos`, one bit of
    // `anchors` for each; whether every group is then seen.
    bool note_block(std::string_view text, std::size_t pos, std::uint32_t anchors, std::uint32_t& found) const;
    // The scan thirty-two bytes a step, from `pos` on while a step fits;
    // `pos` is left at the first byte no step read. Whether every group is
    // then seen.
    bool note_wide_steps(std::string_view text, std::size_t& pos, std::uint32_t& found) const;

    // One for each anchor byte, in the order '#', ':', 'C', 'G', ']'.
    std::array<AnchorWords, 5> anchors_;
    std::uint32_t all_groups_ = 0;
};

}  // namespace zantibrel::gcc_log
