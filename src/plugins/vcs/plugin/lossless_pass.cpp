// The lossless line pass over version-control output: diff path prefixes, indentation and paths shortened.
#include "plugins/vcs/plugin/lossless_pass.hpp"

#include <array>
#include <optional>

#include "base/utils/ascii.hpp"
#include "base/utils/ascii_classes.hpp"
#include "base/utils/line_rules.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/vcs/shared/recognition/looks_like_path.hpp"
#include "plugins/vcs/shared/patterns/vcs_patterns.hpp"
#include "plugins/vcs/shared/block_support/block_line_scan.hpp"

namespace zantibrel {

namespace {

bool is_ascii_alphanumeric(char c) { return is_ascii_letter(c) || is_ascii_digit(c); }

// Every leading copy goes, so "b/b/x.py" gives "x.py". The prefix must not be empty, or the loop
// would never end.
std::string_view without_prefix_repeated(std::string_view text, std::string_view prefix) {
    while (text.starts_with(prefix)) text.remove_prefix(prefix.size());
    return text;
}

// In Python, indentation is part of the syntax, so shortening it could change what the quoted code
// means. The ending is compared in lower case, so "X.PY" counts too.
bool is_indent_sensitive_path(std::string_view quoted_path) {
    const std::string_view path = without_surrounding_double_quotes(quoted_path);
    if (path.empty()) return false;
    const std::string lowered = ascii_lower(path);
    return lowered.ends_with(".py") || lowered.ends_with(".pyi");
}

// One path token of a "diff --git" header, taken from the front of `rest`:
// a double-quoted name (a backslash keeping the byte after it) or a run up
// to white space. None for an unclosed quote or nothing left.
std::optional<std::string> take_diff_path_token(std::string_view& rest) {
    rest = trim_start_unicode_space(rest);
    if (rest.empty()) return std::nullopt;
    std::string token;
    if (rest.front() == '"') {
        // The escaped byte is kept as it stands and not decoded: \" gives a quote that does not
        // close the name, while \t gives the letter t. On success `rest` is left just behind the
        // closing quote, ready for the next token.
        for (std::size_t i = 1; i < rest.size(); ++i) {
            if (rest[i] == '"') {
                rest.remove_prefix(i + 1);
                return token;
            }
            if (rest[i] == '\\' && i + 1 < rest.size()) ++i;
            token.push_back(rest[i]);
        }
        return std::nullopt;
    }
    std::size_t end = 0;
    while (end < rest.size() && unicode_space_length(rest, end) == 0) ++end;
    token.assign(rest.substr(0, end));
    rest.remove_prefix(end);
    return token;
}

void follow_new_file_header(std::string_view after_marker, DiffLineState& state) {
    std::string_view name = trim_unicode_space(after_marker);
    name = without_prefix_repeated(name, "b/");
    name = without_prefix_repeated(name, "a/");
    // A deleted file has "/dev/null" as its new name. Returning here keeps what the "diff --git"
    // line set, so the removed lines of a deleted "x.py" still keep their indentation.
    if (name.empty() || name == "/dev/null") return;
    state.indent_sensitive = is_indent_sensitive_path(name);
}

void follow_diff_git_header(std::string_view after_marker, DiffLineState& state) {
    std::string_view rest = after_marker;
    const auto old_name = take_diff_path_token(rest);
    if (!old_name) return;
    // The new name is the second token, so the old one has to be taken first to move `rest` past
    // it. If either is missing, the state of the previous file stays.
    const auto new_name = take_diff_path_token(rest);
    if (!new_name) return;
    const std::string_view name = without_prefix_repeated(*new_name, "b/");
    if (!name.empty()) state.indent_sensitive = is_indent_sensitive_path(name);
}

// Blanks (U+0020 only) directly after the first byte.
std::size_t blanks_after_marker(std::string_view line) {
    std::size_t count = 0;
    while (1 + count < line.size() && line[1 + count] == ' ') ++count;
    return count;
}

std::optional<std::string> shortened_marker_indent(std::string_view line) {
    const std::size_t blanks = blanks_after_marker(line);
    // Only an even count of at least two is shortened: a multiple of four to a quarter, any other
    // to half. Eight blanks after "+" become two, six become three, and five stay. Two or more
    // blanks also prove that the line has a first byte to keep.
    if (blanks < 2 || blanks % 2 != 0) return std::nullopt;
    const std::size_t kept = blanks % 4 == 0 ? blanks / 4 : blanks / 2;
    std::string out;
    out.reserve(line.size() - blanks + kept);
    out.push_back(line.front());
    out.append(kept, ' ');
    out.append(line.substr(1 + blanks));
    return out;
}

// A pattern with a byte test that every line it matches passes, so that
// most lines are never handed to the pattern.
struct GuardedPattern {
    const Regex& pattern;
    bool (*may_match)(std::string_view line);
};

bool holds_colon(std::string_view line) { return line.find(':') != std::string_view::npos; }
// The blank belongs to the set because a short status line can leave its first column empty, as in
// " M file".
bool starts_with_status_code(std::string_view line) {
    return !line.empty() && std::string_view(" MADRCU?!~I").find(line.front()) != std::string_view::npos;
}
bool starts_with_ellipsis(std::string_view line) { return line.starts_with("..."); }

// The first of the status and depot patterns that finds a path in the line.
std::optional<std::string_view> status_or_depot_path(std::string_view line) {
    const std::array<GuardedPattern, 3> patterns{{{vcs_status_path_pattern(), holds_colon},
                                                  {vcs_status_code_pattern(), starts_with_status_code},
                                                  {vcs_depot_path_pattern(), starts_with_ellipsis}}};
    for (const auto& [pattern, may_match] : patterns) {
        if (!may_match(line)) continue;
        const auto match = pattern.find(line);
        if (!match) continue;
        const auto& path = match->groups[pattern.group_index("path")];
        // A match whose path group is unset, or whose text does not look like a path, falls
        // through to the next pattern instead of ending the search.
        if (path && looks_like_path(*path)) return path;
    }
    return std::nullopt;
}

// In a web address the token can begin at the slashes after the colon; replacing it would break
// the address. The scheme is matched in lower case only.
bool follows_url_scheme(std::string_view line, std::size_t begin) {
    const std::string_view before = line.substr(0, begin);
    return before.ends_with("http:") || before.ends_with("https:");
}

// Appends the line with every path-like token replaced.
void append_tokenized_path_tokens(std::string_view line, const PluginContext& context, std::string& out) {
    // A line with no dot, slash or backslash is copied without running the pattern.
    if (line.find_first_of("./\\") == std::string_view::npos) {
        out.append(line);
        return;
    }
    std::size_t copied = 0;
    // One match at a time: a line of many paths builds no list of them all.
    const Regex& pattern = vcs_path_token_pattern();
    for (std::optional<RegexMatch> found = pattern.find_whole(line); found; found = pattern.find_whole(line, copied)) {
        const std::string_view match = found->whole();
        // The match is a view into `line`, so the distance between the two pointers is its offset.
        // `copied` marks how much of the line is already in `out`, and the next search starts
        // there.
        const auto begin = static_cast<std::size_t>(match.data() - line.data());
        out.append(line.substr(copied, begin - copied));
        if (!follows_url_scheme(line, begin) && looks_like_path(match)) {
            out.append(context.tokenize_path(match));
        } else {
            out.append(match);
        }
        copied = begin + match.size();
    }
    out.append(line.substr(copied));
}

}  // namespace

std::span<const std::string_view> vcs_header_lines() {
    // Entry i belongs to kAllVcsKinds[i], while lossless_line_pass indexes by the value of the
    // kind, so that list must keep the order of the values. Each kind in it also needs a name, as
    // the optional is dereferenced unchecked.
    static const auto texts = [] {
        std::array<std::string, std::size(kAllVcsKinds)> lines;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            lines[i] = std::string("$VCS ").append(*vcs_kind_name(kAllVcsKinds[i])).append("\n");
        }
        return lines;
    }();
    // The views are taken from the finished static strings. Views of the strings inside the first
    // lambda could dangle, since a short string may hold its characters within itself.
    static const auto views = [] {
        std::array<std::string_view, std::size(kAllVcsKinds)> lines;
        for (std::size_t i = 0; i < lines.size(); ++i) lines[i] = texts[i];
        return lines;
    }();
    return views;
}

