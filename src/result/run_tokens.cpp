// RunTokens: indexing a token list's runs and freeing them on all cores.

#include "result/run_tokens.hpp"

#include <iterator>
#include <utility>

#include <oneapi/tbb/parallel_for.h>

#include "base/utils/released_list.hpp"

namespace zantibrel {

RunTokens::RunTokens(std::vector<Token> tokens) {
    runs_.push_back(std::move(tokens));
    index_runs();
}

RunTokens::RunTokens(std::vector<std::vector<Token>> runs) : runs_(std::move(runs)) { index_runs(); }

void RunTokens::index_runs() {
    // An empty run holds no position.
    std::erase_if(runs_, [](const std::vector<Token>& run) { return run.empty(); });
    starts_.assign(1, 0);
    for (const std::vector<Token>& run : runs_) starts_.push_back(starts_.back() + run.size());
    first_run_of_block_.assign((size() >> kBlockBits) + 1, 0);
    std::uint32_t run = 0;
    for (std::size_t block = 0; block < first_run_of_block_.size(); ++block) {
        while (run + 1 < runs_.size() && (block << kBlockBits) >= starts_[run + 1]) ++run;
        first_run_of_block_[block] = run;
    }
}

std::vector<Token> RunTokens::gathered() && {
    std::vector<Token> tokens;
    if (runs_.size() == 1) {
        tokens = std::move(runs_.front());
    } else {
        tokens.reserve(size());
        for (std::vector<Token>& run : runs_) {
            tokens.insert(tokens.end(), std::make_move_iterator(run.begin()), std::make_move_iterator(run.end()));
            release_list(run);
        }
    }
    *this = RunTokens();
    return tokens;
}

std::vector<std::vector<Token>> RunTokens::released_runs() && {
    std::vector<std::vector<Token>> runs = std::move(runs_);
    *this = RunTokens();
    return runs;
}

// A list of one run, as every small one is, is freed here: handing its one
// run to the pool cost a small call more than freeing it.
void RunTokens::free_on_all_cores() {
    std::vector<std::vector<Token>> runs = std::move(*this).released_runs();
    if (runs.size() > 1) {
        oneapi::tbb::parallel_for(std::size_t{0}, runs.size(), [&runs](std::size_t r) { release_list(runs[r]); });
    }
}

}  // namespace zantibrel
