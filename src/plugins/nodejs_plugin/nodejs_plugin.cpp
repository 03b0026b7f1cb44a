// The Node.js plugin's detection and dispatch: which tool's run the slice holds and which compactor folds it.
#include <array>

#include "core/path_compressor/path_compressor.hpp"
#include "base/utils/aho_corasick.hpp"
#include "base/utils/ascii_classes.hpp"
#include "base/utils/regex.hpp"
#include "base/utils/line_piece_around.hpp"
#include "base/utils/line_rules.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/nodejs_plugin/compactors.hpp"
#include "plugins/nodejs_plugin/line_tests.hpp"
#include "plugins/nodejs_plugin/nodejs_plugin.hpp"
#include "plugins/plugin_support/plugin_text_output.hpp"

namespace zantibrel {

namespace {

constexpr float kConfidence = 0.85f;

// Written as they must appear in the slice.
constexpr std::array<std::string_view, 3> kExactKeywords = {"node_modules", "Error:", "at Module."};
// Found in any letter case.
constexpr std::array<std::string_view, 10> kAnyCaseKeywords = {"pnpm ",   "yarn ",      "npm ",     "jest", "eslint",
                                                               "webpack", "typescript", "error ts", "vite", "vitest"};

// One case-insensitive pass finds both lists; a hit of an exact keyword
// counts only when its bytes are written as listed.
const AhoCorasick& detect_keywords() {
    static const AhoCorasick searcher = [] {
        std::vector<std::string_view> all(kExactKeywords.begin(), kExactKeywords.end());
        all.insert(all.end(), kAnyCaseKeywords.begin(), kAnyCaseKeywords.end());
        return AhoCorasick(all, AhoCorasick::CaseMode::AsciiInsensitive);
    }();
    return searcher;
}

// Where "Error:" stands in kExactKeywords.
constexpr std::size_t kErrorKeyword = 1;

// The error's name ("TypeError") opens its line: pytest's "E   FileNotFoundError:"
// and a summary's "- ZeroDivisionError:" are other tools' lines.
bool error_name_opens_line(std::string_view text, std::size_t error_at) {
    std::size_t name_begin = error_at;
    while (name_begin > 0 && (is_ascii_word_char(text[name_begin - 1]) || text[name_begin - 1] == '.')) --name_begin;
    return only_blanks_before_on_line(text, name_begin);
}

// A line holding "Error:" and, after it, a line opening with "at ".
bool reads_as_error_with_frames(std::string_view text) {
    const std::size_t error = text.find("Error:");
    if (error == std::string_view::npos) return false;
    return any_line_content(text.substr(error),
                            [](std::string_view line) { return trim_start_unicode_space(line).starts_with("at "); });
}

bool pnpm_trigger(std::string_view line) {
    const std::string_view rest = trim_start_unicode_space(line);
    return (nodejs::is_pnpm_warning(rest) && contains_ignoring_ascii_case(rest, "deprecated")) ||
           rest.starts_with("Packages: ");
}

bool yarn_trigger(std::string_view line) {
    const std::string_view rest = trim_start_unicode_space(line);
    return rest.starts_with("yarn install") || rest.starts_with("[1/4] Resolving packages") ||
           rest.starts_with("warning ");
}

bool npm_trigger(std::string_view line) {
    return contains(line, "npm WARN deprecated") || (contains(line, "added ") && contains(line, " packages"));
}

bool webpack_trigger(std::string_view line) {
    return line.starts_with("asset ") || nodejs::is_webpack_compile_line(line);
}

bool jest_trigger(std::string_view line) {
    const std::string_view trimmed = trim_unicode_space(line);
    return trimmed.starts_with("PASS ") || trimmed.starts_with("FAIL ");
}

// The ESLint trigger also looks at the line after the current one.
bool eslint_trigger(RemainingLines lines) {
    return nodejs::is_eslint_file_header(lines[0]) && lines.size() > 1 && nodejs::starts_with_numeric(lines[1]);
}

struct Trigger {
    bool (*holds)(RemainingLines lines);
    FoldResult (*compact)(RemainingLines lines, std::size_t* barren_lines);
};

template <bool (*LineTest)(std::string_view)>
bool on_current_line(RemainingLines lines) {
    return LineTest(lines[0]);
}

constexpr std::array<Trigger, 7> kTriggers = {{
    {on_current_line<pnpm_trigger>, compress_pnpm_install},
    {on_current_line<yarn_trigger>, compress_yarn_install},
    {on_current_line<npm_trigger>, compress_npm_install},
    {on_current_line<nodejs::is_tsc_diagnostic>, compress_tsc_output_v2},
    {eslint_trigger, compress_eslint_output},
    {on_current_line<webpack_trigger>, compress_webpack_output},
    {on_current_line<jest_trigger>, compress_jest_output},
}};

// Where each compactor is known to have nothing to report: a long run it
// declined is not read again from each of its lines.
class FoldWalk {
public:
    explicit FoldWalk(RemainingLines all) : all_(all) {}

