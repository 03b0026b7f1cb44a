// The net under every slice's compact form: no name of an entry that what follows it would run on.
#pragma once

#include <vector>

#include "core/dictionary_manager/dictionary_manager.hpp"
#include "result/token.hpp"

namespace zantibrel {

// Whether the texts of `tokens` hold a name of one of `manager`'s entries
// that identifier characters run on after, within a text or from one text
// into the next: the restore steps would expand it and the expansion, and
// the pass that keeps the entries a result names, read a longer name
// there. The manager never hands out a name the input holds so, so such a
// name was written by compress, and the slice's compact form would not
// come back as written.
bool names_an_entry_run_on(std::vector<Token>& tokens, const DictionaryManager& manager);

}  // namespace zantibrel
