// AhoCorasick: a search for many literal keywords in one pass over a text.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace zantibrel {

// Searches a text for many literal keywords in one pass (Aho-Corasick). Built
// once from its keyword list and immutable afterwards, so one searcher can be
// shared by every thread. Search time is linear in the text plus the number
// of matches reported.
class AhoCorasick {
public:
    enum class CaseMode : std::uint8_t { Sensitive, AsciiInsensitive };

    struct Match {
        std::size_t pattern;  // index in the keyword list
        std::size_t begin;    // byte offsets in the searched text
        std::size_t end;
        friend bool operator==(const Match&, const Match&) = default;
    };

    // An empty keyword matches at every position. A keyword listed twice
    // reports the index of its first listing.
    explicit AhoCorasick(std::span<const std::string_view> patterns, CaseMode case_mode = CaseMode::Sensitive);
    AhoCorasick(std::initializer_list<std::string_view> patterns, CaseMode case_mode = CaseMode::Sensitive);

    // Whether any keyword occurs anywhere (also inside words); stops at the
    // first occurrence.
    bool contains_any(std::string_view text) const;
    // The match that ends first; of those ending at the same byte, the longest.
    std::optional<Match> find_first(std::string_view text) const;
    // Every occurrence, overlapping ones included, ordered by end and, at
    // one end, longest first.
    std::vector<Match> find_all(std::string_view text) const;
    // The lowest index among the keywords that occur, for a list ordered by
    // precedence (the earliest listed keyword found wins); stops once the
    // first keyword is met.
    std::optional<std::size_t> first_listed_in(std::string_view text) const;
    // Calls `report(match)` for every occurrence in the order of find_all
    // and stops as soon as it returns false: one pass for a caller that
    // decides per match whether it has seen enough.
    template <class Report>
    void for_each_match(std::string_view text, Report&& report) const;
    // The same, for a caller that wants fewer keywords as the scan goes on:
    // wherever no keyword is under way, the scan resumes at
    // `next_start(text, from)`, the first position at or after `from` where
    // a keyword the caller still wants may begin (text.size() for none).
    // Ignored while the empty keyword is listed, which matches everywhere.
    template <class NextStart, class Report>
    void for_each_match(std::string_view text, NextStart&& next_start, Report&& report) const;

    // Whether some keyword begins with this byte (in some case).
    bool starts_keyword(char byte) const { return starts_keyword_[static_cast<unsigned char>(byte)]; }

    std::size_t pattern_count() const { return pattern_lengths_.size(); }
    CaseMode case_mode() const { return case_mode_; }

private:
    using State = std::int32_t;
    static constexpr State kNone = -1;
    // An entry of the transition table: where the next state's row starts,
    // in bytes from the table's start, stored complemented (negative) when
    // some keyword ends in that state. The walk adds it to the byte's
    // column, known before the entry is read, so each step waits on one
    // read alone.
    using Edge = std::int32_t;

    void reserve_states(std::span<const std::string_view> patterns);
    State add_state();
    void insert(std::string_view pattern, std::size_t index);
    void link_states();
    // The edge into a state, its output links set; and the state an edge leads to.
    Edge edge_to(State state) const;
    State state_at(Edge edge) const;
    std::size_t row_of(State state) const { return static_cast<std::size_t>(state) * class_count_; }
    std::size_t row_bytes() const { return class_count_ * sizeof(Edge); }
    // The first position at or after `from` whose byte begins some keyword
    // (text.size() for none).
    std::size_t next_keyword_byte(std::string_view text, std::size_t from) const {
        // One bound check serves four bytes, each tested by a table read.
        for (; from + 4 <= text.size(); from += 4) {
            if (starts_keyword(text[from])) return from;
            if (starts_keyword(text[from + 1])) return from + 1;
            if (starts_keyword(text[from + 2])) return from + 2;
            if (starts_keyword(text[from + 3])) return from + 3;
        }
        while (from < text.size() && !starts_keyword(text[from])) ++from;
        return from;
    }
    // Calls `report(match)` for each match ending at `end`, longest first;
    // stops early when it returns false.
    template <class Report>
    bool report_matches(State state, std::size_t end, Report& report) const;

    CaseMode case_mode_;
    std::array<std::uint16_t, 256> byte_class_{};
    std::size_t class_count_ = 1;
    std::vector<State> transitions_;  // state * class_count_ + class, while building
    // Each state's first child and next sibling in the trie, and the class
    // of the byte that leads to it, while building: a state's row is
    // completed as a whole and only its children are visited one by one.
    std::vector<State> first_child_;
    std::vector<State> next_sibling_;
    std::vector<std::uint16_t> class_into_;
    std::vector<Edge> edges_;           // the finished table, same layout
    std::vector<std::int32_t> output_;  // keyword ending exactly at a state, or -1
    std::vector<State> output_link_;    // nearest proper suffix state with output
    std::vector<std::size_t> pattern_lengths_;
    // Whether a byte leaves the root for another state.
    std::array<bool, 256> starts_keyword_{};
};

template <class Report>
bool AhoCorasick::report_matches(State state, std::size_t end, Report& report) const {
    if (output_[static_cast<std::size_t>(state)] < 0) state = output_link_[static_cast<std::size_t>(state)];
    while (state != kNone) {
        const auto pattern = static_cast<std::size_t>(output_[static_cast<std::size_t>(state)]);
        if (!report(Match{pattern, end - pattern_lengths_[pattern], end})) return false;
        state = output_link_[static_cast<std::size_t>(state)];
    }
    return true;
}

template <class Report>
void AhoCorasick::for_each_match(std::string_view text, Report&& report) const {
    // At the root, a byte that starts no keyword leads back to the root and
    // ends no match, so the scan skips ahead to the next byte that starts one.
    const auto next_start = [this](std::string_view t, std::size_t from) { return next_keyword_byte(t, from); };
    for_each_match(text, next_start, report);
}

template <class NextStart, class Report>
void AhoCorasick::for_each_match(std::string_view text, NextStart&& next_start, Report&& report) const {
    if (!report_matches(0, 0, report)) return;
    const bool skips_at_root = output_[0] < 0;
    const auto* const table = reinterpret_cast<const unsigned char*>(edges_.data());
    const std::size_t size = text.size();
    // The edge for the byte at `at` out of the row at `from_row` (in bytes).
    const auto edge_at = [&](std::size_t at, std::size_t from_row) {
        Edge edge;
        std::memcpy(&edge, table + byte_class_[static_cast<unsigned char>(text[at])] * sizeof(Edge) + from_row,
                    sizeof edge);
        return edge;
    };
    std::size_t row = 0;  // in bytes
    std::size_t i = 0;
    while (i < size) {
        if (row == 0 && skips_at_root) {
            i = next_start(text, i);
            if (i >= size) return;
        }
        // Inside a keyword's bytes, one test tells both a return to the root
        // (a zero edge) and an ending keyword (a negative one) from the rest.
        Edge edge = edge_at(i++, row);
        while (edge > 0 && i < size) edge = edge_at(i++, static_cast<std::uint32_t>(edge));
        if (edge >= 0) {
            row = static_cast<std::uint32_t>(edge);
            continue;
        }
        row = static_cast<std::uint32_t>(~edge);
        if (!report_matches(static_cast<State>(row / row_bytes()), i, report)) return;
    }
}

}  // namespace zantibrel
