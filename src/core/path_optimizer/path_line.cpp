// Reading and writing a line that lists one file, with its status code and remark.

#include "core/path_optimizer/path_line.hpp"

#include <algorithm>
#include <array>

#include "base/utils/path_separator.hpp"
#include "base/utils/unicode_space.hpp"

namespace zantibrel {

namespace {

// Lines of version-control output that look like paths but are headers.
constexpr std::array<std::string_view, 11> kHeaderStarts = {
    "commit ", "Author:", "Date:", "branch:", "diff --", "changes:", "untracked:", "@@", "+++", "---", "paths: ",
};

std::optional<PathLine> parse_bare_path(std::string_view line) {
    const std::string_view trimmed = trim_unicode_space(line);
    if (trimmed.empty()) return std::nullopt;
    const bool header = std::any_of(kHeaderStarts.begin(), kHeaderStarts.end(),
                                    [&](std::string_view start) { return trimmed.starts_with(start); });
    if (header) return std::nullopt;
    const bool looks_like_path = contains_path_separator(trimmed) || trimmed.starts_with('.');
    if (!looks_like_path || trimmed.find(' ') != std::string_view::npos) return std::nullopt;
    // The indentation stands where a status would, so a rewritten line keeps it.
    const std::string_view indentation = line.substr(0, line.size() - trim_start_unicode_space(line).size());
    return PathLine{std::string(indentation), std::string(trimmed), ""};
}

// The letters version-control tools put before a path in a status listing.
bool is_status_letter(char byte) {
    static constexpr std::string_view kStatusLetters = "MTADRCU?!I~X";
    return kStatusLetters.find(byte) != std::string_view::npos;
}

// A status code is status letters and blanks, at least one letter:
// indentation alone, or a word such as "[javac]", is no status and stays
// with the line.
bool is_status_code(std::string_view code) {
    return std::all_of(code.begin(), code.end(), [](char byte) { return byte == ' ' || is_status_letter(byte); }) &&
           std::any_of(code.begin(), code.end(), is_status_letter);
}

}  // namespace

std::optional<PathLine> parse_path_line(std::string_view line) {
    if (line.size() > 2 && line.starts_with("?? ")) return make_path_line(line.substr(0, 3), line.substr(3));
    if (line.size() >= 2 && line[1] == ' ' && is_status_code(line.substr(0, 1))) {
        return make_path_line(line.substr(0, 2), line.substr(2));
    }
    if (line.size() > 2 && line[2] == ' ' && is_status_code(line.substr(0, 2))) {
        return make_path_line(line.substr(0, 3), line.substr(3));
    }
    return parse_bare_path(line);
}

std::optional<PathLine> make_path_line(std::string_view status, std::string_view rest) {
    const std::string_view trimmed = trim_unicode_space(rest);
    if (trimmed.empty()) return std::nullopt;
    const std::size_t remark = trimmed.rfind(" (");
    if (remark != std::string_view::npos && trimmed.ends_with(')')) {
        const std::string_view path = trim_unicode_space(trimmed.substr(0, remark));
        if (!path.empty()) return PathLine{std::string(status), std::string(path), std::string(trimmed.substr(remark))};
    }
    return PathLine{std::string(status), std::string(trimmed), ""};
}

std::vector<std::string_view> split_path_components(std::string_view path) {
    std::vector<std::string_view> directories;
    if (path.find(" -> ") != std::string_view::npos) return directories;
    while (path.ends_with('/')) path.remove_suffix(1);
    // Leading separators belong to the first directory ("/usr", "//a").
    std::size_t piece = std::min(path.find_first_not_of('/'), path.size());
    for (std::size_t slash = path.find('/', piece); slash != std::string_view::npos; slash = path.find('/', piece)) {
        if (slash == piece) {
            // An empty piece: the directory so far, with its '/', is the last
            // one that still starts the path.
            directories.push_back(path.substr(0, piece));
            break;
        }
        directories.push_back(path.substr(0, slash));
        piece = slash + 1;
    }
    return directories;
}

bool is_under_directory(std::string_view directory, std::string_view path) {
    return directory.size() < path.size() && path.starts_with(directory) && path[directory.size()] == '/';
}

}  // namespace zantibrel
