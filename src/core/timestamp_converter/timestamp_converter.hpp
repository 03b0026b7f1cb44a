// TimestampConverter: shortens lines that start with a bracketed timestamp or a "[Pipeline]" tag.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/timestamp_converter/rfc3339.hpp"
#include "base/utils/maybe_owned_text.hpp"

namespace zantibrel {

// The short prefixes that replace a line's leading timestamp and tag, and
// the text after them.
struct LeadingTimestamp {
    std::vector<std::string> prefixes;  // "[T+{}ms]" and/or "$PL"
    std::string_view rest;              // leading white space removed
};

// Shortens lines that start with a bracketed timestamp or a "[Pipeline]" tag.
// The first timestamp read becomes the base of the run (or chunk); every
// timestamp is written as its distance from the base, "[T+{}ms]", and a
// leading "[Pipeline]" becomes "$PL" where the restore writes it back as it
// stood (alone, or with one blank before the rest of the line). One
// converter serves one run or chunk, shared by its plugins one call at a
// time.
class TimestampConverter {
public:
    const std::optional<UtcInstant>& base() const { return base_; }
    // The base as the result records it, when one was taken.
    std::optional<std::string> base_timestamp() const;
    void reset() { base_.reset(); }
    // Whether a leading "[Pipeline]" becomes "$PL"; not where the input
    // holds "$PL" of its own, which the restore would read as the marker.
    void set_shortens_pipeline_tag(bool shortens) { shortens_pipeline_tag_ = shortens; }

    // Empty when the line has neither a leading timestamp nor a leading tag.
    // The first timestamp that parses sets the base.
    std::optional<LeadingTimestamp> parse_leading_timestamp(std::string_view line);

    // The line with its prefixes shortened, or the same line, borrowed, when
    // nothing applies.
    MaybeOwnedText convert_line(std::string_view line);

private:
    std::optional<UtcInstant> base_;
    bool shortens_pipeline_tag_ = true;
};

}  // namespace zantibrel
