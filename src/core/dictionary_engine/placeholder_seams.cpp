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

// The backward scan stops just past the last byte that cannot belong to a name. For "x$P1" it
// stops at 2, after the '$', so the text ends in a name but is not one name; for "$P1" it stops at
// 1, so it is both.
PlaceholderSeams PlaceholderSeams::of(std::string_view text) {
    PlaceholderSeams seams;
    // The defaults make an empty text neutral: then() with it on either side gives back the
    // other's seams.
    if (text.empty()) return seams;
    seams.empty = false;
    seams.starts_identifier = is_identifier_byte(text.front());
    std::size_t last = text.size();
    while (last > 0 && is_identifier_byte(text[last - 1])) --last;
    seams.all_identifier = last == 0;
    seams.ends_in_name = last > 0 && text[last - 1] == '$';
    seams.one_name = last == 1 && seams.ends_in_name;
    return seams;
}

PlaceholderSeams PlaceholderSeams::then(const PlaceholderSeams& next) const {
    // Once set, a join survives every later then(), whatever follows.
    if (joins || next.joins || (ends_in_name && next.starts_identifier)) return {true, true, true, true, true, true};
    PlaceholderSeams both;
    both.empty = empty && next.empty;
    both.all_identifier = all_identifier && next.all_identifier;
    both.starts_identifier = starts_identifier || (empty && next.starts_identifier);
    // A non-empty identifier run after a name has already returned as a join, so this carries the
    // name across a `next` that may be empty.
    both.ends_in_name = next.ends_in_name || (next.all_identifier && ends_in_name);
    both.one_name = (one_name && next.all_identifier) || (empty && next.one_name);
    return both;
}

// Flags are merged one by one, so the result can mix forms: empty or "$P1" gives both empty and
// one_name.
PlaceholderSeams PlaceholderSeams::either(const PlaceholderSeams& other) const {
    PlaceholderSeams any;
    any.empty = empty || other.empty;
    any.all_identifier = all_identifier || other.all_identifier;
    any.starts_identifier = starts_identifier || other.starts_identifier;
    any.ends_in_name = ends_in_name || other.ends_in_name;
    any.one_name = one_name || other.one_name;
    any.joins = joins || other.joins;
    return any;
}

bool PlaceholderSeams::may_run_into(const PlaceholderSeams& next) const {
    // An empty `next` counts through all_identifier, as the name may reach what follows it.
    return ends_in_name && (next.starts_identifier || next.all_identifier || next.one_name);
}

}  // namespace zantibrel
