// hg changeset records, one line per record: the reader of log, heads, parents, incoming, outgoing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/vcs/shared/document/document.hpp"

namespace zantibrel::vcs_hg {

// The changeset records of hg log, heads, parents, incoming and outgoing: one
// line per record packing its fields as "CH:… BR:… OW:… DT:… CM:…", and
// one line for every other line of the text. The first line, when it begins
// in any ASCII case with `echo` (written in lower case: the echoed command),
// is the caller's; hg's "searching for changes" is counted where it stood.
std::vector<VcsDocLine> parse_hg_changeset_like_records(std::string_view text, std::string_view echo);

// The kind of hg's notes of a transfer at work ("searching for changes",
// "adding manifests"), counted where they stood.
inline constexpr std::string_view kHgTransferNoteLines = "hg transfer note";

// The text with a line feed put before every "changeset:" that continues a
// line and is followed by a rev:hash word, so that each record opens a line.
std::string enforce_hg_changeset_boundaries(std::string_view text);

// The rest of the line after `prefix`, without its leading white space; none
// when the line does not begin with the prefix.
std::optional<std::string_view> strip_hg_field_prefix(std::string_view line, std::string_view prefix);

// A "user:" value as "@" and its mail name ("Ann Lee <ann@x>" is "@ann"),
// else the value without white space at its ends.
std::string extract_hg_author(std::string_view value);

}  // namespace zantibrel::vcs_hg
