// artifact_summary's recognisers and readers of JUnit XML and SARIF texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "plugins/artifact_summary_plugin/types.hpp"

namespace zantibrel {

// Recognisers; ASCII case is ignored.
bool looks_like_junit(std::string_view text);
bool looks_like_sarif(std::string_view text);

// The report of a JUnit XML text, or none when it cannot be read to its end
// or holds no test. Plain text before the first element lies outside any
// case; text where the report holds only elements is another tool's, kept
// as written (`JunitReport::other_lines`); a document ends at its root
// element's close, and the report at the first text after one that is no
// markup (`JunitReport::text_end`). No DTD
// is processed: a document that declares entities is not read, and no
// external entity is ever loaded.
std::optional<JunitReport> parse_junit(std::string_view text);

// The summary of one SARIF JSON document, or none when the text is not one
// readable document whose top level holds a "runs" array.
std::optional<SarifSummary> parse_sarif(std::string_view text);

// Attribute value readers: an unsigned decimal (optional "+") or 0; a
// decimal float, "inf", "infinity" or "nan" in any case, or 0.0.
std::uint64_t read_attr_usize(std::string_view value);
double read_attr_f64(std::string_view value);

}  // namespace zantibrel
