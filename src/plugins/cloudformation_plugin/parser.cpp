// Stack event rows told by their cells: a resource status and a resource type.

#include "plugins/cloudformation_plugin/parser.hpp"

#include <algorithm>

#include "base/utils/ascii_classes.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"

namespace zantibrel {

namespace {

constexpr std::size_t kLeastRows = 2;
// Rows are at least one line in this many of a listing.
constexpr std::size_t kLinesPerRow = 4;
constexpr std::size_t kMostTypeParts = 4;

bool is_cell_separator(char c) { return c == ' ' || c == '\t' || c == '|'; }

// "CREATE_IN_PROGRESS", "UPDATE_ROLLBACK_COMPLETE", "DELETE_FAILED".
bool is_resource_status(std::string_view cell) {
    if (!ends_with_any(cell, {"_IN_PROGRESS", "_COMPLETE", "_FAILED", "_SKIPPED"}) || !is_ascii_upper(cell.front())) {
        return false;
    }
    return std::all_of(cell.begin(), cell.end(), [](char c) { return is_ascii_upper(c) || c == '_'; });
}

bool is_type_part_char(char c) { return is_ascii_word_char(c) || c == '-' || c == '@'; }

// "AWS::S3::Bucket", "Custom::Seeder", "Acme::Db::Cluster::MODULE": two to
// four parts joined by "::", the first opening with a capital.
bool is_resource_type(std::string_view cell) {
    if (!is_ascii_upper(cell.front())) return false;
    std::size_t parts = 0;
    for (std::size_t at = 0;; at += 2) {
        const std::size_t begin = at;
        while (at < cell.size() && is_type_part_char(cell[at])) ++at;
        if (at == begin || ++parts > kMostTypeParts) return false;
        if (at == cell.size()) return parts >= 2;
        if (cell.substr(at, 2) != "::") return false;
    }
}

// The cell that holds the byte at `at`.
std::string_view cell_around(std::string_view line, std::size_t at) {
    std::size_t begin = at;
    std::size_t end = at;
    while (begin > 0 && !is_cell_separator(line[begin - 1])) --begin;
    while (end < line.size() && !is_cell_separator(line[end])) ++end;
    return line.substr(begin, end - begin);
}

// Read at each "::" first: lines of code hold many, of other shapes.
bool holds_resource_type(std::string_view line) {
    for (std::size_t at = line.find("::"); at != std::string_view::npos;) {
        const std::string_view cell = cell_around(line, at);
        if (is_resource_type(cell)) return true;
        at = line.find("::", static_cast<std::size_t>(cell.data() - line.data()) + cell.size());
    }
    return false;
}

bool holds_resource_status(std::string_view line) {
    for (std::size_t at = 0; at < line.size();) {
        while (at < line.size() && is_cell_separator(line[at])) ++at;
        const std::size_t begin = at;
        while (at < line.size() && !is_cell_separator(line[at])) ++at;
        if (at > begin && is_resource_status(line.substr(begin, at - begin))) return true;
    }
    return false;
}

}  // namespace

bool is_stack_event_row(std::string_view line) { return holds_resource_type(line) && holds_resource_status(line); }

bool reads_as_stack_event_listing(const SliceInput& slice) {
    std::size_t lines = 0;
    std::size_t rows = 0;
    for (const LinePiece& piece : slice.line_pieces()) {
        if (is_blank(piece.content)) continue;
        ++lines;
        if (is_stack_event_row(piece.content)) ++rows;
    }
    return rows >= kLeastRows && rows * kLinesPerRow >= lines;
}

}  // namespace zantibrel
