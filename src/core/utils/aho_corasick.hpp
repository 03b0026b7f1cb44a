#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace zantibrel {

// A multi-pattern literal searcher: one pass over the text, one table step
// per byte, whatever the number of patterns. Bytes that occur in no pattern
// share one column of the table, which keeps it small for keyword lists.
// Immutable once built, so one automaton can be shared by every thread.
class AhoCorasick {
public:
    explicit AhoCorasick(std::span<const std::string_view> patterns);

    // Whether any pattern occurs anywhere in the text (exact bytes, also
    // inside words); stops at the first occurrence.
    bool contains_any(std::string_view text) const;

private:
    using State = std::uint32_t;

    State& next(State state, std::size_t column) { return transitions_[state * column_count_ + column]; }
    State add_state();
    void insert(std::string_view pattern);
    void link_failures();

    std::array<std::uint16_t, 256> column_of_byte_{};
    std::size_t column_count_ = 1;
    std::vector<State> transitions_;
    std::vector<bool> accepting_;
};

}  // namespace zantibrel
