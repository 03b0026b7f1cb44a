// The text of a plugin's output tokens, as the dispatcher's checks read it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "result/token.hpp"

namespace zantibrel {

// The text of the tokens: a view of the one text token most outputs hold,
// else a copy of their texts joined in `joined`.
inline std::string_view compact_text(const std::vector<Token>& tokens, std::string& joined) {
    if (tokens.size() == 1 && tokens.front().is_text()) return tokens.front().text_value();
    for (const Token& token : tokens) {
        if (token.is_text()) joined += token.text_value();
    }
    return joined;
}

}  // namespace zantibrel
