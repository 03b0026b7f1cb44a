// The blocks that go on past a blank line: a chained Python traceback and a CMake message.

#include "core/text_slicer/blank_spanning_block.hpp"

#include <array>

#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"

namespace zantibrel {

namespace {

constexpr std::string_view kTracebackHead = "Traceback (most recent call last):";

// The sentences between the tracebacks of a chain, each between blank lines.
constexpr std::array<std::string_view, 2> kChainLinks = {
    "During handling of the above exception, another exception occurred:",
    "The above exception was the direct cause of the following exception:",
};

// A CMake message's head; its paragraphs follow, indented.
constexpr std::array<std::string_view, 3> kCmakeMessageHeads = {"CMake Error", "CMake Warning",
                                                                "CMake Deprecation Warning"};

bool is_chain_link(std::string_view line) { return starts_with_any(line, kChainLinks); }

bool is_indented(std::string_view line) { return unicode_space_length(line, 0) > 0; }

}  // namespace

void BlankSpanningBlock::add(std::string_view line) {
    // An empty line the block keeps changes nothing of it (a line of blanks
    // reads as indented, which goes on with a message too).
    if (line.empty()) return;
    // The first byte tells most lines apart before any comparison.
    holds_traceback_ = holds_traceback_ || (line.starts_with('T') && line.starts_with(kTracebackHead));
    last_is_chain_link_ = line.starts_with('D') || line.starts_with('T') ? is_chain_link(line) : false;
    if (!is_indented(line)) in_cmake_message_ = line.starts_with('C') && starts_with_any(line, kCmakeMessageHeads);
}

bool BlankSpanningBlock::goes_on_with(std::string_view next) const {
    if (holds_traceback_ && is_chain_link(next)) return true;
    if (last_is_chain_link_ && next.starts_with(kTracebackHead)) return true;
    return in_cmake_message_ && is_indented(next);
}

}  // namespace zantibrel
