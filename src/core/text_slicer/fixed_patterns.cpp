// Building the slicer's fixed patterns and automatons, failing with the pattern's code.

#include "core/text_slicer/fixed_patterns.hpp"

#include <exception>
#include <string>

#include "base/utils/fatal_error.hpp"

namespace zantibrel {

namespace {

// Builds a pattern or an automaton and turns a failure into a FatalError reading `code: reason`.
// Both builders pass their construction in as a lambda, so the translation is written once.
template <class Build>
auto build_or_fail(std::string_view code, Build&& build) {
    try {
        return build();
    } catch (const std::bad_alloc&) {
        // Running out of memory says nothing about the pattern, so it passes on unchanged.
        throw;
    } catch (const std::exception& e) {
        throw FatalError(std::string(code) + ": " + e.what());
    }
}

}  // namespace

Regex compile_fixed_regex(std::string_view pattern, std::string_view code) {
    return build_or_fail(code, [&] { return Regex(pattern); });
}

AhoCorasick build_fixed_automaton(std::initializer_list<std::string_view> strings, std::string_view code) {
    return build_or_fail(code, [&] { return AhoCorasick(strings); });
}

}  // namespace zantibrel
