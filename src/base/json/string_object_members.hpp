// How many members a JSON object holds, counted from its quotes as if every value were a string.
#pragma once

#include <cstddef>
#include <string_view>

namespace zantibrel {

// How many members the JSON object at `pos` (white space may come first)
// holds, counted from its quotes as if every value were a string (each
// member then holds four), up to its first closing brace outside a string: a
// reader of an object of strings sizes its list once from it instead of
// growing it by doubling (a result's dictionary holds hundreds of thousands of
// entries). Zero where no object starts there or the text ends before that
// brace. Only quotes, backslashes and braces are looked at, sixteen bytes at
// a time where neither a backslash nor a brace stands, else those bytes of
// the sixteen one by one: the text is not checked to be valid JSON, which
// the reading that follows does.
std::size_t string_object_members(std::string_view text, std::size_t pos);

}  // namespace zantibrel
