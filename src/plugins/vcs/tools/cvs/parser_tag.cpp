// The cvs tag command parser.
#include <utility>

#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/vcs/shared/block_support/block_line_scan.hpp"
#include "plugins/vcs/tools/cvs/line_tests.hpp"
#include "plugins/vcs/tools/cvs/parser_commands.hpp"
#include "plugins/vcs/tools/cvs/parser_lines.hpp"
#include "plugins/vcs/shared/block_support/trimmed_lines.hpp"

namespace zantibrel::vcs_cvs {

namespace {

// The words of a line one after another.
class WordCursor {
public:
    explicit WordCursor(std::string_view text) : rest_(trim_start_unicode_space(text)) {}

    // The next word; empty when none is left.
    std::string_view next() {
        const std::string_view word = text_before_space(rest_);
        rest_ = trim_start_unicode_space(rest_.substr(word.size()));
        return word;
    }

private:
    std::string_view rest_;
};

// The tag name of an echoed "cvs tag [options] NAME" line: the first word
// after the two that is no option. Both words are matched whole, in any case,
// so "cvs tag:" progress is no command.
std::optional<std::string_view> echoed_tag_name(std::string_view line) {
    WordCursor words(line);
    const std::string_view program = words.next();
    const std::string_view subcommand = words.next();
    if (program.size() != 3 || subcommand.size() != 3 || !equals_ignoring_ascii_case(program, "cvs") ||
        !equals_ignoring_ascii_case(subcommand, "tag")) {
        return std::nullopt;
    }
    for (std::string_view word = words.next(); !word.empty(); word = words.next()) {
        if (!word.starts_with('-')) return word;
    }
    return std::nullopt;
}

}  // namespace

std::optional<VcsDocument> CvsTagParser::parse(std::string_view text) const {
    std::vector<VcsDocLine> lines;
    std::string word = "tag";
    bool first = true;
    for_each_trimmed_line(text, [&](std::string_view line) {
        // The echoed command names the tag; a later command line names the
        // tag of the lines after it and stays where it stood.
        if (const auto name = echoed_tag_name(line)) {
            word.assign("tag(").append(*name).append(")");
            if (std::exchange(first, false)) return;
            lines.push_back(cvs_raw_line(line));
            return;
        }
        first = false;
        if (is_cvs_noise_line(line)) return leave_out(lines, kCvsNoteLines, line);
        if (const auto split = split_status_letter(line, "T")) {
            lines.emplace_back(VcsDocLine::StatusWord{word, std::string(split->rest)});
        } else if (const auto path = extract_any_quoted_path(line)) {
            lines.emplace_back(VcsDocLine::StatusWord{word, std::string(*path)});
        } else {
            lines.push_back(cvs_raw_line(line));
        }
    });
    return to_doc_if_any(std::move(lines));
}

}  // namespace zantibrel::vcs_cvs
