// The AI roads' line pass: transfer progress, rules and repeats dropped, state changes summarised, zones cut.
#include "plugins/vcs/plugin/transfer_progress.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/utils/ansi.hpp"
#include "base/utils/ascii_classes.hpp"
#include "base/utils/line_rules.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/vcs/shared/document/left_out_run.hpp"
#include "plugins/plugin_support/text_helpers.hpp"
#include "plugins/vcs/shared/block_support/block_line_scan.hpp"
#include "plugins/vcs/shared/block_support/hunk_lines.hpp"
#include "plugins/vcs/shared/block_support/transfer_progress_runs.hpp"
#include "plugins/vcs/plugin/lossless_pass.hpp"
#include "plugins/vcs/shared/patterns/vcs_patterns.hpp"

namespace zantibrel {

namespace {

// "==========", "----------": ten or more of one rule character.
bool is_separator_rule(std::string_view trimmed) {
    if (trimmed.size() < 10 || std::string_view("*-=_").find(trimmed.front()) == std::string_view::npos) return false;
    return std::all_of(trimmed.begin(), trimmed.end(), [&](char c) { return c == trimmed.front(); });
}

bool is_diff_content_line(std::string_view line, const DiffLineState& state) {
    return state.diff_seen && !line.empty() && (line.front() == ' ' || line.front() == '+' || line.front() == '-') &&
           !line.starts_with("+++") && !line.starts_with("---");
}

constexpr std::array<std::string_view, 4> kColumnHeaderWords{"id", "status", "title", "workflow"};

bool names_a_column(std::string_view line) {
    return std::any_of(kColumnHeaderWords.begin(), kColumnHeaderWords.end(),
                       [&](std::string_view word) { return contains_ignoring_ascii_case(line, word); });
}

std::string with_even_gaps(std::string_view line, std::string_view gap) {
    return vcs_column_gap_pattern().replace_all(replace_every(line, "\t", gap), gap);
}

// A table row keeps its columns apart by two blanks: a row of two gaps or
// more, or of one gap with a header word. Any other spacing closes up to
// one blank, except in a line that names a "//" path or URL.
std::string even_column_spacing(std::string line) {
    if (line.find('\t') == std::string::npos && line.find("  ") == std::string::npos) return line;
    if (starts_with_any(line, {"+++", "---", "@@", "diff --"})) return line;
    const std::string_view body = trim_start_unicode_space(line);
    const std::size_t gaps = vcs_column_gap_pattern().find_all_whole(body).size();
    if (gaps >= 1 && !body.starts_with("//") && (gaps >= 2 || names_a_column(line))) return with_even_gaps(line, "  ");
    if (line.find("//") != std::string::npos) return line;
    return with_even_gaps(line, " ");
}

bool is_time_zone_token(std::string_view token) {
    const bool offset =
        (token.size() == 5 || token.size() == 6) && (token.front() == '+' || token.front() == '-') &&
        std::all_of(token.begin() + 1, token.end(), [](char c) { return is_ascii_digit(c) || c == ':'; });
    const bool abbreviation =
        token.size() >= 2 && token.size() <= 5 && std::all_of(token.begin(), token.end(), is_ascii_upper);
    return offset || abbreviation;
}

// The time zone that ends a date line ("+0200" of "Date:   Mon Jan 1
// 12:00:00 2024 +0200"), without its parentheses and with the blank before
// it; none for any other line.
struct DateLineZone {
    std::string_view zone;
    std::size_t blank = 0;
};
std::optional<DateLineZone> date_line_zone(std::string_view line) {
    if (!starts_with_any(line, {"Date: ", "patch ", "AuthorDate: ", "CommitDate: "})) return std::nullopt;
    const std::size_t blank = line.rfind(' ');
    if (blank == std::string::npos) return std::nullopt;
    std::string_view token = line.substr(blank + 1);
    while (!token.empty() && (token.front() == '(' || token.front() == ')')) token.remove_prefix(1);
    while (!token.empty() && (token.back() == '(' || token.back() == ')')) token.remove_suffix(1);
    if (!is_time_zone_token(token)) return std::nullopt;
    return DateLineZone{token, blank};
}

// "Date:   Mon Jan 1 12:00:00 2024 +0200" without its time zone.
std::string without_time_zone(std::string line) {
    const std::optional<DateLineZone> zone = date_line_zone(line);
    if (!zone) return line;
    line.resize(trim_end_unicode_space(std::string_view(line).substr(0, zone->blank)).size());
    return line;
}

// Whether the date lines of the text all stand in one time zone, so that
// leaving it out loses nothing: where they differ, each keeps its own.
bool date_lines_share_one_zone(std::string_view text) {
    std::optional<std::string_view> first;
    return !any_line_content(text, [&](std::string_view line) {
        const std::optional<DateLineZone> zone = date_line_zone(without_trailing_carriage_returns(line));
        if (!zone) return false;
        if (!first) first = zone->zone;
        return zone->zone != *first;
    });
}

bool is_remote_line(std::string_view line) { return line.starts_with("To http") || line.starts_with("From http"); }

// The kinds of lines the pass counts where it stood.
constexpr std::string_view kRepeatedLines = "repeated";
constexpr std::string_view kStatusNoteLines = "vcs status note";

// The kept lines, joined with line feeds; a line equal to the one kept
// before it is counted, unless it belongs to a diff hunk, where repeats are
// content. Before the first line stands the empty line, so blank lines at
// the top go. Each run of lines left out is counted where it stood.
class KeptLines {
public:
    explicit KeptLines(std::size_t capacity) { text_.reserve(capacity); }

