// Dictionary: every placeholder made during one compress call, with its text.
#pragma once

#include "base/utils/ordered_map.hpp"

namespace zantibrel {

// Every placeholder made during one compress call, with its text.
struct Dictionary {
    StringMap paths;     // "$P{n}" -> path, or "$D{n}" + rest of the path
    StringMap packages;  // "$PK{n}" -> package name
    StringMap macros;    // "$M{n}" -> macro or repeated text
    StringMap files;
    StringMap directories;  // "$D{n}" -> shared directory
    StringMap flags;        // "$C{n}" -> compile command
    OrderedMap<StringMap> custom;
    StringMap aliases;

    friend bool operator==(const Dictionary&, const Dictionary&) = default;
};

}  // namespace zantibrel
