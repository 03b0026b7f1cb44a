/*
 * Looks for a fixed list of substrings in one pass, with an automaton built on the first call and
 * reused.
 */
#include "plugins/plugin_support/error_words.hpp"

#include "base/utils/aho_corasick.hpp"

namespace zantibrel {

bool holds_error_word(std::string_view text) {
    static const AhoCorasick words({"error", "fail", "fatal", "panic", "exception", "traceback", "denied", "refused"},
                                   AhoCorasick::CaseMode::AsciiInsensitive);
    return words.contains_any(text);
}

}  // namespace zantibrel
