// Finding a text's first brace-balanced JSON object by scanning its bytes.

#include "core/json_extractor/json_extractor.hpp"

namespace zantibrel {

// Braces, quotes and backslashes are ASCII and never occur inside a
// multi-byte UTF-8 character, so scanning bytes finds the same object as
// scanning characters, and both ends lie on character boundaries.
std::optional<JsonObjectSpan> find_json_object_span(std::string_view text) {
    const std::size_t start = text.find('{');
    if (start == std::string_view::npos) return std::nullopt;
    std::size_t depth = 0;
    bool in_string = false;
    bool escaped = false;
    for (std::size_t i = start; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                in_string = false;
            }
        } else if (c == '"') {
            in_string = true;
        } else if (c == '{') {
            ++depth;
        } else if (c == '}' && --depth == 0) {
            return JsonObjectSpan{text.substr(start, i + 1 - start), start, i + 1};
        }
    }
    return std::nullopt;
}

std::optional<std::string> extract_json_object(std::string_view text) {
    const auto span = find_json_object_span(text);
    if (!span) return std::nullopt;
    return std::string(span->text);
}

}  // namespace zantibrel
