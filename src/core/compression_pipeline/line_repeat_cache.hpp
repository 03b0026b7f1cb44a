#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>

namespace zantibrel {

// One line as the repeat cache knows it: its text without line ending, and
// whether a line feed followed it (whatever line ending it had).
struct RepeatKey {
    std::string_view text;
    bool line_feed = false;

    std::size_t size() const { return text.size() + (line_feed ? 1 : 0); }
    friend bool operator==(const RepeatKey&, const RepeatKey&) = default;
};

// Decides which lines of a large input become one placeholder token each: a
// line is a repeat exactly when an equal line stands earlier in the input.
// Asked about every line in input order, so the first occurrence and the
// bounds are those of the input whatever the number of workers. Keeps views
// of the lines, which must outlive it.
class LineRepeatCache {
public:
    static constexpr std::size_t REPEAT_CACHE_MIN_LINE_BYTES = 12;
    static constexpr std::size_t REPEAT_CACHE_MAX_ENTRIES = 199999;

    static bool is_candidate(const RepeatKey& key) { return key.size() >= REPEAT_CACHE_MIN_LINE_BYTES; }
    // The same value in every process and run.
    static std::uint64_t line_hash(const RepeatKey& key);

    // Whether the line becomes a reference: an equal line was seen before.
    // False for a first occurrence, a short line, a line first met when the
    // cache was full, or a hash collision. `hash` is line_hash(key).
    bool is_reference(std::uint64_t hash, const RepeatKey& key);

    // Makes room at once for about `line_count` lines (never more than the
    // bound), sparing the map its step-by-step growth.
    void expect_lines(std::size_t line_count);

private:
    // At most REPEAT_CACHE_MAX_ENTRIES + 1 lines, the first ones met. Every
    // repeat of one of them is a reference, so the placeholders keep within
    // the same bound.
    std::unordered_map<std::uint64_t, RepeatKey> seen_;
};

}  // namespace zantibrel
