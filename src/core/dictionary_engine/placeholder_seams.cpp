// PlaceholderSeams: the edges of a text, and of texts set side by side.

#include "core/dictionary_engine/placeholder_seams.hpp"

#include "core/dictionary_engine/placeholder_syntax.hpp"

namespace zantibrel {

namespace {

bool is_identifier_byte(char byte) {
    // Every byte past ASCII counts, which errs on the safe side.
    return is_past_ascii(byte) || is_ascii_word_char(byte);
}

}  // namespace

PlaceholderSeams PlaceholderSeams::of(std::string_view text) {
    PlaceholderSeams seams;
    if (text.empty()) return seams;
    seams.empty = false;
    seams.starts_identifier = is_identifier_byte(text.front());
    std::size_t last = text.size();
    while (last > 0 && is_identifier_byte(text[last - 1])) --last;
    seams.all_identifier = last == 0;
    seams.ends_in_name = last > 0 && text[last - 1] == '$';
    return seams;
}

PlaceholderSeams PlaceholderSeams::then(const PlaceholderSeams& next) const {
    PlaceholderSeams both;
    both.empty = empty && next.empty;
    both.all_identifier = all_identifier && next.all_identifier;
    both.starts_identifier = starts_identifier || (empty && next.starts_identifier);
    both.ends_in_name = next.ends_in_name || (next.all_identifier && ends_in_name);
    both.joins = joins || next.joins || (ends_in_name && next.starts_identifier);
    return both;
}

PlaceholderSeams PlaceholderSeams::either(const PlaceholderSeams& other) const {
    return {empty || other.empty, all_identifier || other.all_identifier, starts_identifier || other.starts_identifier,
            ends_in_name || other.ends_in_name, joins || other.joins};
}

}  // namespace zantibrel
