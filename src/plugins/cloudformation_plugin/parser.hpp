// What a stack event listing is made of: rows holding a resource's type and status.
#pragma once

#include <string_view>

#include "base/slice/slice_input.hpp"

namespace zantibrel {

// Whether a line is a row of a stack event table: among its cells (parted by
// blanks, tabs and bars) a resource status (upper-case words joined by "_"
// ending "_IN_PROGRESS", "_COMPLETE", "_FAILED" or "_SKIPPED") and a resource
// type ("AWS::S3::Bucket", "Custom::Seeder").
bool is_stack_event_row(std::string_view line);

// Whether the slice is a stack event listing: two rows or more, which are at
// least a quarter of its lines that are not blank. A listing, log or text
// that only names the tool, or quotes a row or two, is none.
bool reads_as_stack_event_listing(const SliceInput& slice);

}  // namespace zantibrel
