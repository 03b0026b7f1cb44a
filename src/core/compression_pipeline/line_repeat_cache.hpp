// The repeat cache: lines as keys, their first occurrences, and the slots of repeated lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace zantibrel {

// One line as the repeat cache knows it: its text without line ending, and
// whether a line feed followed it (whatever line ending it had).
struct RepeatKey {
    std::string_view text;
    bool line_feed = false;

    std::size_t size() const { return text.size() + (line_feed ? 1 : 0); }
    friend bool operator==(const RepeatKey&, const RepeatKey&) = default;
};

// Where one line of a chunk that may repeat stands, and its number in the
// chunk. A text of short lines lists nearly every line, so the slot is kept
// to sixteen bytes: whether a line feed followed the line rides in the
// lowest bit of its doubled offset.
struct LineSlot {
    std::uint64_t offset_and_line_feed = 0;
    std::uint32_t length = 0;
    std::uint32_t line = 0;

    std::size_t offset() const { return static_cast<std::size_t>(offset_and_line_feed >> 1); }
    bool line_feed() const { return (offset_and_line_feed & 1) != 0; }
};

// The lines of one chunk as the repeat decisions read them. Only the lines
// long enough to repeat are listed, so a text of short or blank lines costs
// a count rather than a slot per line. Their hashes stand in a list of their
// own, which the decisions take over and write their findings into.
struct ChunkLineKeys {
    std::string_view text;
    std::vector<LineSlot> lines;        // the candidates, in line order
    std::vector<std::uint64_t> hashes;  // the candidates' hashes, in the same order
    std::uint64_t line_count = 0;

    RepeatKey key(std::size_t candidate) const {
        const LineSlot& slot = lines[candidate];
        return {text.substr(slot.offset(), slot.length), slot.line_feed()};
    }
    // Counts the next line of the chunk, and lists it with its hash when it
    // is long enough to repeat.
    void add_line(std::string_view line_text, bool line_feed);
    // Lets go of the lists' room beyond their lines, once every line is
    // added: growth leaves up to half of a list spare, and a text of short
    // lines lists nearly every line of every chunk until the decisions.
    void trim_lists();
};

// The repeat decisions for one chunk: which of its lines become references
// and, for each reference in line order, the number of the line it repeats
// among the distinct lines kept, the same for equal lines in every chunk.
struct ChunkRepeats {
    std::vector<bool> references;         // one per line of the chunk
    std::vector<std::uint32_t> repeated;  // one per reference
};

// Decides which lines of a large input become one placeholder token each: a
// line is a repeat exactly when an equal line stands earlier in the input,
// and at most the first REPEAT_CACHE_MAX_ENTRIES + 1 distinct lines of the
// input (in input order) are kept to be repeated. The lines are the chunks'
// lines in order; the answer is the same whatever the number of workers.
class LineRepeatCache {
public:
    static constexpr std::size_t REPEAT_CACHE_MIN_LINE_BYTES = 12;
    static constexpr std::size_t REPEAT_CACHE_MAX_ENTRIES = 199999;

    static bool is_candidate(const RepeatKey& key) { return key.size() >= REPEAT_CACHE_MIN_LINE_BYTES; }
    // The same value in every process and run.
    static std::uint64_t line_hash(const RepeatKey& key);

    // For every line of every chunk, whether it becomes a reference, and of
    // which kept line. A line whose hash an earlier, different line has is
    // never one, so a hash collision never makes one line come back as
    // another. Each chunk's hashes are taken: their room holds the
    // decisions' working numbers, and goes when they are made.
    static std::vector<ChunkRepeats> decide(const std::vector<ChunkLineKeys*>& chunks);
};

}  // namespace zantibrel
