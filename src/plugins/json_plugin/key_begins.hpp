// json's key begins: where the keys of the open objects begin in the text written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>

namespace zantibrel {

// Where each key of the open objects begins in the text written, in the
// order written. A place takes the narrow type's width while every place
// fits it (a document of millions of members keeps one place for each,
// and its text is seldom 4 GiB); the first place past that widens them all
// at once. A deque grows without moving what it holds.
template <class Narrow>
class BasicKeyBegins {
public:
    std::size_t size() const { return widened_ ? wide_.size() : narrow_.size(); }
    std::size_t operator[](std::size_t index) const { return widened_ ? wide_[index] : narrow_[index]; }

    void push_back(std::size_t begin) {
        if (!widened_ && begin > std::numeric_limits<Narrow>::max()) widen();
        if (widened_) {
            wide_.push_back(begin);
        } else {
            narrow_.push_back(static_cast<Narrow>(begin));
        }
    }
    // Forgets the places from `count` on.
    void resize(std::size_t count) {
        if (widened_) {
            wide_.resize(count);
        } else {
            narrow_.resize(count);
        }
    }

private:
    void widen() {
        wide_.assign(narrow_.begin(), narrow_.end());
        narrow_ = {};
        widened_ = true;
    }

    std::deque<Narrow> narrow_;
    std::deque<std::size_t> wide_;
    bool widened_ = false;
};

using KeyBegins = BasicKeyBegins<std::uint32_t>;

}  // namespace zantibrel
