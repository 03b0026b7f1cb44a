// Reading "paths: " legend lines, and rewriting their text under shared directories.

#include "core/path_optimizer/path_legend_rewrite.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/path_optimizer/directory_grouping.hpp"
#include "core/path_optimizer/legend_expansion.hpp"
#include "core/path_optimizer/legend_folding.hpp"
#include "core/path_optimizer/legend_order.hpp"
#include "core/path_optimizer/path_line.hpp"
#include "base/utils/line_rules.hpp"
#include "base/utils/unicode_space.hpp"

namespace zantibrel {

namespace {

// Gathers the "paths: " lines of a text into one legend, writes their paths out in the other
// lines, then groups the path lines anew by shared directory. Control runs through
// optimize_path_legend in up to two rounds: the first groups full paths, the second groups lines
// that already start with a placeholder of the first. Both rounds work on the same vector of
// lines, overwriting them in place, and append to the same new legend. Folding and writing that
// legend come last, because only the finished text shows which placeholders it still uses.
constexpr std::string_view kLegendStart = "paths: ";

// The "{placeholder}={path}" pieces of one legend line that define a path
// placeholder; malformed pieces are passed over.
void read_legend_line(std::string_view entries, std::vector<LegendEntry>& legend) {
    while (!entries.empty()) {
        const std::size_t semicolon = std::min(entries.find(';'), entries.size());
        const std::string_view piece = trim_unicode_space(entries.substr(0, semicolon));
        // The last piece has no ';' after it, so semicolon equals the size and one more would run
        // past the end; the limit empties the view and ends the loop.
        entries.remove_prefix(std::min(semicolon + 1, entries.size()));
        // Cut at the first '=', so a path may hold further ones: "$P1=a=b.c" gives the value
        // "a=b.c".
        const std::size_t equals = piece.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view key = trim_unicode_space(piece.substr(0, equals));
        const std::string_view value = trim_unicode_space(piece.substr(equals + 1));
        // "$P" alone names no placeholder.
        if (key.size() > 2 && key.starts_with("$P") && !value.empty()) {
            legend.push_back(LegendEntry{std::string(key), std::string(value)});
        }
    }
}

// Of several definitions of one placeholder, the first one in the text wins.
void order_and_deduplicate(std::vector<LegendEntry>& legend) {
    std::stable_sort(legend.begin(), legend.end(), [](const LegendEntry& a, const LegendEntry& b) {
        return placeholder_number(a.placeholder) < placeholder_number(b.placeholder);
    });
    const auto same_key = [](const LegendEntry& a, const LegendEntry& b) { return a.placeholder == b.placeholder; };
    legend.erase(std::unique(legend.begin(), legend.end(), same_key), legend.end());
}

// The line's index is kept with its parts because skipped lines make positions in the result
// differ from positions in the text; apply_grouping writes back by that index. The entries own
// copies of their paths, so overwriting a line leaves its entry intact.
template <typename Accept>
std::vector<PathEntry> path_entries(const std::vector<std::string>& lines, Accept accept) {
    std::vector<PathEntry> entries;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        std::optional<PathLine> line = parse_path_line(lines[index]);
        if (line && accept(line->path)) entries.push_back(PathEntry{std::move(*line), index});
    }
    return entries;
}

bool holds_slash(std::string_view path) { return path.find('/') != std::string_view::npos; }

// Writes every grouped line as status, placeholder, '/', the rest of its
// path and annotation; numbers the placeholders on from `first_number` and
// adds their definitions to the legend.
void apply_grouping(const std::vector<PathEntry>& entries, const DirectoryGrouping& grouping, std::size_t first_number,
                    std::vector<std::string>& lines, std::vector<LegendEntry>& legend) {
    const auto placeholder = [&](std::size_t position) { return "$P" + std::to_string(first_number + position); };
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!grouping.assignment[i]) continue;
        const PathLine& line = entries[i].line;
        const std::string_view directory = grouping.directories[*grouping.assignment[i]];
        // Counts on the directory being followed by '/' in the path; the extra one skips that
        // slash, which is written again below. With directory "src/core", "src/core/a.c" leaves
        // "a.c".
        const std::string_view rest = std::string_view(line.path).substr(directory.size() + 1);
        lines[entries[i].line_index] =
            line.status + placeholder(*grouping.assignment[i]) + "/" + std::string(rest) + line.annotation;
    }
    for (std::size_t position = 0; position < grouping.directories.size(); ++position) {
        legend.push_back(LegendEntry{placeholder(position), std::string(grouping.directories[position])});
    }
}

