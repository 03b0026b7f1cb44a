// The cvs commit command parser: checked-in files and their revisions.
#include <algorithm>

#include "base/utils/ascii_classes.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/vcs/tools/cvs/parser_commands.hpp"
#include "plugins/vcs/tools/cvs/parser_lines.hpp"
#include "plugins/vcs/shared/block_support/trimmed_lines.hpp"
#include "plugins/vcs/shared/document/vcs_path_token.hpp"

namespace zantibrel::vcs_cvs {

namespace {

// The closing blank is part of the match, so a trimmed line of just "Checking in" opens no entry.
// Case counts too.
constexpr std::string_view kCheckingIn = "Checking in ";

// The file a "Checking in a.c;" line names, when it reads as a path.
std::optional<std::string_view> checked_in_path(std::string_view line) {
    if (!line.starts_with(kCheckingIn)) return std::nullopt;
    std::string_view path = line.substr(kCheckingIn.size());
    while (path.ends_with(';')) path.remove_suffix(1);
    // Trimming follows the loss of the semicolons because a blank may stand before them: "a.c ;"
    // becomes "a.c " and then "a.c".
    path = trim_unicode_space(path);
    if (path.empty() || !looks_like_vcs_path(path)) return std::nullopt;
    return path;
}

// "1.2" or "1.2.4_1": digits, dots and underscores, at least one dot.
bool is_revision(std::string_view line) {
    // The dot test turns away a plain number such as "12", and also an empty line, for which
    // all_of alone would be true.
    return line.find('.') != std::string_view::npos &&
           std::all_of(line.begin(), line.end(), [](char c) { return is_ascii_digit(c) || c == '.' || c == '_'; });
}

}  // namespace

// An entry whose revision never came is written with the word "checkin" instead. Without a path
// nothing is appended and the revision is left as it is.
void flush_cvs_commit_entry(std::vector<VcsDocLine>& lines, std::string& path, std::string& revision) {
    if (path.empty()) return;
    lines.emplace_back(
        VcsDocLine::StatusWord{revision.empty() ? std::string("checkin") : std::move(revision), std::move(path)});
    // A moved-from string has no promised value, so both are cleared explicitly. The parser tests
    // path.empty() to learn whether an entry is open, and a leftover revision would pass to the
    // next file.
    path.clear();
    revision.clear();
}

// A pending path marks an open entry. "Checking in src/a.c;", "1.2", "done" sets the path, then
// the revision, then writes StatusWord{"1.2", "src/a.c"} followed by the message "done".
std::optional<VcsDocument> CvsCommitParser::parse(std::string_view text) const {
    std::vector<VcsDocLine> lines;
    std::string path;
    std::string revision;
    for_each_trimmed_line(text, [&](std::string_view line) {
        if (const auto checked_in = checked_in_path(line)) {
            flush_cvs_commit_entry(lines, path, revision);
            path.assign(*checked_in);
        } else if (!path.empty() && revision.empty() && is_revision(line)) {
            revision.assign(line);
        } else if (!path.empty()) {
            // The entry goes out before its closing line to keep the input's order. A second
            // revision-like line also ends up here, since the branch above takes one only while
            // the revision is empty.
            flush_cvs_commit_entry(lines, path, revision);
            lines.emplace_back(VcsDocLine::Message{std::string(line)});
        } else if (auto path_line = cvs_path_line(line)) {
            lines.push_back(std::move(*path_line));
        } else {
            lines.push_back(cvs_raw_line(line));
        }
    });
    // Output that stops right after a path or revision has no closing line to flush the entry, so
    // this call keeps the last file.
    flush_cvs_commit_entry(lines, path, revision);
    return to_doc_if_any(std::move(lines));
}

}  // namespace zantibrel::vcs_cvs
