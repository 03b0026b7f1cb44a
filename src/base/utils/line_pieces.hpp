// The ends of a text's line pieces, and LinePieceView, which reads them as views.
#pragma once

#include <cstddef>
#include <iterator>
#include <span>
#include <string_view>
#include <vector>

#include "base/utils/line_rules.hpp"

namespace zantibrel {

// Where each piece of a text ends, cut as for_each_line_piece cuts it: after
// its line feed, or at the text's end. Offsets rather than views, so that a
// cut kept beside its text stays true when the text moves (a short owned
// string moves its bytes with it).
std::vector<std::size_t> line_piece_ends(std::string_view text);

// The pieces of a text read from a cut made once (line_piece_ends), in order,
// each exactly as line_piece_at gives it: several readers of the same text
// walk its lines without searching for every line feed again.
class LinePieceView {
public:
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = LinePiece;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = LinePiece;

        Iterator() = default;
        Iterator(std::string_view text, const std::size_t* end, std::size_t start)
            : text_(text), end_(end), start_(start) {}

        // A piece ends with a line feed where it has one: it is never empty.
        LinePiece operator*() const {
            return line_piece_of_raw(text_.substr(start_, *end_ - start_), text_[*end_ - 1] == '\n');
        }
        Iterator& operator++() {
            start_ = *end_++;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator& other) const { return end_ == other.end_; }

    private:
        std::string_view text_;
        const std::size_t* end_ = nullptr;
        std::size_t start_ = 0;
    };

    LinePieceView(std::string_view text, std::span<const std::size_t> ends) : text_(text), ends_(ends) {}

    Iterator begin() const { return {text_, ends_.data(), 0}; }
    Iterator end() const { return {text_, ends_.data() + ends_.size(), text_.size()}; }
    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }

private:
    std::string_view text_;
    std::span<const std::size_t> ends_;
};

}  // namespace zantibrel
