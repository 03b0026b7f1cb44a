// The first word of a command line reduced to a tool name.
#include "plugins/vcs/shared/command_line/tool_name.hpp"

#include <algorithm>
#include <array>
#include <optional>

#include "plugins/vcs/shared/command_line/command_words.hpp"
#include "base/utils/ascii.hpp"
#include "base/utils/ascii_classes.hpp"
#include "base/utils/path_separator.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"

namespace zantibrel {

namespace {

// The next component of `rest` (up to a separator), removed from it together
// with that separator.
std::string_view take_component(std::string_view& rest) {
    std::size_t end = 0;
    while (end < rest.size() && !is_path_separator(rest[end])) ++end;
    const std::string_view component = rest.substr(0, end);
    rest.remove_prefix(end < rest.size() ? end + 1 : end);
    return component;
}

// What follows a drive ("C:") or a network share ("\\server\share") prefix.
std::string_view after_prefix(std::string_view path) {
    if (path.starts_with("\\\\")) {
        std::string_view rest = path.substr(2);
        const std::string_view server = take_component(rest);
        const std::string_view share = take_component(rest);
        if (!server.empty() && !share.empty()) return rest;
        return path;
    }
    if (path.size() >= 2 && is_ascii_letter(path[0]) && path[1] == ':') return path.substr(2);
    return path;
}

// The last normal component of the path; empty when it ends in "..", or holds
// nothing but a prefix, a root and "." components.
std::optional<std::string_view> last_name(std::string_view path) {
    std::string_view rest = after_prefix(path);
    std::optional<std::string_view> last;
    while (!rest.empty()) {
        const std::string_view component = take_component(rest);
        if (component.empty() || component == ".") continue;
        last = component;
    }
    if (last == "..") return std::nullopt;
    return last;
}

}  // namespace

std::string normalize_tool_name(std::string_view word) {
    const std::string_view path = without_surrounding_double_quotes(word);
    std::string name = ascii_lower(last_name(path).value_or(path));
    static constexpr std::array<std::string_view, 5> kLauncherSuffixes{".exe", ".cmd", ".bat", ".com", ".ps1"};
    for (const auto suffix : kLauncherSuffixes) {
        if (name.ends_with(suffix)) {
            name.resize(name.size() - suffix.size());
            break;
        }
    }
    return name;
}

bool may_name_a_program(std::string_view line) {
    constexpr std::size_t kPathLimitBytes = 4096;
    // Two byte searches: find_first_of tests the line byte by byte.
    const std::size_t end = std::min(line.find(' '), line.find('\t'));
    return (end == std::string_view::npos ? line.size() : end) <= kPathLimitBytes;
}

std::optional<std::string> program_name_of(std::string_view line) {
    if (!may_name_a_program(line)) return std::nullopt;
    // Without quotes a shell splits at white space alone, and the first word
    // is read without splitting the rest of the line.
    if (line.find('"') == std::string_view::npos && line.find('\'') == std::string_view::npos) {
        const std::string_view word = text_before_space(trim_start_unicode_space(line));
        if (word.empty()) return std::nullopt;
        return normalize_tool_name(word);
    }
    const auto words = split_command_words(line, 1);
    if (!words || words->empty()) return std::nullopt;
    return normalize_tool_name(words->front());
}

}  // namespace zantibrel
