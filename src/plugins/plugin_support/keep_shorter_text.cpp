#include "plugins/plugin_support/keep_shorter_text.hpp"

namespace zantibrel {

namespace {

std::size_t core_length(std::string_view text) {
    while (text.ends_with('\n')) text.remove_suffix(1);
    while (text.ends_with('\r')) text.remove_suffix(1);
    return text.size();
}

}  // namespace

std::string keep_shorter_text(std::string_view source, std::string compacted) {
    if (core_length(compacted) > core_length(source)) return std::string(source);
    if (compacted.size() <= source.size()) return compacted;
    return std::string(source);
}

}  // namespace zantibrel
