// unicode_pattern: a pattern whose shorthand classes keep their Unicode meaning under RE2.
#pragma once

#include <string>
#include <string_view>

namespace zantibrel {

// A pattern written with the usual shorthand classes, rewritten so that they
// keep their Unicode meaning under RE2 (which reads them as ASCII only):
// \d, \s and \w become their Unicode classes inside and outside brackets,
// \S and \W outside brackets. Every other escape is kept as written.
std::string unicode_pattern(std::string_view pattern);

}  // namespace zantibrel
