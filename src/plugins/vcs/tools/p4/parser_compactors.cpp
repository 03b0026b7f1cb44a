// The p4 compactors that run a command parser: dirs, info, where, labels, resolve and revert.
#include "plugins/vcs/tools/p4/parser_compactors.hpp"

#include <algorithm>
#include <vector>

#include "base/utils/line_rules.hpp"
#include "base/utils/unicode_space.hpp"
#include "base/utils/utf8.hpp"
#include "plugins/vcs/shared/block_support/echo_line_rule.hpp"
#include "plugins/vcs/tools/p4/rendering.hpp"
#include "plugins/vcs/tools/p4/parser_commands.hpp"
#include "plugins/vcs/tools/p4/parser_line_functions.hpp"

namespace zantibrel::vcs_p4 {

namespace {

std::string compact_with_parser(const VcsCommandParser& parser, std::string_view text) {
    return apply_echo_line_rule(text, process_parser(parser, text));
}

// The longest start two texts share, never ending inside a character.
std::string_view common_prefix(std::string_view a, std::string_view b) {
    const auto differ = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return a.substr(0, floor_char_boundary(a, static_cast<std::size_t>(differ.first - a.begin())));
}

// The directory every depot line lies in, up to and including its last "/";
// none when the lines share no more than the leading "//".
std::optional<std::string_view> depot_root(const std::vector<std::string_view>& lines,
                                           const std::vector<std::size_t>& depot_lines) {
    std::string_view prefix = trim_unicode_space(lines[depot_lines.front()]);
    for (const std::size_t index : depot_lines) prefix = common_prefix(prefix, trim_unicode_space(lines[index]));
    const std::size_t slash = prefix.rfind('/');
    if (slash == std::string_view::npos || slash < 2) return std::nullopt;
    return prefix.substr(0, slash + 1);
}

// The listing with its root written once and taken off each depot line.
std::string write_under_root(const std::vector<std::string_view>& lines, const std::vector<std::size_t>& depot_lines,
                             std::string_view root) {
    std::string written = "root: ";
    written.append(root).push_back('\n');
    auto next_depot = depot_lines.begin();
    for (std::size_t index = 0; index < lines.size(); ++index) {
        std::string_view line = trim_unicode_space(lines[index]);
        const bool depot = next_depot != depot_lines.end() && *next_depot == index;
        if (depot) ++next_depot;
        if (depot && line.starts_with(root)) {
            line.remove_prefix(root.size());
            while (line.starts_with('/')) line.remove_prefix(1);
            if (line.empty()) line = ".";
        }
        written.append(line).push_back('\n');
    }
    return written;
}

std::string factor_depot_root(std::string rendered) {
    const std::vector<std::string_view> lines = split_lines_crlf_or_lf(rendered);
    if (lines.size() < 2) return rendered;
    const std::vector<std::size_t> depot_lines = depot_path_line_indices(lines);
    if (depot_lines.size() < 2) return rendered;
    const auto root = depot_root(lines, depot_lines);
    if (!root) return rendered;
    std::string under_root = write_under_root(lines, depot_lines, *root);
    return under_root.size() < rendered.size() ? under_root : rendered;
}

// "r1 a/b 12:34:56 x" gives "r1 a/b 12:34 x": a label line whose second word
// is a path and whose third is a time of day "hh:mm:ss".
bool has_label_time(const std::vector<std::string_view>& words) {
    return words.size() >= 4 && words[1].find('/') != std::string_view::npos && words[2].size() == 8 &&
           std::count(words[2].begin(), words[2].end(), ':') == 2;
}

void append_label_line(std::string_view line, std::string& out) {
    const std::vector<std::string_view> words = split_unicode_space(line);
    if (!has_label_time(words)) {
        out.append(line);
        return;
    }
    for (std::size_t index = 0; index < words.size(); ++index) {
        if (index != 0) out.push_back(' ');
        out.append(index == 2 ? truncate_utf8(words[index], 5) : words[index]);
    }
}

}  // namespace

std::string compact_p4_info(std::string_view text) { return compact_with_parser(kP4InfoParser, text); }

std::string compact_p4_where(std::string_view text) { return compact_with_parser(kP4WhereParser, text); }

std::string compact_p4_revert(std::string_view text) { return compact_with_parser(kP4RevertParser, text); }

std::string compact_p4_resolve(std::string_view text) { return compact_with_parser(kP4ResolveParser, text); }

std::string compact_p4_dirs(std::string_view text) {
    return apply_echo_line_rule(text, factor_depot_root(process_parser(kP4DirsParser, text)));
}

std::string compact_p4_labels(std::string_view text) {
    const std::string rendered = process_parser(kP4LabelsParser, text);
    std::string shortened;
    shortened.reserve(rendered.size() + 1);
    for (const std::string_view line : split_lines_crlf_or_lf(rendered)) {
        append_label_line(line, shortened);
        shortened.push_back('\n');
    }
    // The final line feed stays as the input had it.
    if (!text.ends_with('\n') && shortened.ends_with('\n')) shortened.pop_back();
    return apply_echo_line_rule(text, shortened.size() < text.size() ? shortened : std::string(text));
}

}  // namespace zantibrel::vcs_p4
