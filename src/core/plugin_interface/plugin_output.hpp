// PluginOutput: what a plugin's compress and process return.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "result/token.hpp"

namespace zantibrel {

// What a plugin's compress and process return.
struct PluginOutput {
    std::vector<Token> tokens;
    // Notes about the result; ordered so that anything derived from it repeats.
    std::optional<std::map<std::string, std::string>> metadata;
    // The producing plugin; absent when the text was passed through unchanged.
    std::optional<std::string_view> plugin_name;

    static PluginOutput passthrough(std::string_view text) {
        PluginOutput out;
        out.tokens.push_back(Token::text(std::string(text)));
        return out;
    }

    void set_metadata(std::string key, std::string value) {
        if (!metadata) metadata.emplace();
        (*metadata)[std::move(key)] = std::move(value);
    }
};

}  // namespace zantibrel
