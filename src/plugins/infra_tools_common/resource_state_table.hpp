// ResourceStateTable: a resource table as kubectl and helm print it, read for the state of each row.
#pragma once

#include <optional>
#include <string_view>

namespace zantibrel {

// A table of resources as kubectl prints it (and helm, under a release's
// resources): a header of upper-case column names from NAME on, its cells
// parted by runs of blanks, then one row per resource, each cell where its
// column's name stands. A row's state is read from its STATUS cell, and its
// containers from its READY cell ("1/2").
class ResourceStateTable {
public:
    // Takes the line as the header of a new table where it is one; returns whether it was.
    bool read_header(std::string_view line);
    // The lines after a blank line belong to no table.
    void reset() { *this = ResourceStateTable(); }
    bool open() const { return open_; }

    // Whether a row of the open table stands in a state that is not a
    // healthy one: healthy is Running with all its containers ready,
    // Completed, Succeeded, Bound or Active, or, in a table without a state,
    // all containers ready. A row whose cells the header does not place
    // is not known healthy.
    bool row_unhealthy(std::string_view row) const;

private:
    bool open_ = false;
    // Where the READY and STATUS columns begin, where the table has them.
    std::optional<std::size_t> ready_start_;
    std::optional<std::size_t> status_start_;
};

}  // namespace zantibrel
