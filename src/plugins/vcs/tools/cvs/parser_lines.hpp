// The line functions the cvs command parsers share: status letters, quoted paths, path and raw lines.
#pragma once

#include <optional>
#include <string_view>

#include "plugins/vcs/shared/document/document.hpp"

namespace zantibrel::vcs_cvs {

// The line functions the cvs command parsers share. Lines come trimmed.

// A status letter and what follows it.
struct StatusLetterSplit {
    std::string_view letter;
    std::string_view rest;
};

// "U a.c" as "U" and "a.c": a first word of one byte among `letters`, and a
// rest that is not blank.
std::optional<StatusLetterSplit> split_status_letter(std::string_view line, std::string_view letters);

// The path between the first `open` and the first `close` after it, trimmed,
// when it reads as a path.
std::optional<std::string_view> extract_quoted_path(std::string_view line, char open, char close);

// The first path quoted as `a.c', 'a.c' or "a.c", tried in that order; none
// on a line that reports trouble, which names a file without being a record
// of it ("cvs tag: cannot open 'x.dat': Permission denied").
std::optional<std::string_view> extract_any_quoted_path(std::string_view line);

// A line that is only a path, as a path without status letter.
std::optional<VcsDocLine> cvs_path_line(std::string_view line);

// A line the parsers do not read, with its white space runs made single blanks.
VcsDocLine cvs_raw_line(std::string_view line);

}  // namespace zantibrel::vcs_cvs
