// RunTokens: a token list held as the runs it was made in, read by position as one list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "result/token.hpp"

namespace zantibrel {

// A token list held as the lists it was made in (its runs), in order, and
// read by position as one list. The chunks of a large input each make a
// list of their own: gathering millions of tokens into one list took one
// thread making room for them before they could move there. Unlike
// TokenRuns, a view walked from token to token, it owns its runs and reads
// any position: a table gives, for every block of positions, the run its
// first position lies in, so a position is found in a step or two.
class RunTokens {
public:
    RunTokens() = default;
    // One list is one run, read where it lies.
    explicit RunTokens(std::vector<Token> tokens);
    explicit RunTokens(std::vector<std::vector<Token>> runs);

    std::size_t size() const { return starts_.back(); }
    Token& operator[](std::size_t i) {
        const auto [run, offset] = place_of(i);
        return runs_[run][offset];
    }
    const Token& operator[](std::size_t i) const {
        const auto [run, offset] = place_of(i);
        return runs_[run][offset];
    }
    const std::vector<std::vector<Token>>& runs() const { return runs_; }

    // The tokens gathered into one list, each run given back as it is moved.
    std::vector<Token> gathered() &&;
    // The runs as they are, handed over whole (the list is left empty).
    std::vector<std::vector<Token>> released_runs() &&;
    // Frees every token, a run per task where there are several, and leaves
    // the list empty: one thread took ~20 ms to free the 1.6 M tokens of a
    // large result, most of it reading each token.
    void free_on_all_cores();

private:
    static constexpr unsigned kBlockBits = 8;

    void index_runs();
    // The run that holds position `i`, and the position within it.
    std::pair<std::size_t, std::size_t> place_of(std::size_t i) const {
        std::size_t run = first_run_of_block_[i >> kBlockBits];
        while (i >= starts_[run + 1]) ++run;
        return {run, i - starts_[run]};
    }

    std::vector<std::vector<Token>> runs_;
    // The position of each run's first token, then the list's size.
    std::vector<std::size_t> starts_{0};
    std::vector<std::uint32_t> first_run_of_block_;
};

}  // namespace zantibrel
