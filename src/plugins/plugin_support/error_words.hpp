// Whether a text holds an error word: error, fail, fatal, panic, exception, traceback, denied, refused, ….
#pragma once

#include <string_view>

namespace zantibrel {

// Whether the text holds one of the words by which a reader finds what went
// wrong: error, fail, fatal, panic, exception, traceback, denied or refused,
// in any ASCII case and as part of a longer word too ("failed", "ERRORS").
// Text holding one is kept where a compaction would drop it.
bool holds_error_word(std::string_view text);

}  // namespace zantibrel