    FoldResult first_fold(std::size_t index) {
        const RemainingLines lines = all_.subspan(index);
        for (std::size_t k = 0; k < kTriggers.size(); ++k) {
            if (index < barren_until_[k] || !kTriggers[k].holds(lines)) continue;
            std::size_t barren_lines = 0;
            FoldResult folded = kTriggers[k].compact(lines, &barren_lines);
            if (folded && folded->consumed > 0) return folded;
            barren_until_[k] = index + barren_lines;
        }
        return std::nullopt;
    }

private:
    RemainingLines all_;
    std::array<std::size_t, kTriggers.size()> barren_until_{};
};

}  // namespace

std::string apply_advanced_compression(std::string_view text) {
    const std::vector<std::string_view> lines = split_lines_crlf_or_lf(text);
    FoldWalk walk{RemainingLines(lines)};
    std::string out;
    out.reserve(text.size() + 1);
    std::size_t index = 0;
    while (index < lines.size()) {
        if (FoldResult folded = walk.first_fold(index)) {
            out += folded->text;
            index += folded->consumed;
        } else {
            (out += lines[index]) += '\n';
            ++index;
        }
    }
    return out;
}

Detection NodejsDescription::detect(const SliceInput& slice) {
    const std::string_view text = slice.text();
    bool tool_hit = false;
    bool exact_hit = false;
    detect_keywords().for_each_match(text, [&](const AhoCorasick::Match& match) {
        if (match.pattern >= kExactKeywords.size()) {
            // A tool's name begins a word: "invite" names no vite.
            tool_hit = !is_word_char_before(text, match.begin);
        } else if (text.substr(match.begin, match.end - match.begin) == kExactKeywords[match.pattern]) {
            exact_hit = exact_hit || match.pattern != kErrorKeyword || error_name_opens_line(text, match.begin);
        }
        return !tool_hit;
    });
    // An error with its frames and no toolchain word is an uncaught error,
    // which the error plugin reads; the exact keywords are its lines.
    return {tool_hit || (exact_hit && !reads_as_error_with_frames(text)), kConfidence};
}

DetectLiterals NodejsDescription::detect_literals() {
    return {{kExactKeywords.begin(), kExactKeywords.end()}, {kAnyCaseKeywords.begin(), kAnyCaseKeywords.end()}};
}

std::optional<PluginOutput> NodejsDescription::compress(const SliceInput& slice, const PluginContext& context) {
    std::string walked = apply_advanced_compression(slice.text());
    const MaybeOwnedText with_paths = compress_paths_in_text(walked, context);
    std::string compacted = with_paths.is_owned() ? std::string(with_paths.text()) : std::move(walked);
    // The walk ends every line with a line feed and a folded run may say
    // more than it replaced: the slice itself is kept when it is shorter.
    return shorter_text_output(NAME, slice.text(), std::move(compacted));
}

}  // namespace zantibrel
