// The timestamp converter: leading timestamps as distances from the base, "[Pipeline]" as "$PL".

#include "core/timestamp_converter/timestamp_converter.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "base/utils/unicode_space.hpp"

namespace zantibrel {

namespace {

constexpr std::string_view kPipelineTag = "[Pipeline]";
constexpr std::string_view kPipelineShort = "$PL";
// A timestamp line is at least this long and closes its bracket within the
// first kMaxBracketEnd bytes.
constexpr std::size_t kMinTimestampLine = 20;
constexpr std::size_t kMaxBracketEnd = 30;

// The position of the closing bracket of a leading bracketed text that may
// be a timestamp.
std::optional<std::size_t> timestamp_bracket_end(std::string_view line) {
    if (line.size() < kMinTimestampLine || line.front() != '[') return std::nullopt;
    const std::size_t close = line.substr(0, std::min(line.size(), kMaxBracketEnd)).find(']', 1);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view inner = line.substr(1, close - 1);
    const bool looks_like_time = !inner.empty() && inner.find('T') != std::string_view::npos &&
                                 inner.find_first_of(":-") != std::string_view::npos;
    if (!looks_like_time) return std::nullopt;
    return close;
}

std::optional<UtcInstant> parse_assuming_utc(std::string_view stamp) {
    std::string text(stamp);
    // Stamps without a zone are in UTC; one with a numeric offset gains a
    // "Z" after it and so is not read at all.
    if (text.back() != 'Z') text += 'Z';
    return parse_rfc3339(text);
}

// Whether the text after a leading "[Pipeline]" comes back as it stands
// once the tag is shortened: the restore writes the tag, and one blank
// before the rest of the line where there is a rest.
bool comes_back_as_written(std::string_view after_tag) {
    return after_tag.empty() ||
           (after_tag.size() > 1 && after_tag.front() == ' ' && unicode_space_length(after_tag, 1) == 0);
}

}  // namespace

std::optional<std::string> TimestampConverter::base_timestamp() const {
    if (!base_) return std::nullopt;
    return format_rfc3339(*base_);
}

std::optional<LeadingTimestamp> TimestampConverter::parse_leading_timestamp(std::string_view line) {
    LeadingTimestamp result;
    std::string_view current = line;
    if (const auto close = timestamp_bracket_end(line)) {
        if (const auto instant = parse_assuming_utc(line.substr(1, *close - 1))) {
            if (!base_) base_ = *instant;
            result.prefixes.push_back(fmt::format("[T+{}ms]", milliseconds_between(*instant, *base_)));
            current = trim_start_unicode_space(line.substr(*close + 1));
        }
    }
    if (shortens_pipeline_tag_ && current.starts_with(kPipelineTag) &&
        comes_back_as_written(current.substr(kPipelineTag.size()))) {
        result.prefixes.emplace_back(kPipelineShort);
        current = trim_start_unicode_space(current.substr(kPipelineTag.size()));
    }
    if (result.prefixes.empty()) return std::nullopt;
    result.rest = current;
    return result;
}

MaybeOwnedText TimestampConverter::convert_line(std::string_view line) {
    const auto parsed = parse_leading_timestamp(line);
    if (!parsed) return MaybeOwnedText(line);
    std::string out;
    for (const auto& prefix : parsed->prefixes) {
        if (!out.empty()) out += ' ';
        out += prefix;
    }
    if (!parsed->rest.empty()) {
        out += ' ';
        out += parsed->rest;
    }
    return MaybeOwnedText(std::move(out));
}

}  // namespace zantibrel
