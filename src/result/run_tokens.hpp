#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "result/token.hpp"

namespace zantibrel {

// A token list held as the lists it was made in (its runs), in order, and
// read by position as one list. The chunks of a large input each make a
// list of their own: gathering millions of tokens into one list took one
// thread making room for them before they could move there, while the
// places of the tokens, one pointer each, are listed on all cores.
class RunTokens {
public:
    RunTokens() = default;
    // One list is one run, read where it lies.
    explicit RunTokens(std::vector<Token> tokens);
    explicit RunTokens(std::vector<std::vector<Token>> runs);

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    Token& operator[](std::size_t i) { return places_ ? *places_[i] : runs_.front()[i]; }
    const Token& operator[](std::size_t i) const { return places_ ? *places_[i] : runs_.front()[i]; }
    const std::vector<std::vector<Token>>& runs() const { return runs_; }

    // The tokens gathered into one list, each run given back as it is moved.
    std::vector<Token> gathered() &&;

private:
    std::vector<std::vector<Token>> runs_;
    // Where each token lies; absent for one run (or none), read directly.
    std::unique_ptr<Token*[]> places_;
    std::size_t size_ = 0;
};

}  // namespace zantibrel
