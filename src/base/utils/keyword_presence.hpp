// KeywordPresence: which keywords of a list occur in a text, found in one pass.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace zantibrel {

// Which keywords of a list occur in a text, byte for byte, in one pass over
// it. Where AhoCorasick completes a row of every byte class for every state,
// this keeps only the edges its keywords make, each state's sorted by byte,
// and follows failure links while matching: its memory grows with the total
// length of the keywords alone. For a list built anew per text from long
// keywords (whole lines), whose full table would take megabytes.
class KeywordPresence {
public:
    explicit KeywordPresence(std::span<const std::string_view> keywords);

    // For each keyword, whether it occurs in `text`. A keyword listed twice
    // is found under its first listing only, as AhoCorasick reports it; the
    // empty keyword occurs in every text.
    std::vector<bool> occurring_in(std::string_view text) const;

private:
    using State = std::int32_t;
    static constexpr State kNone = -1;

    State add_state();
    void insert(std::string_view keyword, std::size_t index);
    // Lays each state's edges out side by side, sorted by byte.
    void lay_out_edges();
    void link_failures();
    State child(State state, unsigned char byte) const;
    // Marks the keywords that end at `state`, walking its output links only
    // as far as the first state already marked.
    void mark_outputs(State state, std::vector<bool>& marked_states, std::vector<bool>& occurring) const;

    // While the trie is built: each state's first child and next sibling,
    // and the byte that leads to it.
    std::vector<State> first_child_;
    std::vector<State> next_sibling_;
    std::vector<unsigned char> byte_into_;
    // A state's edges are edge_bytes_/edge_targets_[edges_begin_[s],
    // edges_begin_[s + 1]); the root's are looked up in root_edges_.
    std::vector<std::uint32_t> edges_begin_;
    std::vector<unsigned char> edge_bytes_;
    std::vector<State> edge_targets_;
    std::array<State, 256> root_edges_{};
    std::vector<State> failure_;
    std::vector<std::int32_t> output_;  // keyword ending exactly at a state, or -1
    std::vector<State> output_link_;    // nearest proper suffix state with output
    std::size_t keyword_count_ = 0;
};

}  // namespace zantibrel
