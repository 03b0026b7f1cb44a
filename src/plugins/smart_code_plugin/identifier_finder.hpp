// The identifier pattern of the smart code plugin, and the finder of a line's whole-word identifiers.
#pragma once

#include <optional>
#include <string_view>

#include "base/utils/regex.hpp"
#include "base/utils/text_span.hpp"

namespace zantibrel {

// An identifier: a letter or underscore, then word characters.
const Regex& identifier_regex();

// The identifiers of one line that stand as whole words, as
// `identifier_regex().find_whole_word` finds them: read by hand where the
// line is ASCII (the common case), by the pattern elsewhere.
class IdentifierFinder {
public:
    explicit IdentifierFinder(std::string_view line);

    // The first whole-word identifier at or after `start`.
    std::optional<TextSpan> find(std::size_t start) const;

private:
    std::optional<TextSpan> find_in_ascii(std::size_t start) const;

    std::string_view line_;
    bool ascii_;
};

}  // namespace zantibrel
