// PathLine: a line that lists one file, with an optional status code and remark.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zantibrel {

// A line that lists one file: an optional status code ("M ", "?? ", " M "),
// the path, and an optional trailing remark (" (new file)"). Writing status,
// path and annotation back to back gives the line again up to white space.
struct PathLine {
    std::string status;      // with the blank after it; empty for a bare path
    std::string path;        // trimmed
    std::string annotation;  // empty, or the remark with the blank before it

    friend bool operator==(const PathLine&, const PathLine&) = default;
};

// The parts of a path line, or none when the line lists no file.
std::optional<PathLine> parse_path_line(std::string_view line);

// A path line from a status and the rest of its line, or none when the rest
// is blank.
std::optional<PathLine> make_path_line(std::string_view status, std::string_view rest);

// The directories above the path, outermost first, as views of the path's
// leading part ("src", "src/core" for "src/core/a.c"); none for a rename
// "old -> new". After a doubled '/' ("a//b/c") only "a/" is listed: deeper
// directories would not be prefixes of the path.
std::vector<std::string_view> split_path_components(std::string_view path);

// The directory is shorter than the path, and the path starts with it and '/'.
bool is_under_directory(std::string_view directory, std::string_view path);

}  // namespace zantibrel
