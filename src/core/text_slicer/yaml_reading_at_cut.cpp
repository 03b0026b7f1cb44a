// What the lines before a chunk cut tell the slicer of the next chunk of the YAML document they stand in.

#include "core/text_slicer/yaml_reading_at_cut.hpp"

#include <algorithm>
#include <string>

#include "base/utils/ansi.hpp"
#include "base/utils/unicode_space.hpp"
#include "core/stream_reader/chunk_line_iter.hpp"
#include "core/stream_reader/chunk_splitter.hpp"

namespace zantibrel {

namespace {

constexpr std::size_t npos = std::string_view::npos;

// The line that starts at `start`, without its line ending, as a terminal
// shows it (kept in `storage` where it holds an escape byte).
std::string_view shown_line_at(std::string_view text, std::size_t start, std::string& storage) {
    std::string_view line = text.substr(start, std::min(text.find('\n', start), text.size()) - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    return shown_text(line, storage);
}

// Where the chunk's last line that stands at the margin starts; none where
// each of its lines goes on with the one before. Read back from its end.
std::optional<std::size_t> last_line_at_margin(std::string_view chunk) {
    std::string storage;
    std::size_t end = chunk.ends_with('\n') ? chunk.size() - 1 : chunk.size();
    while (true) {
        const std::size_t feed = end == 0 ? npos : chunk.rfind('\n', end - 1);
        const std::size_t start = feed == npos ? 0 : feed + 1;
        if (!goes_on_with_line_before(shown_line_at(chunk, start, storage))) return start;
        if (start == 0) return std::nullopt;
        end = feed;
    }
}

// Reads the lines of `text` that hold more than blanks, as the slicer does.
void read_lines(YamlReadingAtCut& reading, std::string_view text) {
    std::string storage;
    ChunkLineIter lines(text);
    while (const std::optional<ChunkLine> line = lines.next()) {
        const std::string_view shown = shown_text(line->text, storage);
        if (!is_blank(shown)) reading.read(shown);
    }
}

}  // namespace

void YamlReadingAtCut::read(std::string_view line) {
    lines.add(line);
    span.step(line);
}

std::vector<std::optional<YamlReadingAtCut>> yaml_readings_at_cuts(const std::vector<std::string_view>& chunks) {
    // Every chunk's reading is kept for the next, which reads on from it
    // where none of its lines stands at the margin.
    std::vector<std::optional<YamlReadingAtCut>> readings(chunks.size());
    std::string storage;
    for (std::size_t i = 1; i < chunks.size(); ++i) {
        if (!goes_on_with_line_before(shown_line_at(chunks[i], 0, storage))) continue;
        const std::optional<std::size_t> margin = last_line_at_margin(chunks[i - 1]);
        YamlReadingAtCut reading = !margin && readings[i - 1] ? *readings[i - 1] : YamlReadingAtCut{};
        read_lines(reading, chunks[i - 1].substr(margin.value_or(0)));
        readings[i] = std::move(reading);
    }
    for (std::optional<YamlReadingAtCut>& reading : readings) {
        if (reading && !reading->tells_of_a_document()) reading.reset();
    }
    return readings;
}

std::optional<std::string> first_line_of_text(std::string_view text) {
    std::string storage;
    ChunkLineIter lines(text);
    while (const std::optional<ChunkLine> line = lines.next()) {
        const std::string_view shown = shown_text(line->text, storage);
        if (!is_blank(shown)) return std::string(shown);
    }
    return std::nullopt;
}

}  // namespace zantibrel
