// Byte counts in short units, file-pair headers and revision lines compacted in version-control output.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "plugins/vcs/shared/block_support/vcs_block_input.hpp"

namespace zantibrel {

// A byte count written in short units: counts up to 1023 as "{n}B", larger
// ones in K, M, G or T ("1.2K" for 1280). The digits may carry thousands
// commas and a leading '+'; none when they are no count of 64 bits.
std::optional<std::string> format_human_size(std::string_view digits);

// Byte counts ("2048 bytes" to "2K") and the values of size fields, in text
// ("size: 2048") and in JSON ("\"fileSize\": 2048"), in short units; a value
// stays as written where its short form would be longer, and a count the
// short units already wrote ("1024.0K") is not read again. The lines of a
// diff hunk are content and stay as written.
std::string compact_generic_vcs_output(std::string_view text);

// The two sides of a "==== left - right ====" header naming files or
// revisions, at least one of them holding a '#'.
std::optional<std::pair<std::string_view, std::string_view>> parse_file_pair_header(std::string_view line);

// The compacted diff with the revisions that the raw output compared, as
// short notes ("revs: 12 -> 15", "old-rev: 120", "new-rev: working-copy"),
// where a diff compactor dropped the lines naming them: the notes it does
// not already hold go just after its echoed command line, or at its top.
// Unchanged (byte for byte) when there is no such note.
std::string compact_revision_lines(std::string_view input, std::string compacted);

// For the output of "p4 diff2" whose compacted diff names no depot revision
// any more: a "revs: {left} -> {right}" note from its "====" header, placed
// as compact_revision_lines places its notes. `input` is the slice with its
// echoed command as already read.
std::string add_p4_diff2_revision_note(const VcsBlockInput& input, std::string compacted);

}  // namespace zantibrel
