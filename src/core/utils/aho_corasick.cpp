/*
 * Compiles a list of patterns into a state table and runs texts through it to tell whether any
 * pattern occurs. The constructor's order matters: columns are handed out first because they fix
 * the width of each state's row, then the patterns are inserted as a trie, and last the missing
 * steps are filled in. From then on a search only reads the table.
 */
#include "core/utils/aho_corasick.hpp"

#include <deque>
#include <limits>

#include "core/utils/fatal_error.hpp"

namespace zantibrel {

namespace {
constexpr std::uint32_t kRoot = 0;
constexpr std::uint32_t kMissing = std::numeric_limits<std::uint32_t>::max();
}  // namespace

AhoCorasick::AhoCorasick(std::span<const std::string_view> patterns) {
    // Column 0 stands for every byte no pattern uses.
    for (std::string_view pattern : patterns) {
        for (unsigned char byte : pattern) {
            // Counting starts at 1, so 0 can mean "no column yet". Patterns "ab" and "b" give a=1,
            // b=2 and rows of three columns.
            if (column_of_byte_[byte] == 0) column_of_byte_[byte] = static_cast<std::uint16_t>(column_count_++);
        }
    }
    add_state();
    for (std::string_view pattern : patterns) insert(pattern);
    link_failures();
}

AhoCorasick::State AhoCorasick::add_state() {
    // Keeps every state id below the marker for a missing step.
    if (accepting_.size() >= kMissing) throw FatalError("aho_corasick: too many states");
    const auto state = static_cast<State>(accepting_.size());
    transitions_.resize(transitions_.size() + column_count_, kMissing);
    accepting_.push_back(false);
    return state;
}

void AhoCorasick::insert(std::string_view pattern) {
    State state = kRoot;
    for (unsigned char byte : pattern) {
        const std::size_t column = column_of_byte_[byte];
        if (next(state, column) == kMissing) {
            // Adding a state resizes the table, so the slot is looked up only afterwards; a
            // reference taken before could dangle.
            const State child = add_state();
            next(state, column) = child;
        }
        state = next(state, column);
    }
    // An empty pattern marks the root itself, and then every text matches, even the empty one.
    accepting_[state] = true;
}

// Turns the trie into a complete automaton: every missing step goes where the
// longest proper suffix that is still a pattern prefix would go, and a state
// accepts when any of its suffixes is a whole pattern.
void AhoCorasick::link_failures() {
    std::vector<State> failure(accepting_.size(), kRoot);
    std::deque<State> queue;
    for (std::size_t column = 0; column < column_count_; ++column) {
        State& child = next(kRoot, column);
        if (child == kMissing) {
            child = kRoot;
        } else {
            queue.push_back(child);
        }
    }
    while (!queue.empty()) {
        const State state = queue.front();
        queue.pop_front();
        // Breadth-first order means the shorter failure state is already complete here. With "abc"
        // and "b", the state for "ab" falls back to "b" and so accepts too.
        if (accepting_[failure[state]]) accepting_[state] = true;
        for (std::size_t column = 0; column < column_count_; ++column) {
            const State fallback = next(failure[state], column);
            State& child = next(state, column);
            if (child == kMissing) {
                child = fallback;
            } else {
                failure[child] = fallback;
                queue.push_back(child);
            }
        }
    }
}

bool AhoCorasick::contains_any(std::string_view text) const {
    State state = kRoot;
    if (accepting_[state]) return true;
    for (unsigned char byte : text) {
        // No step is missing after linking, so no check is needed; a byte no pattern uses leads
        // back to the root.
        state = transitions_[state * column_count_ + column_of_byte_[byte]];
        if (accepting_[state]) return true;
    }
    return false;
}

}  // namespace zantibrel
