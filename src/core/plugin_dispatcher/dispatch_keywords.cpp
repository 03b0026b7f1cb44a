// The keywords that make a short slice worth asking the plugins about, and their search.

#include "core/plugin_dispatcher/dispatch_keywords.hpp"

#include "base/utils/aho_corasick.hpp"

namespace zantibrel {

bool contains_any_keyword(std::string_view text) {
    static const AhoCorasick matcher(DISPATCH_KEYWORDS);
    return matcher.contains_any(text);
}

}  // namespace zantibrel
