// generic_text's configuration: what it tidies besides escape sequences and overwrites.
#pragma once

namespace zantibrel {

// What the generic-text plugin tidies besides escape sequences and
// carriage-return overwrites, which it always resolves. Tabs stay unless
// configured away: a tab is the input's own white space (a Makefile's
// recipe, a column of a table), not noise.
struct GenericTextConfig {
    bool squeeze_blank_lines = true;
    bool strip_trailing_blanks = true;
    bool tabs_to_spaces = false;
};

}  // namespace zantibrel
