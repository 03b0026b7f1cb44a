// Building the keyword-presence automaton and walking a text through it once.

#include "base/utils/keyword_presence.hpp"

#include <algorithm>
#include <limits>

#include "base/utils/fatal_error.hpp"

namespace zantibrel {

// Tells which keywords occur in a text, overlapping ones included, in one pass that never steps
// back in the text. The constructor first inserts the keywords into a trie kept as child and
// sibling lists, then packs the edges into sorted arrays, then links the states for failures. That
// order is fixed: linking reads the packed edges, and packing empties the lists that insertion
// needs. occurring_in changes no member; its marks are local to the call.
KeywordPresence::KeywordPresence(std::span<const std::string_view> keywords) : keyword_count_(keywords.size()) {
    // An upper bound, the root plus one state per keyword byte: "he" and "she" give 1 + 2 + 3 = 6.
    // Shared prefixes need fewer.
    std::size_t most_states = 1;
    for (const std::string_view keyword : keywords) most_states += keyword.size();
    first_child_.reserve(most_states);
    next_sibling_.reserve(most_states);
    byte_into_.reserve(most_states);
    output_.reserve(most_states);
    add_state();
    for (std::size_t i = 0; i < keywords.size(); ++i) insert(keywords[i], i);
    lay_out_edges();
    link_failures();
}

// The four arrays grow together, so one index serves a state in all of them.
KeywordPresence::State KeywordPresence::add_state() {
    if (output_.size() >= static_cast<std::size_t>(std::numeric_limits<State>::max())) {
        throw FatalError("keyword_presence: too many states");
    }
    first_child_.push_back(kNone);
    next_sibling_.push_back(kNone);
    byte_into_.push_back(0);
    output_.push_back(-1);
    return static_cast<State>(output_.size() - 1);
}

// An empty keyword adds no state and puts its index on the root.
void KeywordPresence::insert(std::string_view keyword, std::size_t index) {
    State state = 0;
    for (const char c : keyword) {
        const auto byte = static_cast<unsigned char>(c);
        State next = first_child_[static_cast<std::size_t>(state)];
        while (next != kNone && byte_into_[static_cast<std::size_t>(next)] != byte) {
            next = next_sibling_[static_cast<std::size_t>(next)];
        }
        if (next == kNone) {
            next = add_state();
            byte_into_[static_cast<std::size_t>(next)] = byte;
            // The new child goes to the front of its siblings, which are therefore in no byte
            // order until lay_out_edges sorts them.
            next_sibling_[static_cast<std::size_t>(next)] = first_child_[static_cast<std::size_t>(state)];
            first_child_[static_cast<std::size_t>(state)] = next;
        }
        state = next;
    }
    // Of equal keywords the first keeps the state, so occurring_in reports the occurrence under
    // that index alone.
    if (output_[static_cast<std::size_t>(state)] < 0)
        output_[static_cast<std::size_t>(state)] = static_cast<std::int32_t>(index);
}

void KeywordPresence::lay_out_edges() {
    const std::size_t states = output_.size();
    // The extra last entry lets the edges of any state, the last included, be read as
    // edges_begin_[s] up to edges_begin_[s + 1].
    edges_begin_.assign(states + 1, 0);
    edge_bytes_.reserve(states - 1);
    edge_targets_.reserve(states - 1);
    std::vector<State> children;
    for (std::size_t state = 0; state < states; ++state) {
        edges_begin_[state] = static_cast<std::uint32_t>(edge_targets_.size());
        children.clear();
        for (State c = first_child_[state]; c != kNone; c = next_sibling_[static_cast<std::size_t>(c)]) {
            children.push_back(c);
        }
        // child() finds an edge by binary search, which needs the bytes ascending as unsigned
        // values.
        std::sort(children.begin(), children.end(), [&](State a, State b) {
            return byte_into_[static_cast<std::size_t>(a)] < byte_into_[static_cast<std::size_t>(b)];
        });
        for (const State c : children) {
            edge_bytes_.push_back(byte_into_[static_cast<std::size_t>(c)]);
            edge_targets_.push_back(c);
        }
    }
    edges_begin_[states] = static_cast<std::uint32_t>(edge_targets_.size());
    root_edges_.fill(kNone);
    for (std::uint32_t e = edges_begin_[0]; e < edges_begin_[1]; ++e) root_edges_[edge_bytes_[e]] = edge_targets_[e];
    first_child_ = {};
    next_sibling_ = {};
    byte_into_ = {};
}

// Gives kNone where the state has no edge for the byte; failures are left to the callers. The
// root, where each fallback ends, is answered from a table without a search.
KeywordPresence::State KeywordPresence::child(State state, unsigned char byte) const {
    if (state == 0) return root_edges_[byte];
    const auto begin = edge_bytes_.begin() + edges_begin_[static_cast<std::size_t>(state)];
    const auto end = edge_bytes_.begin() + edges_begin_[static_cast<std::size_t>(state) + 1];
    const auto found = std::lower_bound(begin, end, byte);
    if (found == end || *found != byte) return kNone;
    return edge_targets_[static_cast<std::size_t>(found - edge_bytes_.begin())];
}

void KeywordPresence::link_failures() {
    const std::size_t states = output_.size();
    failure_.assign(states, 0);
    output_link_.assign(states, kNone);
    // Breadth first, so that a state's failure state, which is shallower,
    // has its own failure and output link already.
    std::vector<State> queue(edge_targets_.begin() + edges_begin_[0], edge_targets_.begin() + edges_begin_[1]);
    // The root's children keep the root as their failure. The walk starts from them because, from
    // the root itself, child() would return each as its own failure.
    for (const State state : queue) output_link_[static_cast<std::size_t>(state)] = output_[0] >= 0 ? 0 : kNone;
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const State state = queue[head];
        const auto index = static_cast<std::size_t>(state);
        for (std::uint32_t e = edges_begin_[index]; e < edges_begin_[index + 1]; ++e) {
            const State target = edge_targets_[e];
            State fallback = failure_[index];
            State next = child(fallback, edge_bytes_[e]);
            // With "he" and "she" inserted in that order, state 5 ("she") gets failure state 2
            // ("he"): its parent 4 ("sh") falls back to 1 ("h"), which has an edge for 'e'.
            while (next == kNone && fallback != 0) {
                fallback = failure_[static_cast<std::size_t>(fallback)];
                next = child(fallback, edge_bytes_[e]);
            }
            const State target_failure = next == kNone ? 0 : next;
            const auto failure_index = static_cast<std::size_t>(target_failure);
            failure_[static_cast<std::size_t>(target)] = target_failure;
            // The link skips failure states that end no keyword, so each state on a chain of links
            // has an index in output_.
            output_link_[static_cast<std::size_t>(target)] =
                output_[failure_index] >= 0 ? target_failure : output_link_[failure_index];
            queue.push_back(target);
        }
    }
}

