// The words of a text as a reader compares them: what the net looks for in a compact form.
#pragma once

#include <string>
#include <string_view>

namespace zantibrel {

// The text as a reader compares it: ASCII letters lower-cased, bytes past
// ASCII as they are, every other run of bytes (digits, punctuation, blanks,
// line ends, colour codes, a quoted text's escapes) one blank, with a blank
// at each end.
std::string reading_words(std::string_view text);

}  // namespace zantibrel
