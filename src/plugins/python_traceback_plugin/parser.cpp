// Python traceback lines: frame and exception lines matched and read into their fields.
#include "plugins/python_traceback_plugin/parser.hpp"

#include <algorithm>
#include <array>

#include "base/utils/ascii_classes.hpp"
#include "base/utils/regex.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"

namespace zantibrel {

namespace {

// Recognises the lines of a Python traceback and cuts them into views of the caller's text,
// keeping no state between calls. The compact-line pass takes fields from find_frame and
// parse_exception_line, which use regexes. The dedupe pass first strips a line with past_margin,
// using the margin traceback_margin read from the header, or with past_group_bars, and then hands
// the rest to exception_line_type, which scans from the first character.
constexpr std::array<std::string_view, 66> kBuiltinExceptions = {
    "BaseException",
    "Exception",
    "SystemExit",
    "KeyboardInterrupt",
    "GeneratorExit",
    "ArithmeticError",
    "FloatingPointError",
    "OverflowError",
    "ZeroDivisionError",
    "LookupError",
    "IndexError",
    "KeyError",
    "OSError",
    "IOError",
    "EnvironmentError",
    "BlockingIOError",
    "ChildProcessError",
    "ConnectionError",
    "BrokenPipeError",
    "ConnectionAbortedError",
    "ConnectionRefusedError",
    "ConnectionResetError",
    "FileExistsError",
    "FileNotFoundError",
    "InterruptedError",
    "IsADirectoryError",
    "NotADirectoryError",
    "PermissionError",
    "ProcessLookupError",
    "TimeoutError",
    "ImportError",
    "ModuleNotFoundError",
    "NameError",
    "UnboundLocalError",
    "SyntaxError",
    "IndentationError",
    "TabError",
    "AssertionError",
    "AttributeError",
    "BufferError",
    "EOFError",
    "MemoryError",
    "NotImplementedError",
    "RecursionError",
    "ReferenceError",
    "RuntimeError",
    "StopIteration",
    "StopAsyncIteration",
    "SystemError",
    "TypeError",
    "ValueError",
    "UnicodeError",
    "UnicodeDecodeError",
    "UnicodeEncodeError",
    "UnicodeTranslateError",
    "Warning",
    "DeprecationWarning",
    "PendingDeprecationWarning",
    "UserWarning",
    "SyntaxWarning",
    "RuntimeWarning",
    "FutureWarning",
    "ImportWarning",
    "UnicodeWarning",
    "BytesWarning",
    "ResourceWarning",
};

const Regex& frame_regex() {
    // Built on the first call and reused afterwards. It has no anchor, so a frame behind a
    // logger's prefix still matches.
    static const Regex pattern("  File \"(?P<file>[^\"]+)\", line (?P<line>" + std::string(re::kDigit) +
                               "+), in (?P<function>.+)");
    return pattern;
}

const Regex& exception_regex() {
    static const Regex pattern("^(?P<type>[a-zA-Z0-9_.]+): (?P<message>.*)$");
    return pattern;
}

std::string_view group(const Regex& pattern, const RegexMatch& match, std::string_view name) {
    // The dereference needs a group that took part in the match; the named groups of both patterns
    // are mandatory, so a successful match sets them.
    return *match.groups[static_cast<std::size_t>(pattern.group_index(name))];
}

}  // namespace

bool is_exception_like(std::string_view name) {
    // The list decides only for names without these endings, such as "KeyboardInterrupt" or
    // "StopIteration".
    return name.ends_with("Error") || name.ends_with("Exception") || name.ends_with("Warning") ||
           std::find(kBuiltinExceptions.begin(), kBuiltinExceptions.end(), name) != kBuiltinExceptions.end();
}

std::optional<PythonFrame> find_frame(std::string_view line) {
    // The pattern opens with this same text, so the plain search spares the regex without losing a
    // frame.
    if (line.find(kFrameMark) == std::string_view::npos) return std::nullopt;
    const Regex& pattern = frame_regex();
    const auto match = pattern.find(line);
    if (!match) return std::nullopt;
    // The fields must point into the line itself: frame_compact_line compares the file's address
    // with the line's start to see whether text precedes the frame.
    return PythonFrame{group(pattern, *match, "file"), group(pattern, *match, "line"),
                       group(pattern, *match, "function")};
}

std::optional<PythonException> parse_exception_line(std::string_view line) {
    if (line.find(": ") == std::string_view::npos) return std::nullopt;
    const Regex& pattern = exception_regex();
    // The type cannot hold a colon, so the first one splits the line: "ValueError: a: b" gives the
    // message "a: b".
    const auto match = pattern.find(line);
    if (!match) return std::nullopt;
    return PythonException{group(pattern, *match, "type"), group(pattern, *match, "message")};
}

bool is_chain_marker(std::string_view line) {
    return contains(line, kChainMarker) || contains(line, kDirectCauseMarker);
}

std::string traceback_margin(std::string_view header_line) {
    constexpr std::string_view kGroupHeading = "Exception Group ";
    std::string margin(header_line.substr(0, header_line.find(kTracebackHeader)));
    if (!margin.ends_with(kGroupHeading)) return margin;
    // "  + Exception Group " is cut to "  + ", and the next step makes it "  | ".
    margin.resize(margin.size() - kGroupHeading.size());
    if (margin.ends_with("+ ")) margin[margin.size() - 2] = '|';
    return margin;
}

std::string_view past_margin(std::string_view line, std::string_view margin) {
    return line.starts_with(margin) ? line.substr(margin.size()) : line;
}

std::string_view past_group_bars(std::string_view line) {
    std::string_view content = line;
    // Blanks are dropped only together with a bar after them: "  | | x" gives "x", while "    x"
    // keeps its indent and so is not taken for an exception line.
    for (std::string_view rest = trim_start_unicode_space(content); rest.starts_with("| ");
         rest = trim_start_unicode_space(content)) {
        content = rest.substr(2);
    }
    return content;
}

bool is_group_rule(std::string_view line) { return trim_start_unicode_space(line).starts_with("+-"); }

std::optional<std::string_view> exception_line_type(std::string_view line) {
    if (line.empty() || !(is_ascii_letter(line.front()) || line.front() == '_')) return std::nullopt;
    std::size_t end = 0;
    while (end < line.size() && (is_ascii_word_char(line[end]) || line[end] == '.')) ++end;
    const std::string_view type = line.substr(0, end);
    // A bare word needs an exception-like name, so "done" gives none, while before ": " any dotted
    // name passes.
    if (end == line.size()) return is_exception_like(type) ? std::optional(type) : std::nullopt;
    return line.substr(end).starts_with(": ") ? std::optional(type) : std::nullopt;
}

}  // namespace zantibrel
