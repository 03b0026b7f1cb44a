// A JSON value written back without blanks, as the result writer escapes it.
#pragma once

#include <string>

#include "base/json/json_document.hpp"

namespace zantibrel {

// Appends `value` as JSON without blanks: strings escaped as the result writer
// escapes them, numbers in the text they were read as, members in their order.
void append_compact_json(std::string& out, const JsonNode& value);

}  // namespace zantibrel