// Changes only the state and leaves the line as it is. A "+++" line comes after the "diff --git"
// line of the same file, so its name has the last word on whether indentation is kept.
void strip_diff_path_prefixes(std::string_view line, DiffLineState& state) {
    const std::string_view trimmed = trim_unicode_space(line);
    if (trimmed.starts_with("diff --git") || trimmed.starts_with("Index: ") || line.starts_with("+++") ||
        line.starts_with("---")) {
        state.diff_seen = true;
    }
    if (trimmed.starts_with("+++")) {
        follow_new_file_header(trimmed.substr(3), state);
    } else if (trimmed.starts_with("diff --git ")) {
        follow_diff_git_header(trimmed.substr(11), state);
    }
}

// The result may be a view of `line`, so it must not be used after the text behind `line` is gone.
MaybeOwnedText compact_leading_whitespace(std::string_view line, const DiffLineState& state) {
    if (state.indent_sensitive) return line;
    const std::string_view rest = trim_start_unicode_space(line);
    // A line such as "   1a2b3c..4d5e6f" loses all its indentation. This comes before the marker
    // rule below, which would take its first blank for a diff marker and keep it.
    if (!rest.empty() && rest.find("..") != std::string_view::npos && is_ascii_alphanumeric(rest.front())) {
        return rest;
    }
    if (line.empty() || line == "@@" || line.starts_with("+++") || line.starts_with("---") || line.starts_with("@@") ||
        line.starts_with("diff --")) {
        return line;
    }
    // The first byte counts as the diff marker and is not part of the indentation, so a context
    // line with three leading blanks has two to shorten and comes out with two in all.
    if (line.size() > 1 && (line.front() == ' ' || line.front() == '+' || line.front() == '-')) {
        if (std::optional<std::string> shortened = shortened_marker_indent(line)) return std::move(*shortened);
        return line;
    }
    // Lines led by a blank have left above, so this is for other white space such as tabs: two
    // tabs become one blank, a single tab stays. The width is counted in bytes, so one wide
    // Unicode space is replaced too.
    if (line.size() - rest.size() > 1) return std::string(" ").append(rest);
    return line;
}