void KeywordPresence::mark_outputs(State state, std::vector<bool>& marked_states, std::vector<bool>& occurring) const {
    State at = output_[static_cast<std::size_t>(state)] >= 0 ? state : output_link_[static_cast<std::size_t>(state)];
    // A marked state had the rest of its chain marked in the same walk, so stopping here loses
    // nothing and a state is marked once per text, however often it is reached.
    while (at != kNone && !marked_states[static_cast<std::size_t>(at)]) {
        marked_states[static_cast<std::size_t>(at)] = true;
        occurring[static_cast<std::size_t>(output_[static_cast<std::size_t>(at)])] = true;
        at = output_link_[static_cast<std::size_t>(at)];
    }
}

std::vector<bool> KeywordPresence::occurring_in(std::string_view text) const {
    std::vector<bool> occurring(keyword_count_, false);
    std::vector<bool> marked_states(output_.size(), false);
    // Reports an empty keyword, even for an empty text; the loop below passes over the root.
    mark_outputs(0, marked_states, occurring);
    State state = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        State next = child(state, byte);
        // Each fallback leads to a shallower state and each byte goes at most one deeper, so the
        // fallbacks of a whole text number no more than its bytes.
        while (next == kNone && state != 0) {
            state = failure_[static_cast<std::size_t>(state)];
            next = child(state, byte);
        }
        state = next == kNone ? 0 : next;
        if (state != 0) mark_outputs(state, marked_states, occurring);
    }
    return occurring;
}

}  // namespace zantibrel
