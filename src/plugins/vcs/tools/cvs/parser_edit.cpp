// The cvs edit command parser.
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/vcs/tools/cvs/parser_commands.hpp"
#include "plugins/vcs/tools/cvs/parser_lines.hpp"
#include "plugins/vcs/shared/block_support/trimmed_lines.hpp"
#include "plugins/vcs/shared/document/vcs_path_token.hpp"

namespace zantibrel::vcs_cvs {

namespace {

constexpr std::string_view kEchoedEdit = "cvs edit ";
constexpr std::string_view kEditedBy = "edited by ";

// "edited(NAME)" for a line naming who edits the file, else "edited".
std::string edited_status_word(std::string_view line) {
    // The phrase may start anywhere in the line. Adding on the left of the comparison avoids
    // unsigned underflow: a line shorter than the phrase skips the loop.
    for (std::size_t at = 0; at + kEditedBy.size() <= line.size(); ++at) {
        if (starts_with_ignoring_ascii_case(line.substr(at), kEditedBy)) {
            // The name runs to the end of the line, so "a.c edited by ann" gives "edited(ann)".
            const std::string_view editor = trim_unicode_space(line.substr(at + kEditedBy.size()));
            if (editor.empty()) break;
            std::string word = "edited(";
            return word.append(editor).append(")");
        }
    }
    return "edited";
}

}  // namespace

// The echoed command adds no line of its own. Its path is only remembered, and a later echoed
// command with a usable path replaces it.
std::optional<VcsDocument> CvsEditParser::parse(std::string_view text) const {
    std::vector<VcsDocLine> lines;
    std::string echoed_path;
    for_each_trimmed_line(text, [&](std::string_view line) {
        if (line.starts_with(kEchoedEdit)) {
            const std::string_view path = trim_unicode_space(line.substr(kEchoedEdit.size()));
            if (!path.empty() && looks_like_vcs_path(path)) echoed_path.assign(path);
        } else if (const auto path = extract_any_quoted_path(line)) {
            // The path comes from the quotes and the status word from the whole line, so the two
            // are found independently of each other.
            lines.emplace_back(VcsDocLine::StatusWord{edited_status_word(line), std::string(*path)});
            echoed_path.clear();
        } else {
            // A raw line also makes the list non-empty. After "cvs edit a.c" and one unrecognised
            // line, only that line is returned and no "edit" entry is made up.
            lines.push_back(cvs_raw_line(line));
        }
    });
    // An edit that reports nothing still names its file.
    if (lines.empty() && !echoed_path.empty()) lines.emplace_back(VcsDocLine::StatusWord{"edit", echoed_path});
    return to_doc_if_any(std::move(lines));
}

}  // namespace zantibrel::vcs_cvs
