#pragma once

namespace zantibrel {

// What the generic-text plugin tidies besides escape sequences and
// carriage-return overwrites, which it always resolves.
struct GenericTextConfig {
    bool squeeze_blank_lines = true;
    bool strip_trailing_blanks = true;
    bool tabs_to_spaces = true;
};

}  // namespace zantibrel
