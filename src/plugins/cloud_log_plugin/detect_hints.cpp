// cloud_log's detection hint texts, all searched in one pass.

#include "plugins/cloud_log_plugin/detect_hints.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "base/utils/aho_corasick.hpp"
#include "base/utils/keyword_openings.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/cloud_log_plugin/parser.hpp"
#include "plugins/cloud_log_plugin/parser_table_cells.hpp"
#include "plugins/plugin_support/keyword_tails.hpp"

namespace zantibrel::cloud_log {

namespace {

constexpr std::size_t kCommandHints = 8;
constexpr std::size_t kStructuredHints = 13;
constexpr std::size_t kPipeHints = 4;
constexpr std::size_t kCsvHints = 4;

// The hint texts by kind, in this order: commands, structured fields, pipe
// time columns, CSV time columns. JSON keys count only with their quotes.
constexpr std::array<std::string_view, kCommandHints + kStructuredHints + kPipeHints + kCsvHints> kHints = {
    "aws logs tail",  "gcloud logging",    "oci logging",       "az monitor",      "aliyun",          "tccli cls",
    "hcloud lts",     "wrangler tail",     "\"textPayload\"",   "\"jsonPayload\"", "\"httpRequest\"", "\"logGroup\"",
    "\"logStream\"",  "\"logStreamName\"", "\"TimeGenerated\"", "\"@message\"",    "__time__",        "\"timeLocal\"",
    "\"logContent\"", "\"rayID\"",         "\"RayID\"",         "| timestamp",     "| TimeGenerated", "| @timestamp",
    "| datetime",     "timestamp,",        "@timestamp,",       "TimeGenerated,",  "datetime,",
};

// The tail of each hint, at the same place, that the search looks for:
// tails begin at a capital of a JSON key, at "|", or at "l" or "m", so that
// the pass over a slice stops at few kinds of byte (most hints begin with a
// quote or a common letter); each tail found is confirmed by the whole hint
// before it. Hints sharing a tail stand next to each other.
constexpr std::array<std::string_view, kHints.size()> kHintTails = {
    "logs tail",  "logging",   "logging",   "monitor",    "liyun",    "li cls",       "loud lts",        "ler tail",
    "Payload\"",  "Payload\"", "Request\"", "Group\"",    "Stream\"", "StreamName\"", "Generated\"",     "message\"",
    "me__",       "Local\"",   "Content\"", "ID\"",       "ID\"",     "| timestamp",  "| TimeGenerated", "| @timestamp",
    "| datetime", "mp,",       "mp,",       "Generated,", "me,",
};

const AhoCorasick& hint_tail_search() {
    static const AhoCorasick search(kHintTails);
    return search;
}

// "l", "m", "P", "R", "G", "S", "L", "C", "I" and "|", then "o", "i", "e",
// "a", "r", "t", "D", " " and "p": the pass stops only where such a pair
// stands, not at every "l" or "m".
const KeywordOpenings<10, 9>& hint_tail_openings() {
    static const KeywordOpenings<10, 9> openings(hint_tail_search(), kHintTails);
    return openings;
}

std::span<const std::string_view> structured_hints() {
    return std::span(kHints).subspan(kCommandHints, kStructuredHints);
}

// The tails of the structured-field hints that the whole-input pass looks
// for, letter case ignored, where capitals are no rarer than other letters:
// they begin at "l" or "m" like the texts below, or at a rare letter.
constexpr std::array<std::string_view, kStructuredHints> kStructuredTails = {
    "load\"",    "load\"", "quest\"",   "logGroup\"",   "logStream\"", "logStreamName\"", "meGenerated\"",
    "message\"", "me__",   "meLocal\"", "logContent\"", "yID\"",       "yID\"",
};

static_assert(every_tail_ends_its_keyword(kHints, kHintTails));
static_assert(every_tail_ends_its_keyword(std::span(kHints).subspan(kCommandHints, kStructuredHints),
                                          kStructuredTails));

// Texts without which no line is an echoed command or a header: every
// command rule holds one of these ("aws " with " logs ", "gcloud logging"
// and "oci logging", "az monitor", "aliyun ", "tccli cls", "hcloud lts",
// "wrangler tail"), and every time column holds "time", looked for as its
// tail "me" with "ti" before it. Each begins with "l" or "m", so the pass
// over the whole input stops at few kinds of byte; a line holding only such
// a text is read and refused.
constexpr std::array<std::string_view, 7> kCommandLineTexts = {"logs ",  "logging",  "monitor", "liyun ",
                                                               "li cls", "loud lts", "ler tail"};
constexpr std::string_view kTimeColumnTail = "me";
constexpr std::string_view kTimeColumnHead = "ti";

// The structured-field tails, then the command texts, then the tail of
// "time", all matched ignoring case: one pass finds every place worth a
// closer look.
std::span<const std::string_view> tool_output_texts() {
    static const std::vector<std::string_view> texts = [] {
        std::vector<std::string_view> all(kStructuredTails.begin(), kStructuredTails.end());
        all.insert(all.end(), kCommandLineTexts.begin(), kCommandLineTexts.end());
        all.push_back(kTimeColumnTail);
        return all;
    }();
    return texts;
}

const AhoCorasick& tool_output_search() {
    static const AhoCorasick search(tool_output_texts(), AhoCorasick::CaseMode::AsciiInsensitive);
    return search;
}

// "l", "m", "q" and "y", then "o", "u", "e" and "i", in either case.
const KeywordOpenings<4, 4>& tool_output_openings() {
    static const KeywordOpenings<4, 4> openings(tool_output_search(), tool_output_texts());
    return openings;
}

// Whether the tail of "time" found at `begin` has the rest of it before it.
bool completes_time(std::string_view text, std::size_t begin) {
    if (begin < kTimeColumnHead.size()) return false;
    return equals_ignoring_ascii_case(text.substr(begin - kTimeColumnHead.size(), kTimeColumnHead.size()),
                                      kTimeColumnHead);
}

bool is_pipe_header(std::string_view t) {
    const std::optional<std::vector<std::string>> cells = split_pipe_cells(t);
    return cells && names_time_and_message_columns(*cells);
}

}  // namespace

DetectHints find_detect_hints(std::string_view text) {
    DetectHints hints;
    hint_tail_search().for_each_match(text, hint_tail_openings().scan(), [&](const AhoCorasick::Match& match) {
        const std::optional<std::size_t> hint = keyword_ending_at(text, kHints, kHintTails, match.pattern, match.end);
        if (!hint) return true;
        if (*hint < kCommandHints) {
            hints.command = true;
        } else if (*hint < kCommandHints + kStructuredHints) {
            hints.structured_field = true;
        } else if (*hint < kCommandHints + kStructuredHints + kPipeHints) {
            hints.pipe_time_column = true;
        } else {
            hints.csv_time_column = true;
        }
        return !(hints.command && hints.structured_field && hints.pipe_time_column && hints.csv_time_column);
    });
    return hints;
}

std::span<const std::string_view> command_and_field_hint_texts() {
    return std::span(kHints).first(kCommandHints + kStructuredHints);
}

bool is_cloud_tool_output(std::string_view text) {
    // A structured hint decides at once (its letter case checked here); a
    // line holding a command text or "time" is read for that kind of line
    // only, and once per kind.
    bool found = false;
    std::size_t command_checked_until = 0;
    std::size_t header_checked_until = 0;
    tool_output_search().for_each_match(text, tool_output_openings().scan(), [&](const AhoCorasick::Match& match) {
        if (match.pattern < kStructuredHints) {
            found = keyword_ending_at(text, structured_hints(), kStructuredTails, match.pattern, match.end).has_value();
            return !found;
        }
        const bool names_time = match.pattern == kStructuredHints + kCommandLineTexts.size();
        if (names_time && !completes_time(text, match.begin)) return true;
        std::size_t& checked_until = names_time ? header_checked_until : command_checked_until;
        if (match.begin < checked_until) return true;
        const std::size_t lf = text.rfind('\n', match.begin);
        const std::size_t begin = lf == std::string_view::npos ? 0 : lf + 1;
        checked_until = std::min(text.find('\n', match.end), text.size());
        const std::string_view t = trim_unicode_space(text.substr(begin, checked_until - begin));
        found = names_time ? parse_csv_header(t) || is_pipe_header(t) : is_cloud_command_line(t);
        return !found;
    });
    return found;
}

}  // namespace zantibrel::cloud_log
