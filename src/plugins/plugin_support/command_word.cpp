// The first word of a line and the command a shell would run for it.
#include "plugins/plugin_support/command_word.hpp"

#include <array>

#include "base/utils/unicode_space.hpp"

namespace zantibrel {

std::string_view first_word(std::string_view text) {
    const std::string_view trimmed = trim_start_unicode_space(text);
    // Without a blank or tab the search gives npos, and substr then takes the whole text.
    return trimmed.substr(0, trimmed.find_first_of(" \t"));
}

std::string_view command_word(std::string_view line) {
    static constexpr std::array<std::string_view, 3> kBarePrompts = {"$", "#", ">"};
    const std::string_view content = trim_start_unicode_space(line);
    const std::string_view word = first_word(content);
    for (const std::string_view prompt : kBarePrompts) {
        // A prompt counts only as a word of its own, and one is skipped at most: "$ ls -l" gives
        // "ls", "$HOME/run" stays whole, and a lone "$" gives an empty word.
        if (word == prompt) return first_word(content.substr(word.size()));
    }
    return word;
}

std::string_view command_name(std::string_view line) {
    const std::string_view word = command_word(line);
    const std::size_t slash = word.rfind('/');
    // A word ending in a slash gives an empty name.
    return slash == std::string_view::npos ? word : word.substr(slash + 1);
}

}  // namespace zantibrel
