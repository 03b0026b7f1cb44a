// Whether a text given back in another form loads to the YAML data the text loads to, the YAML reader the judge.
#pragma once

#include <string>
#include <string_view>

namespace zantibrel {

// The most text the reader is handed for one judgement: past it the
// judgement cannot be made, and the caller gives its text back as written.
inline constexpr std::size_t kMaxYamlJudgedBytes = 256 * 1024;

// Whether the text loads as YAML data: a stream whose first document is a
// mapping or a sequence (a lone scalar is a line of text, not a document),
// within the reader's nesting limit.
bool loads_as_yaml_collection(std::string_view text);

// Whether `changed` loads to the same data as `text` (each document's tags,
// scalars, and members in order), where `text` loads as YAML data: true
// where it does not (there is no data to keep), false where `changed` no
// longer loads or either is past the reader's budget. Each is read as the
// lines of a longer text, ended by a line feed.
bool keeps_yaml_data(std::string_view text, std::string_view changed);

// What a compaction writes of `text`: `rewritten` where it keeps the YAML
// data of a text whose lines look like a YAML document, else `text` as
// written. Text that does not look so costs a byte scan of its lines.
std::string kept_unless_yaml_data_changes(std::string_view text, std::string rewritten);

}  // namespace zantibrel
