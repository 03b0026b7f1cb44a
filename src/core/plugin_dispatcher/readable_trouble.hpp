// Whether a plugin's compact form of a slice leaves every line of trouble readable.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "result/token.hpp"

namespace zantibrel {

// What a restore makes of a compact text: its placeholders expanded and its
// plugin's markers restored.
using RestoreForReading = std::function<std::string(std::string_view compact)>;

// Whether every line of the slice that names trouble (an error word, the
// kit's one rule) is readable in the compact form the tokens give: the line's
// words from the one that holds its error word ("RuntimeError:" whole) to its
// end, letters compared in any ASCII case, digits, punctuation, blanks and
// colour codes read as word gaps, stand together in the form, or else each of
// them (but words of a letter or two) stands somewhere in it; a line the form holds as written, or whose
// text after its error word it holds so, is read at once. The form is read
// as written first and, only where a line is not found there and the form
// holds a '$', as `restore` gives it. A slice without an error word, or
// that the form gives back whole, costs one byte scan.
bool keeps_trouble_readable(std::string_view slice, const std::vector<Token>& tokens, const RestoreForReading& restore);

}  // namespace zantibrel
