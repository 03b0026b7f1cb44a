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

// Whether every line of the slice that names trouble (an error word outside
// its tallies of no failures, the kit's one rule) is readable in the compact
// form the tokens give. A line is read where the form holds it as written, or
// what it says after its error word (its first, the whole mark passed over:
// "No such file", "exit code 2"); else its words, from the one that holds
// its error word ("RuntimeError:" whole, or the second telling word before it
// where fewer than two follow: "message File not found") to its end, without
// the names of a record's members or a document's tags and attributes,
// letters compared in any ASCII case and digits, punctuation, blanks and
// colour codes read as word gaps, must stand together in the form, or most
// of them (those of three letters or more) apart. The form is read as written
// first and, only where a line is not found there and the form holds a '$',
// as `restore` gives it. A slice without an error word, or that the form
// gives back whole, costs one byte scan.
bool keeps_trouble_readable(std::string_view slice, const std::vector<Token>& tokens, const RestoreForReading& restore);

}  // namespace zantibrel
