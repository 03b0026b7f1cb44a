// TokenRuns: a token stream held as runs of tokens, walked where they lie.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <span>
#include <vector>

#include "result/token.hpp"

namespace zantibrel {

// A token stream held as runs of tokens, in order: the lists a large
// result's pieces were read into on all cores, walked where they lie
// instead of gathered into one list (making room for millions of tokens
// and moving them there took longer than reading them). One list is a
// single run. Holds views only: the lists outlive it.
class TokenRuns {
public:
    TokenRuns() = default;
    // One list is one run, taken as it is wherever a list is given.
    TokenRuns(const std::vector<Token>& tokens) { add(tokens); }  // NOLINT: a list is a single run
    explicit TokenRuns(const std::vector<std::vector<Token>>& runs) {
        for (const std::vector<Token>& run : runs) add(run);
    }

    // Goes through the tokens in order, from run to run.
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Token;
        using difference_type = std::ptrdiff_t;
        using pointer = const Token*;
        using reference = const Token&;

        Iterator() = default;
        const Token& operator*() const { return *at_; }
        const Token* operator->() const { return at_; }
        Iterator& operator++() {
            if (++at_ == run_->data() + run_->size()) {
                ++run_;
                at_ = run_ == runs_end_ ? nullptr : run_->data();
            }
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.at_ == b.at_; }

    private:
        friend class TokenRuns;
        using Run = std::span<const Token>;
        Iterator(const Run* run, const Run* runs_end, const Token* at) : run_(run), runs_end_(runs_end), at_(at) {}

        const Run* run_ = nullptr;
        const Run* runs_end_ = nullptr;
        // Null past the last token.
        const Token* at_ = nullptr;
    };

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    Iterator begin() const { return at(0); }
    Iterator end() const { return {}; }

    // The token at place `i` of the whole stream (end() at size()).
    Iterator at(std::size_t i) const {
        if (i >= size_) return end();
        const auto after = std::upper_bound(starts_.begin(), starts_.end(), i);
        const auto r = static_cast<std::size_t>(after - starts_.begin()) - 1;
        const Run* run = runs_.data() + r;
        return Iterator(run, runs_.data() + runs_.size(), run->data() + (i - starts_[r]));
    }

private:
    using Run = std::span<const Token>;

    // Empty runs are left out, so every run the iterator stands in holds a token.
    void add(Run run) {
        if (run.empty()) return;
        runs_.push_back(run);
        starts_.push_back(size_);
        size_ += run.size();
    }

    std::vector<Run> runs_;
    // The place of each run's first token in the whole stream.
    std::vector<std::size_t> starts_;
    std::size_t size_ = 0;
};

}  // namespace zantibrel
