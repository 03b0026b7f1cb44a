// The words of a text joined with single blanks.
#include "plugins/vcs/shared/document/inline_whitespace.hpp"

#include "base/utils/unicode_space.hpp"

namespace zantibrel {

std::string collapse_inline_whitespace(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for_each_unicode_word(text, [&](std::string_view word) {
        if (!out.empty()) out.push_back(' ');
        out += word;
    });
    return out;
}

}  // namespace zantibrel
