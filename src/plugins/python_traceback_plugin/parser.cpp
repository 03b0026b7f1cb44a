// Python traceback lines: frame and exception lines matched and read into their fields.
#include "plugins/python_traceback_plugin/parser.hpp"

#include <algorithm>
#include <array>

#include "base/utils/regex.hpp"
#include "base/utils/unicode_space.hpp"

namespace zantibrel {

namespace {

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
    static const Regex pattern("  File \"(?P<file>[^\"]+)\", line (?P<line>" + std::string(re::kDigit) +
                               "+), in (?P<function>.+)");
    return pattern;
}

const Regex& exception_regex() {
    static const Regex pattern("^(?P<type>[a-zA-Z0-9_.]+): (?P<message>.*)$");
    return pattern;
}

std::string_view group(const Regex& pattern, const RegexMatch& match, std::string_view name) {
    return *match.groups[static_cast<std::size_t>(pattern.group_index(name))];
}

}  // namespace

bool is_exception_like(std::string_view name) {
    return name.ends_with("Error") || name.ends_with("Exception") || name.ends_with("Warning") ||
           std::find(kBuiltinExceptions.begin(), kBuiltinExceptions.end(), name) != kBuiltinExceptions.end();
}

std::optional<std::string> extract_exception_type(std::string_view line) {
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string_view type = trim_unicode_space(line.substr(0, colon));
    if (!is_exception_like(type)) return std::nullopt;
    return std::string(type);
}

std::optional<PythonFrame> find_frame(std::string_view line) {
    if (line.find(kFrameMark) == std::string_view::npos) return std::nullopt;
    const Regex& pattern = frame_regex();
    const auto match = pattern.find(line);
    if (!match) return std::nullopt;
    return PythonFrame{group(pattern, *match, "file"), group(pattern, *match, "line"),
                       group(pattern, *match, "function")};
}

std::optional<PythonException> parse_exception_line(std::string_view line) {
    if (line.find(": ") == std::string_view::npos) return std::nullopt;
    const Regex& pattern = exception_regex();
    const auto match = pattern.find(line);
    if (!match) return std::nullopt;
    return PythonException{group(pattern, *match, "type"), group(pattern, *match, "message")};
}

}  // namespace zantibrel
