// Managers filled for the tests that take their entries back: many blocks, texts larger than a block, ids far apart.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/dictionary_manager/dictionary_manager.hpp"

namespace zantibrel::testing {

struct ManagerFill {
    const char* name;
    int paths;  // relative paths: no directory is counted from them
    int macros;
    std::size_t long_text_bytes;  // every tenth macro this long, where not 0
    int skipped_ids;              // the input holds $P2 up to past this many, and as many $M words from $M1
};

inline const std::vector<ManagerFill>& manager_fills() {
    static const std::vector<ManagerFill> fills = {
        {"none", 0, 0, 0, 0},
        {"one entry", 1, 0, 0, 0},
        {"many blocks of each shard", 12000, 4000, 0, 0},
        {"texts larger than a block among short ones", 40, 300, 40000, 0},
        {"texts about a block long", 0, 60, 16 * 1024 - 20, 0},
        {"ids far apart", 300, 300, 0, 9000},
    };
    return fills;
}

// Fills `manager` as `fill` says, keeping apart from the input's words
// first; `interned(index, placeholder, text)` is told of each text, in
// turn for each family.
template <class Interned>
void fill_manager(DictionaryManager& manager, const ManagerFill& fill, Interned interned) {
    std::string input;
    for (int id = 1; id <= fill.skipped_ids; ++id)
        input += "$P" + std::to_string(id + 1) + " $M" + std::to_string(id) + " ";
    manager.avoid_placeholders_of(input);
    for (int i = 0; i < fill.paths; ++i) {
        const std::string text = "src/module" + std::to_string(i) + "/main.c";
        interned(i, manager.intern_path(text), text);
    }
    for (int i = 0; i < fill.macros; ++i) {
        std::string text = "a repeated line " + std::to_string(i);
        if (fill.long_text_bytes != 0 && i % 10 == 0)
            text.resize(fill.long_text_bytes, static_cast<char>('a' + i % 26));
        interned(i, manager.intern_macro(text), text);
    }
}

}  // namespace zantibrel::testing
