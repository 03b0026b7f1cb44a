// A resource table's header read for its columns, and each row's state read from its cells.

#include "plugins/infra_tools_common/resource_state_table.hpp"

#include <algorithm>
#include <array>

#include "base/utils/ascii_classes.hpp"

namespace zantibrel {

namespace {

constexpr std::array<std::string_view, 4> kSettledStates = {"Completed", "Succeeded", "Bound", "Active"};
constexpr std::string_view kRunning = "Running";

bool is_blank_or_tab(char c) { return c == ' ' || c == '\t'; }

// Where the cell that begins at `from` ends: at a run of two blanks, a tab, or the line's end.
std::size_t cell_end(std::string_view line, std::size_t from) {
    for (std::size_t at = from; at < line.size(); ++at) {
        if (line[at] == '\t' || (line[at] == ' ' && at + 1 < line.size() && is_blank_or_tab(line[at + 1]))) return at;
    }
    return line.size();
}

// The cells of a line and where each begins, parted as the table parts them.
template <class Visit>
void for_each_cell(std::string_view line, Visit&& visit) {
    for (std::size_t at = 0; at < line.size();) {
        if (is_blank_or_tab(line[at])) {
            ++at;
            continue;
        }
        const std::size_t end = cell_end(line, at);
        visit(line.substr(at, end - at), at);
        at = end;
    }
}

// A column's name: upper-case letters, digits and the marks kubectl's and
// docker's names hold ("UP-TO-DATE", "PORT(S)", "CONTAINER ID").
bool is_column_name(std::string_view cell) {
    return std::ranges::all_of(cell, [](char c) {
        return is_ascii_upper(c) || is_ascii_digit(c) || c == '-' || c == '_' || c == '(' || c == ')' || c == ' ';
    });
}

// "n/m" with every container ready.
bool all_ready(std::string_view ready) {
    const std::size_t slash = ready.find('/');
    if (slash == std::string_view::npos) return false;
    const std::string_view ready_count = ready.substr(0, slash);
    return is_ascii_digits(ready_count) && ready_count == ready.substr(slash + 1);
}

// The cell of `row` that begins at a column's start: none where the table
// has no such column, empty where the row's cells do not line up with it.
std::optional<std::string_view> cell_at(std::string_view row, std::optional<std::size_t> start) {
    if (!start) return std::nullopt;
    if (*start >= row.size() || is_blank_or_tab(row[*start]) || (*start > 0 && !is_blank_or_tab(row[*start - 1]))) {
        return std::string_view();
    }
    return row.substr(*start, cell_end(row, *start) - *start);
}

}  // namespace

bool ResourceStateTable::read_header(std::string_view line) {
    ResourceStateTable table;
    bool names_only = true;
    bool first = true;
    for_each_cell(line, [&](std::string_view cell, std::size_t start) {
        names_only = names_only && is_column_name(cell) && (!first || cell == "NAME" || cell == "NAMESPACE");
        table.open_ = !first;
        first = false;
        if (cell == "READY") table.ready_start_ = start;
        if (cell == "STATUS") table.status_start_ = start;
    });
    if (!names_only || !table.open_) return false;
    *this = table;
    return true;
}

bool ResourceStateTable::row_unhealthy(std::string_view row) const {
    if (!open_) return false;
    const std::optional<std::string_view> ready = cell_at(row, ready_start_);
    const std::optional<std::string_view> state = cell_at(row, status_start_);
    const bool containers_ready = !ready || all_ready(*ready);
    if (!state) return ready && !containers_ready;
    if (*state == kRunning) return !containers_ready;
    return std::ranges::find(kSettledStates, *state) == kSettledStates.end();
}

}  // namespace zantibrel
