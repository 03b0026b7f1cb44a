#include "plugins/plugin_support/error_words.hpp"

#include <array>

#include "core/utils/text_search.hpp"

namespace zantibrel {

bool holds_error_word(std::string_view text) {
    static constexpr std::array<std::string_view, 7> kErrorWords = {"error", "fail",   "fatal",  "panic",
                                                                     "exception", "denied", "refused"};
    for (const std::string_view word : kErrorWords) {
        if (contains_ignoring_ascii_case(text, word)) return true;
    }
    return false;
}

}  // namespace zantibrel
