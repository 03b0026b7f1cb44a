// Building the Aho-Corasick automaton and walking a text through it.

#include "base/utils/aho_corasick.hpp"

#include <algorithm>
#include <limits>
#include <type_traits>
#include <utility>

#include "base/utils/ascii_classes.hpp"
#include "base/utils/fatal_error.hpp"

namespace zantibrel {

namespace {

unsigned char fold(unsigned char byte, AhoCorasick::CaseMode mode) {
    if (mode == AhoCorasick::CaseMode::AsciiInsensitive && is_ascii_upper(byte)) {
        return static_cast<unsigned char>(byte - 'A' + 'a');
    }
    return byte;
}

}  // namespace

AhoCorasick::AhoCorasick(std::initializer_list<std::string_view> patterns, CaseMode case_mode)
    : AhoCorasick(std::span<const std::string_view>(patterns.begin(), patterns.size()), case_mode) {}

AhoCorasick::AhoCorasick(std::span<const std::string_view> patterns, CaseMode case_mode) : case_mode_(case_mode) {
    // Bytes that occur in no keyword share class 0; each other byte (after
    // case folding) gets a class of its own, which keeps the table small.
    for (std::string_view pattern : patterns) {
        for (char c : pattern) {
            const unsigned char folded = fold(static_cast<unsigned char>(c), case_mode_);
            if (byte_class_[folded] == 0) byte_class_[folded] = static_cast<std::uint16_t>(class_count_++);
        }
    }
    if (case_mode_ == CaseMode::AsciiInsensitive) {
        for (unsigned char c = 'A'; c <= 'Z'; ++c) byte_class_[c] = byte_class_[fold(c, case_mode_)];
    }
    reserve_states(patterns);
    add_state();
    pattern_lengths_.reserve(patterns.size());
    for (std::size_t i = 0; i < patterns.size(); ++i) {
        pattern_lengths_.push_back(patterns[i].size());
        insert(patterns[i], i);
    }
    link_states();
}

void AhoCorasick::reserve_states(std::span<const std::string_view> patterns) {
    // At most one state per keyword byte, plus the root: reserving that
    // once spares the table its regrowth copies, and pages never written
    // cost nothing.
    std::size_t most_states = 1;
    for (std::string_view pattern : patterns) most_states += pattern.size();
    transitions_.reserve(most_states * class_count_);
    output_.reserve(most_states);
    output_link_.reserve(most_states);
    first_child_.reserve(most_states);
    next_sibling_.reserve(most_states);
    class_into_.reserve(most_states);
}

AhoCorasick::State AhoCorasick::add_state() {
    if (output_.size() >= static_cast<std::size_t>(std::numeric_limits<State>::max())) {
        throw FatalError("aho_corasick: too many states");
    }
    transitions_.resize(transitions_.size() + class_count_, kNone);
    output_.push_back(-1);
    output_link_.push_back(kNone);
    first_child_.push_back(kNone);
    next_sibling_.push_back(kNone);
    class_into_.push_back(0);
    return static_cast<State>(output_.size() - 1);
}

void AhoCorasick::insert(std::string_view pattern, std::size_t index) {
    State state = 0;
    for (char c : pattern) {
        const std::uint16_t cls = byte_class_[static_cast<unsigned char>(c)];
        const std::size_t slot = static_cast<std::size_t>(state) * class_count_ + cls;
        if (transitions_[slot] == kNone) {
            const State created = add_state();
            transitions_[slot] = created;
            class_into_[static_cast<std::size_t>(created)] = cls;
            next_sibling_[static_cast<std::size_t>(created)] = first_child_[static_cast<std::size_t>(state)];
            first_child_[static_cast<std::size_t>(state)] = created;
        }
        state = transitions_[slot];
    }
    if (output_[static_cast<std::size_t>(state)] < 0)
        output_[static_cast<std::size_t>(state)] = static_cast<std::int32_t>(index);
}

void AhoCorasick::link_states() {
    if (transitions_.size() > static_cast<std::size_t>(std::numeric_limits<Edge>::max()) / sizeof(Edge)) {
        throw FatalError("aho_corasick: transition table too large");
    }
    static_assert(std::is_same_v<State, Edge>, "the table is rewritten in place");
    // Breadth-first over the trie, each row rewritten in place into edges:
    // a missing edge takes the edge of the state's failure state, whose
    // shallower row is already finished, so the table becomes a complete
    // automaton in one pass. A child's edge is known once its output link is.
    std::vector<State> failure(output_.size(), 0);
    // Each state is queued once: a list read from its front serves as the queue.
    std::vector<State> queue;
    queue.reserve(output_.size());
    const Edge to_root = edge_to(0);
    for (std::size_t cls = 0; cls < class_count_; ++cls) {
        State& entry = transitions_[cls];
        if (entry == kNone) {
            entry = to_root;
            continue;
        }
        const State child = entry;
        output_link_[static_cast<std::size_t>(child)] = output_[0] >= 0 ? 0 : kNone;
        entry = edge_to(child);
        queue.push_back(child);
    }
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const State state = queue[head];
        State* const row = transitions_.data() + row_of(state);
        const Edge* const fail_row = transitions_.data() + row_of(failure[static_cast<std::size_t>(state)]);
        // Most of a row has no child: it takes the failure state's edges, in
        // one pass the compiler does several entries at a time.
        for (std::size_t cls = 0; cls < class_count_; ++cls) {
            const State own = row[cls];
            const Edge inherited = fail_row[cls];
            row[cls] = own == kNone ? inherited : own;
        }
        for (State child = first_child_[static_cast<std::size_t>(state)]; child != kNone;
             child = next_sibling_[static_cast<std::size_t>(child)]) {
            const std::uint16_t cls = class_into_[static_cast<std::size_t>(child)];
            const State next_fail = state_at(fail_row[cls]);
            const auto next_fail_index = static_cast<std::size_t>(next_fail);
            failure[static_cast<std::size_t>(child)] = next_fail;
            output_link_[static_cast<std::size_t>(child)] =
                output_[next_fail_index] >= 0 ? next_fail : output_link_[next_fail_index];
            row[cls] = edge_to(child);
            queue.push_back(child);
        }
    }
    for (std::size_t byte = 0; byte < starts_keyword_.size(); ++byte) {
        starts_keyword_[byte] = state_at(transitions_[byte_class_[byte]]) != 0;
    }
    edges_ = std::move(transitions_);
    transitions_ = {};
    first_child_ = {};
    next_sibling_ = {};
    class_into_ = {};
}

