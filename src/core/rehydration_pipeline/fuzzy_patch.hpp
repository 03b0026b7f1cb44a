// A fuzzy patch applied to its base: the patched text, its size, and appending it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace zantibrel {

// The base with words replaced as the patch says. The patch is a list of
// "index:old->new" items separated by ','; index counts the base's words
// from 0, and the old text is not compared. With a non-empty patch the
// base's words come back joined by single blanks.
std::string apply_fuzzy_patch(std::string_view base, std::string_view patch);

// The size apply_fuzzy_patch's result will have, found without building it.
std::size_t fuzzy_patch_size(std::string_view base, std::string_view patch);

// Appends apply_fuzzy_patch's result to `out`, building nothing else: the
// caller reserves room for fuzzy_patch_size bytes first if it wishes.
void append_fuzzy_patch(std::string& out, std::string_view base, std::string_view patch);

// A base read a piece at a time: hands each piece, in order, to the function
// it is given. A base of hundreds of megabytes that the patch keeps little of
// is never held whole.
using BasePieces = std::function<void(const std::function<void(std::string_view)>&)>;

// As above, for a base read in pieces.
std::size_t fuzzy_patch_size(const BasePieces& base, std::string_view patch);
void append_fuzzy_patch(std::string& out, const BasePieces& base, std::string_view patch);

}  // namespace zantibrel
