// YamlValueReading: the reader's reading of the YAML values that blank lines are held in, carried forward as the open
// paragraph grows.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/yaml/yaml_data.hpp"
#include "base/yaml/yaml_multiline_scalar_span.hpp"

namespace zantibrel {

struct YamlResumeLines;

// Asks the reader, for blank lines held inside the open paragraph, whether
// the value they stand in loads to the same data without them, reading the
// value from a node that holds it: the last line of the paragraph that opens
// a node less deep than the line after them.
//
// Each byte of the paragraph is read a bounded number of times, however many
// blank lines it holds:
// - what one reading of a node's lines tells the next is carried forward: a
//   later reading begins again where the reader left a part of the node's
//   value behind (YamlResumeLines: a member of its collection, a document
//   after its own, a line of a plain scalar over lines), after the node's
//   own lines; a node whose lines the reader refused before the last of them
//   is refused without a reading;
// - the readings of a paragraph read at most `kReadingsPerByte` bytes for
//   each byte the paragraph takes in, each held blank line and each line
//   after them; past that the reader is not asked, and the blank lines are
//   judged as those of a value it cannot read, which stay where they stand.
// Each paragraph line takes in its bytes once, and is a held blank line or a
// line after them at most once: no judgement of a paragraph reads more than
// 2 * `kReadingsPerByte` bytes for each of its bytes, a line feed counted as
// a byte.
// The node's line is found from a list of the paragraph's lines that open
// nodes, each read once.
class YamlValueReading {
public:
    static constexpr std::size_t kReadingsPerByte = 4;

    // The paragraph took in a line of `bytes` bytes and its line feed.
    void take_in(std::size_t bytes);
    // Where the last line of the paragraph that opens a node less deep than
    // `indentation` starts; none where no line does. `line_ends` holds where
    // each line after the first starts, as the slicer lays them.
    std::optional<std::size_t> node_line_before(std::string_view paragraph, const std::vector<std::size_t>& line_ends,
                                                std::size_t indentation);
    // What the reader makes of the paragraph's lines from the line at
    // `from`, then `held` (the held blank lines, each after a line feed) and
    // `next` (after a line feed), against the same without `held`.
    YamlJudgement judge(std::string_view paragraph, std::size_t from, std::string_view held,
                        std::optional<std::string_view> next);
    // A new paragraph opens.
    void reset();

private:
    // A stretch of the paragraph: [start, end).
    struct Stretch {
        std::size_t start;
        std::size_t end;
    };
    // What the readings of one node's lines carry forward.
    struct Node {
        // The node's own lines: comments before its line, its line, and
        // those of a scalar or a flow collection it opens, followed as far as
        // the paragraph goes.
        std::optional<std::size_t> line_start;
        YamlMultilineScalarSpan own_span;
        std::optional<std::size_t> own_end;
        bool own_lines_closed = false;
        // The line that opens a plain scalar over lines which a reading
        // begins again inside, read before the scalar's lines it begins at.
        std::optional<Stretch> scalar_opening;
        // Where the lines read after those start; none for the line after
        // the node's own lines.
        std::optional<std::size_t> resume;
        // The line after the blank lines last judged opens a member to begin
        // again at: the first line of text past this offset, once the
        // paragraph took it.
        std::optional<std::size_t> resume_past;
        bool refused = false;
    };
    struct NodeLine {
        std::size_t indentation;
        std::size_t start;
    };
    class PiecedLines;

    void read_node_lines(std::string_view paragraph, const std::vector<std::size_t>& line_ends);
    // Where the node's own lines end in the paragraph, followed on from
    // where the last judgement left them; the paragraph's end where no line
    // but comments stands past `from`.
    static std::size_t own_lines_end(Node& node, std::string_view paragraph, std::size_t from);
    YamlJudgement read(Node& node, std::string_view paragraph, std::size_t from, std::string_view held,
                       std::optional<std::string_view> next);
    // The lines of the paragraph the next reading of the node at `from`
    // reads first, and in `opening`, how they open.
    static PiecedLines lines_to_read(Node& node, std::string_view paragraph, std::size_t from,
                                     YamlResumeLines& opening);
    // Keeps what a reading of `lines`, then the held blank lines (`held_lines`
    // of them) and the next line, found: where the next reading begins.
    static void carry_forward(Node& node, const YamlResumeLines& found, const PiecedLines& lines,
                              std::size_t held_lines, std::size_t paragraph_size);
    // Of a plain scalar that opens on line `opening` of `lines`, whose lines
    // the lines after it are, the line a later reading begins again at.
    static std::optional<std::size_t> plain_scalar_resume_line(const PiecedLines& lines, std::size_t opening);

    std::unordered_map<std::size_t, Node> nodes_;
    // The paragraph's lines that open nodes, read so far, each less deep
    // than the next: a line that opens a node takes the place of those
    // before it at its depth or deeper, which no later line's value is held
    // in.
    std::vector<NodeLine> node_lines_;
    std::size_t lines_read_ = 0;
    std::size_t budget_ = 0;
};

}  // namespace zantibrel
