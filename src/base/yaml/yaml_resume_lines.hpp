// YamlResumeLines: where a reading of a text may begin again with only the text's first line before it.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace zantibrel {

// What a reading of a text tells a later reading of a longer text that opens
// with it: lines counted from 0, the text's first line, each ended by a line
// feed. The text opens with `first_lines` lines that a later reading begins
// with too: comments, a node's line (`node_line`) and the lines of a scalar
// or a flow collection it opens (below, "the first line" stands for the
// node's line, and the lines that open the text for them all).
//
// A reader reads a text's parts one after another, and once it reaches the
// line that opens the next part, nothing of the parts before it is read
// again: the parts before it may be left out, and the first line, then the
// text from that line on, is read as the whole text is but for those parts.
// So it is for
// - the members of a block collection that the first line opens, or that the
//   first node after the first line opens (the collections around it all
//   opened on the first line): each from the line that opens it, up to the
//   first anchor, as an alias after it would name a node left out;
// - the documents after the first, each from its start line ("---") where no
//   directive stands before it, where the first document opens on the first
//   line and holds data (a collection, or the first line is a document's
//   start or end line);
// - a plain scalar in block style that the first line opens, or a member's
//   line above: its lines up to the next line a node opens on, each with the
//   blank lines before it (the line breaks it folds), where the line that
//   opens it is read too.
// Nothing is found in a text whose first document opens past its first line.
struct YamlResumeLines {
    // Set before the reading.
    std::size_t node_line = 0;
    std::size_t first_lines = 1;
    // Members' and documents' lines, ascending.
    std::vector<std::size_t> lines;
    // The line of the last plain scalar in block style, and the line of the
    // first node after it (none: none up to the text's end).
    std::optional<std::size_t> plain_scalar_line;
    std::optional<std::size_t> next_node_line;
    // The line the reader refused the text at; none where it read the text,
    // or stopped at a budget of its own.
    std::optional<std::size_t> refused_at;
};

// Where a reader's event stands in the text, as the reader counts it.
struct YamlMark {
    std::size_t line = 0;
    std::size_t column = 0;
};

// Follows a reader's events over `text`, in order, and collects the resume lines.
class YamlResumeWatch {
public:
    YamlResumeWatch(std::string_view text, YamlResumeLines& found) : text_(text), found_(found) {}

    void document_start(YamlMark mark);
    // A node that holds no members: a scalar (`plain`, without a tag of its
    // own), an alias or a null.
    void leaf(YamlMark mark, bool anchored, bool plain = false);
    void collection_start(YamlMark mark, bool anchored, bool mapping, bool block);
    void collection_end();

private:
    struct Open {
        YamlMark mark;
        bool mapping;
        bool block;
        std::size_t members = 0;
    };

    void node(YamlMark mark, bool anchored);
    void add_line(std::size_t line);
    // A node, or a document, opens at `line`: the last plain scalar, if
    // any, ended before it.
    void note_next_node(std::size_t line);
    // Whether a node at `mark` opens a member of the innermost open
    // collection on a line of its own, where a reading may begin again.
    bool member_resumes_at(YamlMark mark);
    // Whether a document that starts at `line` starts on a start line with
    // no directive before it.
    bool document_resumes_at(std::size_t line);
    // Whether the line holds only spaces before `column`, and the member's
    // own first byte there: its key, or a sequence item's "-".
    bool member_opens_line(std::size_t line, std::size_t column, char first);
    std::optional<std::string_view> line_text(std::size_t line);

    std::string_view text_;
    YamlResumeLines& found_;
    std::vector<Open> open_;
    // Where each line starts, as far as a node asked.
    std::vector<std::size_t> line_starts_{0};
    // The line of the first node past the first line.
    std::optional<std::size_t> first_node_line_;
    std::size_t documents_ = 0;
    // The first document opens on the first line; whether it holds data.
    bool first_document_on_first_line_ = false;
    std::optional<bool> first_document_holds_data_;
    // Members of the first document may be begun at, up to its first anchor.
    bool members_resume_ = true;
};

}  // namespace zantibrel
