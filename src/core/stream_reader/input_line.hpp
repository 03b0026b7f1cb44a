#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace zantibrel {

// One line of an input source, without its line ending.
struct InputLine {
    // Borrowed from the source's text, or owned where the line had to be
    // repaired or rebuilt.
    std::variant<std::string_view, std::string> text_storage;
    std::uint64_t byte_offset = 0;
    std::uint64_t line_number = 1;
    // The name of the source, when the source has a descriptor.
    std::optional<std::string_view> source;

    std::string_view text() const {
        if (const auto* view = std::get_if<std::string_view>(&text_storage)) return *view;
        return std::get<std::string>(text_storage);
    }
    bool is_borrowed() const { return std::holds_alternative<std::string_view>(text_storage); }
};

}  // namespace zantibrel
