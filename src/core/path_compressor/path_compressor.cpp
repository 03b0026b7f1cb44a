// Replacing the path-like words of a text by placeholders, with the words that only look like paths.

#include "core/path_compressor/path_compressor.hpp"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/dictionary_engine/digit_token_search.hpp"
#include "core/path_compressor/path_token.hpp"
#include "base/utils/ascii_classes.hpp"
#include "base/utils/line_rules.hpp"
#include "base/utils/path_separator.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/thread_stop_check.hpp"

namespace zantibrel {

namespace {

// A web log's date ("12/Dec/2026", also after "13.." in a report's time
// window): a day's digit, a month's name and a year, the match ending there.
bool is_log_date(std::string_view match) {
    static constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::size_t slash = match.find('/');
    if (slash == 0 || slash == std::string_view::npos || !is_ascii_digit(match[slash - 1])) return false;
    const std::string_view rest = match.substr(slash + 1);
    if (rest.size() != 8 || rest[3] != '/') return false;
    const std::string_view year = rest.substr(4);
    return std::find(kMonths.begin(), kMonths.end(), rest.substr(0, 3)) != kMonths.end() &&
           std::all_of(year.begin(), year.end(), is_ascii_digit);
}

// A rate after a number ("540.6 assertions/s", "12 MB/s", also ending a
// sentence: "2100.8514 assertions/s."): one word over a unit without an
// extension, no path.
bool is_rate_after_number(std::string_view before, std::string_view match) {
    const std::size_t separator = find_path_separator(match);
    if (separator == 0 || separator == std::string_view::npos ||
        find_path_separator(match, separator + 1) != std::string_view::npos) {
        return false;
    }
    std::string_view unit = match.substr(separator + 1);
    // Full stops after a unit end its sentence.
    if (const std::size_t last = unit.find_last_not_of('.'); last != std::string_view::npos) {
        unit = unit.substr(0, last + 1);
    }
    if (match.front() == '.' || unit.find('.') != std::string_view::npos) return false;
    if (!before.ends_with(' ')) return false;
    before.remove_suffix(1);
    return !before.empty() && is_ascii_digit(before.back());
}

// A product and its version ("curl/8.5.0", "python-requests/2.31.0",
// "Mozilla/5.0"), as user agents name themselves: no path.
bool is_product_version(std::string_view match) {
    const std::size_t separator = match.find('/');
    if (separator == 0 || separator == std::string_view::npos || match.front() == '.') return false;
    const std::string_view version = match.substr(separator + 1);
    return !version.empty() && is_ascii_digit(version.front()) &&
           version.find_first_not_of("0123456789.") == std::string_view::npos;
}

// The rest of a web address, a scoped package name, an assignment, a date,
// a rate or a product's version.
bool keeps_as_written(std::string_view line, std::size_t match_begin, std::string_view match) {
    const std::string_view before = line.substr(0, match_begin);
    if (before.ends_with("http:") || before.ends_with("https:")) return true;
    return find_first_byte_of(match, "@=") != std::string_view::npos || is_log_date(match) ||
           is_rate_after_number(before, match) || is_product_version(match);
}

// The parameters of a colour code ("96m" after ESC "[") that the match
// begins with: they belong to the code, not to the path after them.
std::size_t colour_code_parameters(std::string_view line, std::size_t match_begin, std::string_view match) {
    if (!line.substr(0, match_begin).ends_with("\x1b[")) return 0;
    const std::size_t end = match.find_first_not_of("0123456789;");
    return end != std::string_view::npos && match[end] == 'm' ? end + 1 : 0;
}

// Appends the line with its paths in placeholder form; true when that
// changed anything.
bool append_compressed_line(std::string& out, std::string_view line, const PluginContext& context) {
    bool changed = false;
    std::size_t copied = 0;
    const PathTokenFinder paths(line);
    // Every match holds a separator, so where the rest of the line has none
    // the search could only fail: it is skipped.
    while (find_path_separator(line, copied) != std::string_view::npos) {
        const auto match = paths.find(copied);
        if (!match) break;
        // A line of paths may be a long piece of work of its own.
        stop_if_asked_now_and_then();
        const std::size_t parameters =
            colour_code_parameters(line, match->begin, line.substr(match->begin, match->end - match->begin));
        const std::size_t begin = match->begin + parameters;
        out.append(line.substr(copied, begin - copied));
        const std::string_view path = line.substr(begin, match->end - begin);
        if (!contains_path_separator(path) || keeps_as_written(line, begin, path)) {
            out.append(path);
        } else {
            const std::string replacement = context.tokenize_path(path);
            // A name that the rest of the line would run on stands for
            // another name, or none: the path stays as written.
            if (name_run_into(replacement, line, match->end).empty()) {
                changed = changed || replacement != path;
                out.append(replacement);
            } else {
                out.append(path);
            }
        }
        copied = match->end;
    }
    out.append(line.substr(copied));
    return changed;
}

std::string_view copy_into_arena(std::string_view text, Arena& arena) {
    auto* storage = static_cast<char*>(arena.allocate(text.size(), alignof(char)));
    std::memcpy(storage, text.data(), text.size());
    return {storage, text.size()};
}

}  // namespace

bool is_vcs_diff_header_line(std::string_view line) {
    static constexpr std::array<std::string_view, 11> kHeaders = {
        "--- ",     "+++ ",       "*** ",     "=== ",         "Index: ",    "diff --git ",
        "diff -r ", "copy from ", "copy to ", "rename from ", "rename to ",
    };
    // Most lines start with none of the headers' first bytes.
    static constexpr std::string_view kFirstBytes = "-+*=Idcr";
    if (line.size() <= 3 || kFirstBytes.find(line.front()) == std::string_view::npos) return false;
    return starts_with_any(line, kHeaders);
}

MaybeOwnedText compress_paths_in_text(std::string_view text, const PluginContext& context, Arena* arena) {
    std::size_t separator = find_path_separator(text);
    if (separator == std::string_view::npos) return MaybeOwnedText(text);
    std::string out;
    out.reserve(text.size());
    bool changed = false;
    // Only a line holding a separator can hold a path: the lines between
    // such lines are handed on as they stand, endings included, in one copy.
    std::size_t handed_on = 0;
    while (separator != std::string_view::npos) {
        const std::size_t line_feed = text.rfind('\n', separator);
        const std::size_t line_start = line_feed == std::string_view::npos ? 0 : line_feed + 1;
        out.append(text.substr(handed_on, line_start - handed_on));
        const LinePiece piece = line_piece_at(text, line_start);
        if (is_vcs_diff_header_line(piece.content)) {
            out.append(piece.content);
        } else if (append_compressed_line(out, piece.content, context)) {
            changed = true;
        }
        if (piece.has_cr) out.push_back('\r');
        if (piece.has_lf) out.push_back('\n');
        handed_on = line_start + piece.raw.size();
        separator = find_path_separator(text, handed_on);
    }
    out.append(text.substr(handed_on));
    if (!changed) return MaybeOwnedText(text);
    if (arena != nullptr) return MaybeOwnedText(copy_into_arena(out, *arena));
    return MaybeOwnedText(std::move(out));
}

}  // namespace zantibrel
