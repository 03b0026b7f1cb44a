#include <algorithm>
#include <array>

#include "core/json_extractor/json_extractor.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/json_plugin/json_plugin.hpp"

namespace zantibrel {

namespace {

// Words around an object that a reader must not lose with them.
bool holds_failure_word(std::string_view text) {
    static constexpr std::array<std::string_view, 4> kWords = {"error", "fatal", "panic", "exception"};
    return contains_any_ignoring_ascii_case(text, kWords);
}

// The words around the object may be dropped only when they hold no other
// object (a stream of objects would lose all but its first) and no failure.
bool may_drop_around(std::string_view around) {
    return around.find('{') == std::string_view::npos && !holds_failure_word(around);
}

}  // namespace

bool begins_its_line(std::string_view text, std::size_t at) {
    const std::size_t line_feed = at == 0 ? std::string_view::npos : text.rfind('\n', at - 1);
    const std::size_t line_begin = line_feed == std::string_view::npos ? 0 : line_feed + 1;
    return trim_unicode_space(text.substr(line_begin, at - line_begin)).empty();
}

bool LineBeginnings::begins_its_line(std::size_t at) {
    if (at <= read_) return blank_so_far_;
    const std::string_view unread = text_.substr(read_, at - read_);
    const std::size_t line_feed = unread.rfind('\n');
    if (line_feed != std::string_view::npos) {
        read_ += line_feed + 1;
        blank_so_far_ = true;
    }
    // Only the bytes up to the first that is not white space are read.
    blank_so_far_ = blank_so_far_ && trim_unicode_space(text_.substr(read_, at - read_)).empty();
    read_ = at;
    return blank_so_far_;
}

bool stands_on_its_own_lines(std::string_view text, std::size_t begin, std::size_t end) {
    const std::size_t line_end = std::min(text.find('\n', end), text.size());
    return begins_its_line(text, begin) && trim_unicode_space(text.substr(end, line_end - end)).empty();
}

std::optional<JsonNode> read_single_object(std::string_view text) {
    const std::optional<JsonObjectSpan> span = find_json_object_span(text);
    if (!span || !stands_on_its_own_lines(text, span->start, span->end)) return std::nullopt;
    if (!may_drop_around(text.substr(0, span->start)) || !may_drop_around(text.substr(span->end))) {
        return std::nullopt;
    }
    return parse_json_document(span->text);
}

std::optional<JsonNode> read_json_slice(std::string_view text) {
    if (std::optional<JsonNode> whole = parse_json_document(text)) return whole;
    return read_single_object(text);
}

}  // namespace zantibrel