std::string legend_line(const std::vector<LegendEntry>& legend) {
    std::vector<std::string> written;
    written.reserve(legend.size());
    for (const LegendEntry& entry : legend) written.push_back(entry.placeholder + "=" + entry.value);
    // Sorting goes by the number, not by the text, so "$P2" is listed before "$P10".
    std::stable_sort(written.begin(), written.end(),
                     [](const std::string& a, const std::string& b) { return compare_legend_entry_ids(a, b); });
    return write_legend_line(written);
}

}  // namespace

std::string write_legend_line(const std::vector<std::string>& entries) {
    std::string line(kLegendStart);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i > 0) line += "; ";
        line += entries[i];
    }
    line += '\n';
    return line;
}

std::string optimize_path_legend(std::string_view text, const PathOptimizerConfig& config) {
    if (!config.enabled) return std::string(text);
    std::vector<std::string_view> body;
    std::vector<LegendEntry> legend;
    for (const std::string_view line : split_lines_crlf_or_lf(text)) {
        if (line.starts_with(kLegendStart)) {
            read_legend_line(line.substr(kLegendStart.size()), legend);
        } else {
            body.push_back(line);
        }
    }
    // Without a single usable entry the text goes back exactly as it came, even if it holds a
    // malformed legend line.
    if (legend.empty()) return std::string(text);
    order_and_deduplicate(legend);

    // The expanded text goes once its lines are copied out: a slice's text
    // is held no more times than it must be.
    std::vector<std::string> lines;
    {
        // The old legend is used up here: from now on the lines carry written-out paths, so the
        // new placeholders can be numbered from 1.
        const std::string expanded = expand_legend(join_lines(body), std::move(legend));
        for (const std::string_view line : split_lines_crlf_or_lf(expanded)) lines.emplace_back(line);
    }

    const std::vector<PathEntry> entries = path_entries(lines, holds_slash);
    if (entries.empty()) return join_lines(lines);
    const DirectoryGrouping first = choose_directory_groups(
        entries, GroupingRule{config.min_group_paths, 0, config.directory_token_overhead, false});
    if (first.directories.empty() || static_cast<std::uint64_t>(first.total_score) < config.min_total_savings) {
        return join_lines(lines);
    }
    std::vector<LegendEntry> new_legend;
    apply_grouping(entries, first, 1, lines, new_legend);

    if (config.nested_groups) {
        // Parsed again because the first round changed the lines: "M src/core/a.c" may now read "M
        // $P1/core/a.c", which lets "$P1/core" be chosen as a directory. Lines the first round
        // left alone do not start with a placeholder and stay out.
        const std::vector<PathEntry> nested_entries = path_entries(lines, [](std::string_view path) {
            return path.size() > 1 && path.starts_with("$P") && holds_slash(path);
        });
        const DirectoryGrouping nested = choose_directory_groups(
            nested_entries, GroupingRule{config.min_nested_group_paths, config.nested_token_extra_cost, 0, true});
        // Numbers carry on after the first round: with three directories there, the first nested
        // one is "$P4".
        apply_grouping(nested_entries, nested, first.directories.size() + 1, lines, new_legend);
    }

    std::string result = join_lines(lines);
    // The legend must begin a line of its own, since a line is recognised as one only by how it
    // starts.
    if (result.empty() || !result.ends_with('\n')) result += '\n';
    // If "$P1=src" is now used only inside "$P2=$P1/core", the legend shrinks to "$P2=src/core".
    // Numbers may therefore have gaps afterwards.
    fold_unused_legend_entries(new_legend, result);
    return result + legend_line(new_legend);
}

}  // namespace zantibrel
