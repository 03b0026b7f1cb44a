// Whether a text given back in another form loads to the YAML data the text loads to, the YAML reader the judge.
#pragma once

#include <string_view>

namespace zantibrel {

struct YamlResumeLines;

// The most text the reader is handed for one judgement: past it the
// judgement cannot be made, and the caller gives its text back as written.
inline constexpr std::size_t kMaxYamlJudgedBytes = 256 * 1024;

// What the reader makes of a text given back in another form.
enum class YamlJudgement {
    // The text loads as YAML data (a stream holding a document that is a
    // mapping or a sequence), and the other form loads to the same.
    same_data,
    // The text loads as YAML data; the other form loads to other data, or
    // to none.
    other_data,
    // The text is no YAML data: lone scalars (lines of text, not a
    // document), or a text holding a character YAML refuses.
    no_data,
    // The reader refuses the text, or it is past the reader's budgets (its
    // size, its events, its nesting): no judgement can be made.
    unreadable,
};

// Which readings count as data.
enum class YamlDataSought {
    // Any collection.
    any,
    // A collection holding more than lines of "word: text" or "- text" give
    // (which logs print as often as documents do): a collection inside it,
    // or a scalar written quoted, as a block or with a tag, or holding a
    // line feed.
    structured,
};

// Reads `text` and `changed` (each compared document by document: tags,
// scalars, and members in order), as lines of a longer text that a line
// feed ends. With `resume_lines`, what the reading of `text` tells a later
// reading of a longer text that opens with it (where the reader reads it).
YamlJudgement judge_yaml_data(std::string_view text, std::string_view changed, YamlDataSought sought,
                              YamlResumeLines* resume_lines = nullptr);

// For a rewrite of blanks and line breaks only (a tidying): whether
// `changed` keeps the YAML data of `text`. True for the same text, a text
// whose lines do not look like a YAML document, or that loads as no data;
// else the reader's judgement, false where it cannot judge. Text that does
// not look so costs a byte scan of its lines. A document a command prints is
// read from the line after the command's line, where `changed` keeps it.
bool yaml_data_kept(std::string_view text, std::string_view changed);

}  // namespace zantibrel
