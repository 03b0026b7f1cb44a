// The compacted YAML document as it will be written: values with the style and columns they were read in.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zantibrel {

// How a scalar stands in the text. A quoted or block scalar is a string
// whatever its words; a plain one is read for its type, so a scalar is
// written in the style it was read in.
enum class ScalarStyle { plain, single_quoted, double_quoted, literal, folded };

// One value of the compacted document. The tag is the reader's: "?" for a
// plain scalar or an untagged collection, "!" for a quoted or block scalar,
// else the tag the input wrote; two values hold the same data when their
// kinds, tags, texts and members agree.
struct YamlDraft {
    enum class Kind { null, scalar, sequence, mapping };

    // The column a collection's keys or items stood at in the input, where
    // the reader told it: writing there keeps the lines that follow the
    // slice in the input attached where they were.
    static constexpr std::size_t kNoColumn = std::string_view::npos;

    Kind kind = Kind::null;
    std::string tag;
    std::string text;
    ScalarStyle style = ScalarStyle::plain;
    std::size_t column = kNoColumn;
    // A sequence's items, or a mapping's keys and values in turn.
    std::vector<YamlDraft> members;
};

// What the written document keeps of the lines around its values.
struct DocumentFrame {
    bool opens_with_start_line = false;  // a "---" line opens the slice
    bool closes_with_end_line = false;   // a "..." line closes it
};

// The style a scalar read at `position` of the text was written in: the
// first byte after its anchor and tag.
ScalarStyle scalar_style_at(std::string_view text, std::size_t position);

// Whether the library's reader may read the scalar at `position` other than
// as the slice's data: a folded scalar that keeps its trailing line breaks
// (">+") it reads a line break short, and a quoted scalar over several lines
// loses line breaks to the empty lines before its closing quote.
bool is_misread_at(std::string_view text, std::size_t position);

// Whether the text comes back unchanged inside a scalar of that style: a
// placeholder standing for it may be put back by the restore as it is.
bool written_verbatim(std::string_view text, ScalarStyle style);

// The document written in block style, each line ended by a line feed; none
// where a value cannot be written so (a collection as a key).
std::optional<std::string> write_yaml_draft(const YamlDraft& document, DocumentFrame frame);

// Whether a YAML reader reads the written text as the draft, within the
// reader's nesting and stop limits.
bool reads_back_as(std::string_view written, const YamlDraft& document);

}  // namespace zantibrel
