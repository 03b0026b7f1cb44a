// Texts a YAML reader accepts that are something else: log lines, tool records and prose.
#pragma once

#include <string_view>

#include <yaml-cpp/yaml.h>

namespace zantibrel {

// Text that a YAML reader accepts but that is another kind of text: log
// lines, a tool's records, prose. Rewriting it as a document would re-indent
// it, cut its lists and fold its words into keys.

// More than half of the non-empty lines among the first twenty are log
// lines: after an optional "- " they open with an epoch, a date or a clock
// time, or they carry a level word as a column of their own.
bool reads_as_log_lines(std::string_view text);

// The document is a tool's record rather than data: a version-control log
// entry (its first key "changeset" or "revno") or rows numbered one after
// another (an annotated listing: "1:", "2:", "3:" …).
bool reads_as_tool_record(const YAML::Node& document);

// The text opens with the first key of a version-control log entry
// ("changeset: " or "revno: "): whatever document a reader makes of it is
// such a record, so the reader need not be asked.
bool opens_with_log_entry_key(std::string_view text);

// A key of four or more words is a sentence, such as a panic message ending
// in a colon, not a name.
bool reads_as_prose_key(std::string_view key);

}  // namespace zantibrel