    void keep(std::string_view line, bool hunk_line) {
        // A carriage return left at the end is cut as a line break would cut it.
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (!hunk_line && line == std::string_view(text_).substr(last_begin_)) {
            if (!line.empty()) leave_out(kRepeatedLines, line);
            return;
        }
        end_run();
        append(line);
    }

    // Leaves out `line`, of `kind`, here; a line of another kind, or one
    // kept, ends the run.
    void leave_out(std::string_view kind, std::string_view line) {
        if (!run_.empty() && kind != run_kind_) end_run();
        run_kind_ = kind;
        run_.emplace_back(line);
    }

    std::string take() {
        end_run();
        return std::move(text_);
    }

private:
    void append(std::string_view line) {
        if (kept_any_) text_.push_back('\n');
        kept_any_ = true;
        last_begin_ = text_.size();
        text_.append(line);
    }

    void end_run() {
        if (run_.empty()) return;
        append(left_out_run_text(run_kind_, run_));
        run_.clear();
    }

    std::string text_;
    std::size_t last_begin_ = 0;
    bool kept_any_ = false;
    std::string_view run_kind_;
    std::vector<std::string> run_;
};

class TransferProgressPass {
public:
    TransferProgressPass(const VcsLosslessSettings& settings, const PluginContext& context, bool normalize_columns,
                         StateChangeSummary summarize_state_change, std::string_view text)
        : settings_(settings),
          context_(context),
          normalize_columns_(normalize_columns),
          summarize_state_change_(summarize_state_change),
          one_zone_(date_lines_share_one_zone(text)),
          kept_(text.size()) {}

    void take_line(std::string_view line) {
        line = without_trailing_carriage_returns(line);
        const bool hunk_line = hunks_.step(line);
        const std::string_view trimmed = trim_unicode_space(line);
        // Each phase of a transfer's progress keeps its last state, the
        // tool's own count of what it moved; the states before it are counted.
        const auto keep = [this](std::string_view shown) { keep_progress_state(shown); };
        const auto count = [this](std::string_view shown) { kept_.leave_out(kTransferProgressLines, shown); };
        if (!hunk_line && progress_.take(line, keep, count)) return;
        // A rule is layout, as a blank line is.
        if (!hunk_line && is_separator_rule(trimmed)) return;
        const bool diff_content = hunk_line || is_diff_content_line(line, diff_);
        strip_diff_path_prefixes(line, diff_);
        std::string out = diff_content ? std::string(line) : compacted_line(line);
        // A line whose terse form says nothing ("Updating '.':", "Transmitting
        // file data ...") is counted where it stood.
        if (!diff_content && out.empty() && !trimmed.empty()) return kept_.leave_out(kStatusNoteLines, trimmed);
        if (!passes_blank_limit(out, diff_content)) return;
        if (!diff_content) {
            out = dictionaryize_vcs_line_paths(settings_, out, context_);
            if (one_zone_) out = without_time_zone(std::move(out));
        }
        if (is_remote_line(out)) {
            if (out == last_remote_) return kept_.leave_out(kRepeatedLines, out);
            last_remote_ = out;
        }
        kept_.keep(out, hunk_line);
    }

    std::string take() {
        progress_.finish([this](std::string_view shown) { keep_progress_state(shown); });
        return kept_.take();
    }

private:
    void keep_progress_state(std::string_view shown) { kept_.keep(shown, false); }

    std::string compacted_line(std::string_view line) const {
        if (!settings_.compact_leading_ws) return summarize_state_change_(line);
        std::string out = compact_leading_whitespace(line, diff_).into_string();
        if (normalize_columns_) out = even_column_spacing(std::move(out));
        return summarize_state_change_(out);
    }

    bool passes_blank_limit(std::string_view line, bool diff_content) {
        if (!settings_.collapse_blank_lines || !is_blank(line) || diff_content) {
            blank_run_ = 0;
            return true;
        }
        return ++blank_run_ <= settings_.max_blank_lines;
    }

    const VcsLosslessSettings& settings_;
    const PluginContext& context_;
    const bool normalize_columns_;
    const StateChangeSummary summarize_state_change_;
    const bool one_zone_;
    DiffLineState diff_;
    HunkLines hunks_;
    std::uint64_t blank_run_ = 0;
    std::string last_remote_;
    TransferProgressRuns progress_;
    KeptLines kept_;
};

}  // namespace

std::string compact_transfer_progress(const VcsLosslessSettings& settings, std::string_view text,
                                      const PluginContext& context, bool normalize_columns,
                                      StateChangeSummary summarize_state_change) {
    std::string without_colours;
    if (text.find('\x1b') != std::string_view::npos) {
        without_colours = strip_ansi_codes(text);
        text = without_colours;
    }
    TransferProgressPass pass(settings, context, normalize_columns, summarize_state_change, text);
    for_each_line_piece(text, [&](const LinePiece& piece) { pass.take_line(piece.content); });
    return pass.take();
}

}  // namespace zantibrel