AhoCorasick::Edge AhoCorasick::edge_to(State state) const {
    const auto index = static_cast<std::size_t>(state);
    const auto row = static_cast<Edge>(row_of(state) * sizeof(Edge));
    const bool ends_keyword = output_[index] >= 0 || output_link_[index] != kNone;
    return ends_keyword ? ~row : row;
}

AhoCorasick::State AhoCorasick::state_at(Edge edge) const {
    return static_cast<State>(static_cast<std::size_t>(edge < 0 ? ~edge : edge) / row_bytes());
}

bool AhoCorasick::contains_any(std::string_view text) const { return find_first(text).has_value(); }

std::optional<std::size_t> AhoCorasick::first_listed_in(std::string_view text) const {
    std::optional<std::size_t> best;
    for_each_match(text, [&](const Match& match) {
        best = std::min(best.value_or(match.pattern), match.pattern);
        return *best != 0;
    });
    return best;
}

std::optional<AhoCorasick::Match> AhoCorasick::find_first(std::string_view text) const {
    std::optional<Match> first;
    for_each_match(text, [&](const Match& m) {
        first = m;
        return false;
    });
    return first;
}

std::vector<AhoCorasick::Match> AhoCorasick::find_all(std::string_view text) const {
    std::vector<Match> matches;
    for_each_match(text, [&](const Match& m) {
        matches.push_back(m);
        return true;
    });
    return matches;
}

}  // namespace zantibrel