void append_vcs_line_paths(const VcsLosslessSettings& settings, std::string_view line, const PluginContext& context,
                           std::string& out) {
    if (!settings.dictionaryize_paths || context.dict_manager() == nullptr) {
        out.append(line);
        return;
    }
    // When a status or depot path is found, only that path is replaced and the general token
    // search is skipped for the rest of the line.
    if (const auto path = status_or_depot_path(line)) {
        const std::size_t at = line.find(*path);
        out.append(line.substr(0, at));
        out.append(context.tokenize_path(*path));
        out.append(line.substr(at + path->size()));
        return;
    }
    const std::string_view rest = trim_start_unicode_space(line);
    // Added and removed lines hold file content, which is kept as written; the "+++" and "---"
    // headers name files and go on to the token search.
    if ((rest.starts_with('+') || rest.starts_with('-')) && !rest.starts_with("+++") && !rest.starts_with("---")) {
        out.append(line);
        return;
    }
    append_tokenized_path_tokens(line, context, out);
}

std::string dictionaryize_vcs_line_paths(const VcsLosslessSettings& settings, std::string_view line,
                                         const PluginContext& context) {
    std::string out;
    out.reserve(line.size());
    append_vcs_line_paths(settings, line, context, out);
    return out;
}

std::string lossless_line_pass(std::string_view text, VcsKind tool, const VcsLosslessSettings& settings,
                               const PluginContext& context) {
    std::string out;
    out.reserve(text.size() + 16);
    // Unknown is ruled out before the cast, as the header list is indexed by the value of the
    // kind.
    if (tool != VcsKind::Unknown) out.append(vcs_header_lines()[static_cast<std::size_t>(tool)]);
    DiffLineState state;
    std::uint64_t blank_run = 0;
    for_each_line_piece(text, [&](const LinePiece& piece) {
        std::string_view raw = without_trailing_carriage_returns(piece.content);
        // The state is updated before the indentation is shortened, so a file header already
        // governs its own line and then the lines after it until another header changes it.
        strip_diff_path_prefixes(raw, state);
        // A line left as it is stays a view: a long line is not copied on
        // its way into the output.
        const MaybeOwnedText compacted =
            settings.compact_leading_ws ? compact_leading_whitespace(raw, state) : MaybeOwnedText(raw);
        // `line` may point into `compacted`, which therefore has to live until the line has been
        // appended.
        const std::string_view line = compacted.text();
        if (settings.collapse_blank_lines) {
            if (is_blank(line)) {
                // Returning leaves only this line out and goes on with the next. With a limit of
                // one, three blank lines in a row leave the first. A diff context line of nothing
                // but white space counts as blank too.
                if (++blank_run > settings.max_blank_lines) return;
            } else {
                blank_run = 0;
            }
        }
        append_vcs_line_paths(settings, line, context, out);
        // Each kept line ends in a plain line feed, whatever ended it in the input, so a last line
        // without one gains it here.
        out.push_back('\n');
    });
    return out;
}

}  // namespace zantibrel
