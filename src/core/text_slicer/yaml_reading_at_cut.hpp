// YamlReadingAtCut: what the lines before a chunk cut tell the slicer of the next chunk of the YAML document they
// stand in.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "base/yaml/yaml_line_shape.hpp"
#include "base/yaml/yaml_multiline_scalar_span.hpp"

namespace zantibrel {

// Where a chunk cut falls inside lines that go on with the ones before them
// (a scalar or a collection longer than a chunk), the slicer of the chunk
// after it reads its first lines as the document reads them: inside the
// scalar or flow collection the lines before the cut opened, in a document
// whose lines look so. Both are read from the last line before the cut that
// stands at the margin (goes_on_with_line_before), as the slicer reads them.
struct YamlReadingAtCut {
    YamlLineShape lines;
    YamlMultilineScalarSpan span;

    // Reads a line as a terminal shows it, without its line ending.
    void read(std::string_view line);
    // Whether the lines read leave a YAML scalar or flow collection open, or
    // look like a YAML document: else the next chunk learns nothing of them.
    bool tells_of_a_document() const { return span.following() || lines.looks_like_yaml(); }
};

// For each of a text's chunks, in order (`chunks`: their texts, each but the
// last ending with a line feed), the reading at the cut before it where its
// first line goes on with the line before and the reading tells of a
// document; none for the others. Each byte of a chunk is read at most twice
// (a search back for its last line at the margin, then a reading on from
// there), so a scalar longer than many chunks costs what its bytes cost.
std::vector<std::optional<YamlReadingAtCut>> yaml_readings_at_cuts(const std::vector<std::string_view>& chunks);

// The first line of the text that holds more than blanks, as a terminal
// shows it, without its line ending; none where no line does.
std::optional<std::string> first_line_of_text(std::string_view text);

}  // namespace zantibrel
