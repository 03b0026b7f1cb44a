// fill_marks: a template's "{}" marks filled with values, in order.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace zantibrel {

// Fills the "{}" marks of a template with the values, in order. Only marks of
// the template itself are filled: a value that holds "{}" is copied as it is,
// so outside text can never shift later values. Marks beyond the values stay
// "{}", values beyond the marks are dropped, and other brace forms ("{:.2}",
// "{name}") are plain text. The template is never used as a format string.
std::string fill_marks(std::string_view text, std::span<const std::string_view> values);

inline std::string fill_marks(std::string_view text, std::initializer_list<std::string_view> values) {
    return fill_marks(text, std::span<const std::string_view>(values.begin(), values.size()));
}

}  // namespace zantibrel
