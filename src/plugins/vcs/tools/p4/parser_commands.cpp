// The p4 command parsers: dirs, where, labels, resolve and revert.
#include "plugins/vcs/tools/p4/parser_commands.hpp"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "base/utils/ascii_classes.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/plugin_support/text_helpers.hpp"
#include "plugins/vcs/shared/document/inline_whitespace.hpp"
#include "plugins/vcs/tools/p4/parser_line_functions.hpp"

namespace zantibrel::vcs_p4 {

namespace {

using Lines = std::vector<VcsDocLine>;

// Runs `rule` over every line but the echoed command (the first line, when
// `is_echo` says it is); `rule` appends what the line becomes.
template <class IsEcho, class Rule>
std::optional<VcsDocument> parse_lines(std::string_view text, IsEcho is_echo, Rule rule) {
    Lines lines;
    bool first = true;
    for_each_trimmed_line(text, [&](std::string_view line) {
        if (!(std::exchange(first, false) && is_echo(line))) rule(line, lines);
    });
    return to_doc_if_any(std::move(lines));
}

// The dirs, where and labels commands echo with their arguments, so any line
// that starts with the command is the echo.
auto echo_starting_with(std::string_view lower_command) {
    return [lower_command](std::string_view line) { return starts_with_ignoring_ascii_case(line, lower_command); };
}

// The revert and resolve commands print lines that start like their echo
// ("p4 revert //depot/a.c" is no echo): only the bare command is dropped.
auto echo_equal_to(std::string_view lower_command) {
    return [lower_command](std::string_view line) { return equals_ignoring_ascii_case(line, lower_command); };
}

VcsDocLine text_line(std::string_view text) { return VcsDocLine::Text{std::string(text)}; }

VcsDocLine squeezed_line(std::string_view text) { return VcsDocLine::Text{collapse_inline_whitespace(text)}; }

// "//depot/a/x.c //ws/a/x.c /home/ann/my ws/a/x.c": depot, client and local
// path; the local one is the rest of the line, blanks and all.
bool push_where_mapping(std::string_view line, Lines& lines) {
    const auto depot = split_leading_token(line);
    if (!depot) return false;
    const auto client = split_leading_token(depot->rest);
    if (!client || !is_depot_path(depot->token) || !is_depot_path(client->token) || client->rest.empty()) return false;
    lines.emplace_back(VcsDocLine::StatusWord{"depot", std::string(depot->token)});
    lines.emplace_back(VcsDocLine::StatusWord{"client", std::string(client->token)});
    lines.emplace_back(VcsDocLine::StatusWord{"local", std::string(client->rest)});
    return true;
}

struct LabelParts {
    std::string_view head;
    std::string_view description;
};

// The words of a label line and its quoted description. A description left
// open by a single quote runs to the end of the line, so no text is lost.
LabelParts split_label_rest(std::string_view rest) {
    const std::size_t open = rest.find('\'');
    if (open == std::string_view::npos) return {rest, {}};
    const std::size_t close = rest.rfind('\'');
    const std::string_view head = trim_unicode_space(rest.substr(0, open));
    const std::string_view quoted = close == open ? rest.substr(open + 1) : rest.substr(open + 1, close - open - 1);
    return {head, trim_unicode_space(quoted)};
}

// A time of day such as "10:30:00" or "10:30:00+02".
bool looks_like_time_of_day(std::string_view word) {
    const bool time_bytes = std::all_of(word.begin(), word.end(), [](char c) {
        return is_ascii_digit(c) || c == '+' || c == '-' || c == '.' || c == ':';
    });
    const auto digits = std::count_if(word.begin(), word.end(), is_ascii_digit);
    return word.size() >= 4 && contains(word, ":") && time_bytes && digits >= 4;
}

// "Label rel-1.0 2024/01/15 'Release one. '" as "Label rel-1.0 2024/01/15
// Release one.": name, date, a time of day, a fourth word, the description.
std::optional<std::string> rebuild_label_line(std::string_view line) {
    const LabelParts parts = split_label_rest(trim_unicode_space(line.substr(6)));
    const std::vector<std::string_view> words = split_unicode_space(parts.head);
    if (words.size() < 2) return std::nullopt;
    std::string rebuilt = "Label ";
    rebuilt.append(words[0]).append(" ").append(words[1]);
    if (words.size() > 2 && looks_like_time_of_day(words[2])) rebuilt.append(" ").append(words[2]);
    if (words.size() > 3) rebuilt.append(" ").append(words[3]);
    if (!parts.description.empty()) rebuilt.append(" ").append(parts.description);
    return rebuilt;
}

// How a file was resolved: "//ws/a.c - resolved using theirs" gives
// "theirs", "//ws/b.c - skipped" gives "skip".
std::optional<VcsDocLine> resolve_method_line(std::string_view line) {
    const auto split = split_depot_path_detail(line);
    if (!split) return std::nullopt;
    const std::string_view message = split->detail;
    constexpr std::string_view kResolvedUsing = "resolved using ";
    if (starts_with_ignoring_ascii_case(message, kResolvedUsing)) {
        // Only the prefix as p4 writes it is cut: a method spelled otherwise
        // is kept whole rather than guessed at.
        std::string_view method =
            trim_unicode_space(message.starts_with(kResolvedUsing) ? message.substr(kResolvedUsing.size()) : message);
        while (method.starts_with('"')) method.remove_prefix(1);
        while (method.ends_with('"')) method.remove_suffix(1);
        while (method.starts_with('\'')) method.remove_prefix(1);
        while (method.ends_with('\'')) method.remove_suffix(1);
        return VcsDocLine::StatusWord{method.empty() ? "resolve" : std::string(method), std::string(split->path)};
    }
    if (starts_with_ignoring_ascii_case(message, "skipped")) {
        return VcsDocLine::StatusWord{"skip", std::string(split->path)};
    }
    return std::nullopt;
}

// "Summary: 3 files resolved, 1 conflict remaining." as "Summary: 3
// resolved, 1 conflict".
std::optional<VcsDocLine> resolve_summary_line(std::string_view line) {
    if (!contains_ignoring_ascii_case(line, "resolved") || !contains_ignoring_ascii_case(line, "conflict")) {
        return std::nullopt;
    }
    std::string_view summary = line;
    while (summary.ends_with('.')) summary.remove_suffix(1);
    std::string shorter = replace_every(summary, " files ", " ");
    shorter = replace_every(shorter, " conflict remaining", " conflict");
    shorter = replace_every(shorter, " conflicts remaining", " conflicts");
    return VcsDocLine::Text{std::move(shorter)};
}

}  // namespace

std::optional<VcsDocument> P4DirsParser::parse(std::string_view text) const {
    return parse_lines(text, echo_starting_with("p4 dirs"), [](std::string_view line, Lines& lines) {
        if (line.starts_with("//")) {
            lines.emplace_back(VcsDocLine::StatusPath{"", std::string(line)});
        } else {
            lines.push_back(text_line(line));
        }
    });
}

std::optional<VcsDocument> P4WhereParser::parse(std::string_view text) const {
    return parse_lines(text, echo_starting_with("p4 where"), [](std::string_view line, Lines& lines) {
        if (!push_where_mapping(line, lines)) lines.push_back(text_line(line));
    });
}

std::optional<VcsDocument> P4LabelsParser::parse(std::string_view text) const {
    return parse_lines(text, echo_starting_with("p4 labels"), [](std::string_view line, Lines& lines) {
        const auto rebuilt = line.starts_with("Label ") ? rebuild_label_line(line) : std::nullopt;
        lines.push_back(rebuilt ? VcsDocLine::Text{*rebuilt} : text_line(line));
    });
}

std::optional<VcsDocument> P4RevertParser::parse(std::string_view text) const {
    return parse_lines(text, echo_equal_to("p4 revert"), [](std::string_view line, Lines& lines) {
        const auto split = split_depot_path_detail(line);
        if (split && equals_ignoring_ascii_case(split->detail, "reverted")) {
            lines.emplace_back(VcsDocLine::StatusPath{"R", std::string(split->path)});
        } else if (auto count = parse_files_count_line(line, "reverted")) {
            lines.emplace_back(VcsDocLine::Text{std::move(*count)});
        } else {
            lines.push_back(squeezed_line(line));
        }
    });
}

std::optional<VcsDocument> P4ResolveParser::parse(std::string_view text) const {
    return parse_lines(text, echo_equal_to("p4 resolve"), [](std::string_view line, Lines& lines) {
        if (auto method = resolve_method_line(line)) {
            lines.push_back(std::move(*method));
        } else if (auto summary = resolve_summary_line(line)) {
            lines.push_back(std::move(*summary));
        } else {
            lines.push_back(squeezed_line(line));
        }
    });
}

}  // namespace zantibrel::vcs_p4
