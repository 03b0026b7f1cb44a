// YamlLineShape: whether the lines of a text look like a YAML document, told by byte tests before any reader is asked.
#pragma once

#include <string_view>

#include "base/yaml/yaml_multiline_scalar_span.hpp"

namespace zantibrel {

// Follows the lines of a text, in order, and tells whether they look like
// a YAML document: the first line that is neither blank nor a comment opens
// a node or is a document's start or end line (after which a document may be
// one scalar), every line at the margin may stand there, and no line is
// indented with a tab; but the lines of a scalar or a flow collection over
// lines, up to its end (YamlMultilineScalarSpan), and of a document that is
// one scalar, which stand where they may. Prose and most log lines fail on
// their first line; a document's deeper lines are not judged. A document
// whose entries are keys holding blanks ("my key: 1"), as a line of prose
// may open, looks so once a line shows a document's structure: an entry at
// the margin opened by another node, or a value over lines that an
// indicator opens.
class YamlLineShape {
public:
    void add(std::string_view line) { read(line, true); }
    // A line that goes around the slicer, which opens no scalar or flow
    // collection over lines (one that does keeps to the slicer): it is
    // judged, and takes any the lines before it opened as ended, as the
    // slicer takes them, without being read for one it opens.
    void add_going_around(std::string_view line) { read(line, false); }
    bool looks_like_yaml() const { return state_ == State::document; }
    // The lines look like a YAML document, or open nodes by keys holding
    // blanks alone, as a document's may, or prose's.
    bool may_be_yaml() const { return state_ == State::document || state_ == State::pending; }
    // Of lines whose entries are keys holding blanks: a deeper line opens a
    // node by another key or a sequence item, an entry of a collection a
    // key holds, as a docstring's fields or a list in prose may too.
    bool opens_nested_entries() const { return nested_entries_; }
    // No line read so far opens or ends a document: the next ones tell.
    bool unopened() const { return state_ == State::unopened; }
    // The document read names tags by a handle a "%TAG" directive before it
    // set: a piece of it read alone names tags no directive sets.
    bool names_tags_by_directive() const { return directive_tags_ == DirectiveTags::applying; }
    void reset();
    // The lines that follow open inside a text whose start is not seen:
    // their shape tells nothing, up to a document's mark, which opens the
    // next document.
    void open_unseen() { state_ = State::unseen; }

private:
    void read(std::string_view line, bool follows_spans);
    // The span after the line: followed over it, or ended.
    void step_span(std::string_view line, bool follows_spans);

    // `pending`: a document whose entries so far are keys holding blanks,
    // whose lines another line is yet to show a document's.
    enum class State { unopened, document, pending, unseen, other };
    // The state after a line that passed its judgement (`judged`: one at the
    // margin or the first, which opens a node) or went on deeper.
    State state_after_entry(std::string_view line, bool judged) const;
    State state_ = State::unopened;
    YamlMultilineScalarSpan span_;
    // The last line that counts was a document's start or end line.
    bool after_document_mark_ = false;
    // The document is one scalar, whose lines end at the next document mark.
    bool scalar_document_ = false;
    // Where a "%TAG" directive stands to the document: read before its start
    // line, then applying to it up to its end.
    enum class DirectiveTags { none, pending, applying };
    DirectiveTags directive_tags_ = DirectiveTags::none;
    // The document is one flow collection, and it closed on the lines read.
    bool root_flow_ = false;
    bool root_flow_closed_ = false;
    bool nested_entries_ = false;
};

// Whether every line of the text looks so, or its entries are keys holding
// blanks, which a reader reads as a document's as well as prose's; and it is
// no JSON document, which is YAML too but JSON's rules judge. A reader asked
// after it judges the rest.
bool has_yaml_document_lines(std::string_view text);
// Whether the text's first line that opens or ends anything looks so, or
// opens a key holding blanks: a byte test of one line, which most text that
// is no YAML fails.
bool opens_like_a_yaml_document(std::string_view text);

}  // namespace zantibrel
