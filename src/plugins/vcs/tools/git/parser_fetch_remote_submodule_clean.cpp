// The git fetch, remote, submodule and clean command parsers.
#include "plugins/vcs/tools/git/parser_fetch_remote_submodule_clean.hpp"

#include <cstddef>
#include <string>

#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/vcs/shared/document/inline_whitespace.hpp"
#include "plugins/vcs/tools/git/parser_line_helpers.hpp"
#include "plugins/vcs/tools/git/parser_line_rules.hpp"

namespace zantibrel::vcs_git {

namespace {

// Turns the output of git fetch, remote, submodule and clean into document lines. Fetch leaves all
// its work to parse_git_report_lines, while remote and clean use rules without memory. Submodule
// output needs a count kept across lines, so one GitSubmoduleWalk serves one parse and must see
// the lines in their order; this limit holds for each submodule's summary, not for the whole
// output.
constexpr std::size_t kSummaryLinesShown = 5;

std::string_view without_trailing_quotes(std::string_view text) {
    while (text.ends_with('\'')) text.remove_suffix(1);
    return text;
}

std::string_view without_leading_quotes(std::string_view text) {
    while (text.starts_with('\'')) text.remove_prefix(1);
    return text;
}

// "Submodule path '{path}': checked out '{id}'" -> "{path} @{id}".
std::optional<VcsDocLine> checkout_line(std::string_view line) {
    constexpr std::string_view kOpening = "Submodule path '";
    // The marker begins with the path's closing quote, so a quote inside the path does not end it.
    // "Submodule path 'lib/a': checked out '1a2b3c4'" gives "lib/a @1a2b3c4".
    constexpr std::string_view kCheckedOut = "': checked out '";
    if (!line.starts_with(kOpening)) return std::nullopt;
    const std::string_view rest = line.substr(kOpening.size());
    const std::size_t marker = rest.find(kCheckedOut);
    if (marker == std::string_view::npos) return std::nullopt;
    return VcsDocLine::Raw{std::string(rest.substr(0, marker)) + " @" +
                           std::string(without_trailing_quotes(rest.substr(marker + kCheckedOut.size())))};
}

// "Submodule '{name}' (url) registered for path '{path}'" -> "{name}" and the
// text after the name's closing quote, which keeps the blank that opened it.
std::optional<VcsDocLine> registration_line(std::string_view line) {
    constexpr std::string_view kOpening = "Submodule '";
    if (!line.starts_with(kOpening)) return std::nullopt;
    const std::string_view rest = line.substr(kOpening.size());
    const std::size_t quote = rest.find('\'');
    if (quote == std::string_view::npos) return std::nullopt;
    // The cut starts at the closing quote, which shields the blank behind it from the trim.
    // "Submodule 'lib' (url) registered for path 'lib'" thus gives "lib", two blanks, then "(url)
    // registered for path 'lib'", its last quote kept.
    return VcsDocLine::Raw{std::string(rest.substr(0, quote)) + " " +
                           std::string(without_leading_quotes(trim_unicode_space(rest.substr(quote))))};
}

class GitSubmoduleWalk {
public:
    std::optional<VcsDocLine> read(std::string_view line) {
        // The two exact forms are tried before the plain "Submodule " test, which would match both
        // and leave them unshortened. Any of the three starts a new count.
        if (auto header = checkout_line(line)) return restart_count(std::move(*header));
        if (auto header = registration_line(line)) return restart_count(std::move(*header));
        if (line.starts_with("Submodule ")) return restart_count(raw_line(line));
        if (line.starts_with('<') || line.starts_with('>')) return summary_line(line);
        return raw_line(line);
    }

private:
    VcsDocLine restart_count(VcsDocLine header) {
        summary_lines_ = 0;
        return header;
    }

    // The first lines of a submodule's summary stand; the rest are counted.
    VcsDocLine summary_line(std::string_view line) {
        // The count rises before the comparison, so lines one to five are shown and the sixth is
        // the first left out.
        if (++summary_lines_ <= kSummaryLinesShown) return raw_line(line);
        return left_out_line(kSummaryLines, line);
    }

    static constexpr std::string_view kSummaryLines = "git submodule summary";

    std::size_t summary_lines_ = 0;
};

}  // namespace

std::optional<VcsDocument> GitFetchParser::parse(std::string_view text) const { return parse_git_report_lines(text); }

std::optional<VcsDocument> GitRemoteParser::parse(std::string_view text) const {
    return parse_git_lines(text, [](std::string_view line) -> std::optional<VcsDocLine> {
        return VcsDocLine::Raw{collapse_inline_whitespace(line)};
    });
}

std::optional<VcsDocument> GitSubmoduleParser::parse(std::string_view text) const {
    GitSubmoduleWalk walk;
    // The walk is captured by reference, so the count made on one line is still there for the
    // next.
    return parse_git_lines(text, [&](std::string_view line) { return walk.read(line); });
}

std::optional<VcsDocument> GitCleanParser::parse(std::string_view text) const {
    return parse_git_lines(text, [](std::string_view line) -> std::optional<VcsDocLine> {
        constexpr std::string_view kRemoving = "Removing ";
        constexpr std::string_view kWouldRemove = "Would remove ";
        // "Removing build/" is labelled "D " and a dry run's "Would remove build/" is labelled "?
        // ", so the two stay distinct once the words are gone.
        if (line.starts_with(kRemoving)) return labelled_raw_line("D ", line.substr(kRemoving.size()));
        if (line.starts_with(kWouldRemove)) return labelled_raw_line("? ", line.substr(kWouldRemove.size()));
        return raw_line(line);
    });
}

}  // namespace zantibrel::vcs_git
