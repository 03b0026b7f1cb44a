// Whether a text given back in another form loads to the YAML data the text loads to, the YAML reader the judge.
#pragma once

#include <string>
#include <string_view>

namespace zantibrel {

// The most text the reader is handed for one judgement: past it the
// judgement cannot be made, and the caller gives its text back as written.
inline constexpr std::size_t kMaxYamlJudgedBytes = 256 * 1024;

// What the reader makes of a text given back in another form.
enum class YamlJudgement {
    // The text loads as YAML data (a stream whose first document is a
    // mapping or a sequence), and the other form loads to the same.
    same_data,
    // The text loads as YAML data; the other form loads to other data, or
    // to none.
    other_data,
    // The text is no YAML data: a lone scalar (a line of text, not a
    // document), or a text holding a character YAML refuses.
    no_data,
    // The reader refuses the text, or it is past the reader's budget: no
    // judgement can be made.
    unreadable,
};

// Reads `text` and `changed` (each compared document by document: tags,
// scalars, and members in order), as lines of a longer text that a line
// feed ends.
YamlJudgement judge_yaml_data(std::string_view text, std::string_view changed);

// What a compaction writes of `text`: `rewritten` where it keeps the YAML
// data of a text whose lines look like a YAML document, else (also where
// the reader cannot judge) `text` as written. Text that does not look so
// costs a byte scan of its lines.
std::string kept_unless_yaml_data_changes(std::string_view text, std::string rewritten);

}  // namespace zantibrel
