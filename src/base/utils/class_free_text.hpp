// Class-free text: characters outside every Unicode class our patterns name.
#pragma once

#include <string_view>

namespace zantibrel {

// Characters outside every Unicode class our patterns name: letters, marks,
// numbers, connector punctuation and white space. Over a text of ASCII and
// such characters, a class matches a non-ASCII character exactly when it is
// negated, so each class may be read as its ASCII members alone. The table
// holds the punctuation and symbols tool output is full of (typographic
// quotes, dashes, arrows, box drawing, emoji); it need not be complete.
bool is_class_free_char(char32_t code_point);

// Is any character in [first, last] class-free?
bool holds_class_free_char(char32_t first, char32_t last);

// Is every character of the text ASCII or class-free? Ill-formed UTF-8 is not.
bool is_class_free_text(std::string_view text);

}  // namespace zantibrel
