// ansible's line patterns and the readers of tasks, handlers, results, the recap and loop items.

#include "plugins/ansible_plugin/parser.hpp"

#include <algorithm>
#include <initializer_list>

#include "base/utils/ascii_classes.hpp"
#include "base/utils/class_free_text.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "base/utils/unicode_pattern.hpp"

namespace zantibrel::ansible {

namespace {

constexpr std::size_t kNone = std::string_view::npos;

const Regex& handler_regex() {
    static const Regex regex("^RUNNING HANDLER \\[(.+?)\\]");
    return regex;
}

// The patterns the result and recap readers stand for, asked of a line
// that holds a character of some Unicode class.
const Regex& result_regex() {
    static const Regex regex(
        unicode_pattern("^(ok|changed|failed|unreachable|skipping): \\[([^\\]]+)\\](?:\\s*=>\\s*(.+))?"));
    return regex;
}

const Regex& recap_regex() {
    static const Regex regex(unicode_pattern("^(\\S+)\\s+:\\s+(.+)$"));
    return regex;
}

RegexMatch match_of(std::initializer_list<Capture> groups) {
    RegexMatch match{CaptureList(groups.size())};
    std::size_t index = 0;
    for (const Capture& group : groups) match.groups[index++] = group;
    return match;
}

std::size_t first_blank(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && !is_ascii_space(text[pos])) ++pos;
    return pos;
}

// Where "(.+)" begins after blanks that run from `from` to `blanks`: the
// blanks take all they can and leave it one character that is no line
// feed; npos where none is left.
std::size_t rest_after_blanks(std::string_view text, std::size_t from, std::size_t blanks) {
    if (blanks < text.size()) return blanks;
    for (std::size_t at = blanks; at > from; --at) {
        if (text[at - 1] != '\n') return at - 1;
    }
    return kNone;
}

std::size_t line_end(std::string_view text, std::size_t pos) { return std::min(text.find('\n', pos), text.size()); }

}  // namespace

// "^TASK \[(.+?)\]": the name takes one character, then runs to the first
// ']' on its line.
std::optional<RegexMatch> find_task(std::string_view line) {
    constexpr std::size_t kName = std::string_view("TASK [").size();
    if (!line.starts_with("TASK [") || line.size() <= kName || line[kName] == '\n') return std::nullopt;
    const std::size_t close = line.find(']', kName + 1);
    if (close == kNone || line_end(line, kName) < close) return std::nullopt;
    return match_of({line.substr(0, close + 1), line.substr(kName, close - kName)});
}

std::optional<RegexMatch> find_handler(std::string_view line) {
    if (!line.starts_with("RUNNING HANDLER [")) return std::nullopt;
    return handler_regex().find(line);
}

// The result pattern over a text of ASCII and class-free characters, where
// its blanks are ASCII ones: the status, the label up to the first ']',
// and, after blanks, "=>" and blanks, the detail to the end of its line.
std::optional<RegexMatch> find_result(std::string_view line) {
    if (!starts_with_any(line, {"ok: [", "changed: [", "failed: [", "unreachable: [", "skipping: ["})) {
        return std::nullopt;
    }
    if (!is_class_free_text(line)) return result_regex().find(line);
    const std::size_t colon = line.find(':');
    const std::size_t label = colon + 3;
    const std::size_t close = line.find(']', label);
    if (close == kNone || close == label) return std::nullopt;
    const std::string_view status = line.substr(0, colon);
    const std::string_view host = line.substr(label, close - label);
    const std::size_t arrow = ascii_spaces_end(line, close + 1);
    if (line.substr(arrow).starts_with("=>")) {
        const std::size_t detail = rest_after_blanks(line, arrow + 2, ascii_spaces_end(line, arrow + 2));
        if (detail != kNone) {
            const std::size_t end = line_end(line, detail);
            return match_of({line.substr(0, end), status, host, line.substr(detail, end - detail)});
        }
    }
    return match_of({line.substr(0, close + 1), status, host, std::nullopt});
}

std::optional<std::string_view> result_detail(const RegexMatch& result, std::string_view line) {
    if (result.groups[3]) return *result.groups[3];
    const std::string_view rest = trim_start_unicode_space(line.substr(result.end_in(line)));
    if (rest.starts_with("(item=")) return rest;
    return std::nullopt;
}

// The recap pattern over a text of ASCII and class-free characters: a
// name, blanks, ':', blanks, and counters to the end with no line feed.
std::optional<RegexMatch> find_recap(std::string_view line) {
    if (!is_class_free_text(line)) return recap_regex().find(line);
    const std::size_t name_end = first_blank(line);
    if (name_end == 0) return std::nullopt;
    const std::size_t colon = ascii_spaces_end(line, name_end);
    if (colon == name_end || colon == line.size() || line[colon] != ':') return std::nullopt;
    const std::size_t counters = rest_after_blanks(line, colon + 2, ascii_spaces_end(line, colon + 1));
    if (colon + 1 == line.size() || !is_ascii_space(line[colon + 1]) || counters == kNone ||
        line_end(line, counters) != line.size()) {
        return std::nullopt;
    }
    return match_of({line, line.substr(0, name_end), line.substr(counters)});
}

const Regex& syntax_location_regex() {
    static const Regex regex(unicode_pattern("'([^']+)': line (\\d+), column (\\d+)"));
    return regex;
}

const Regex& msg_regex() {
    static const Regex regex(unicode_pattern("\"msg\"\\s*:\\s*\"([^\"]+)\""));
    return regex;
}

const Regex& loop_item_regex() {
    static const Regex regex("^\\(item=([^)]+)\\)");
    return regex;
}

// "^([^\[]+)\[([^\]]+)\]$": a host up to the first '[', and an item that
// the label's first ']' after it closes as its last byte.
std::optional<RegexMatch> find_host_item(std::string_view label) {
    const std::size_t open = label.find('[');
    if (open == 0 || open == kNone) return std::nullopt;
    const std::size_t close = label.find(']', open + 1);
    if (close == open + 1 || close != label.size() - 1) return std::nullopt;
    return match_of({label, label.substr(0, open), label.substr(open + 1, close - open - 1)});
}

}  // namespace zantibrel::ansible
