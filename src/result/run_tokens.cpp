#include "result/run_tokens.hpp"

#include <algorithm>
#include <iterator>
#include <utility>

#include <oneapi/tbb/parallel_for.h>

namespace zantibrel {

RunTokens::RunTokens(std::vector<Token> tokens) : size_(tokens.size()) {
    if (!tokens.empty()) runs_.push_back(std::move(tokens));
}

RunTokens::RunTokens(std::vector<std::vector<Token>> runs) {
    // An empty run holds no place, and one run alone is read directly.
    std::erase_if(runs, [](const std::vector<Token>& run) { return run.empty(); });
    runs_ = std::move(runs);
    std::vector<std::size_t> firsts(runs_.size());
    for (std::size_t r = 0; r < runs_.size(); ++r) {
        firsts[r] = size_;
        size_ += runs_[r].size();
    }
    if (runs_.size() < 2) return;
    places_ = std::make_unique_for_overwrite<Token*[]>(size_);
    oneapi::tbb::parallel_for(std::size_t{0}, runs_.size(), [&](std::size_t r) {
        Token** place = places_.get() + firsts[r];
        for (Token& token : runs_[r]) *place++ = &token;
    });
}

std::vector<Token> RunTokens::gathered() && {
    std::vector<Token> tokens;
    if (runs_.size() == 1) {
        tokens = std::move(runs_.front());
    } else {
        tokens.reserve(size_);
        for (std::vector<Token>& run : runs_) {
            tokens.insert(tokens.end(), std::make_move_iterator(run.begin()), std::make_move_iterator(run.end()));
            run = {};
        }
    }
    *this = RunTokens();
    return tokens;
}

}  // namespace zantibrel
