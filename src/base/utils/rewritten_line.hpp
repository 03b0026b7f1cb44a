// What a terminal shows last of a line rewritten in place by carriage returns.
#pragma once

#include <string_view>

namespace zantibrel {

// A carriage return sends the cursor back to the start of the line, and each
// state written after it covers what stood before. Of such a line this is
// the last state that shows text: a state of blanks, control bytes,
// zero-width characters and terminal codes alone shows none (a window title
// such as "\x1b]0;title\x07" and the other control strings are such codes),
// so the text before it stays what the line says. The erase-line codes that
// open a state (a GitLab section line's "\r\x1b[0K") are the rewrite's own
// and go with its carriage return. The whole line when it holds no carriage
// return; empty (at the line's end) when no state shows text. Always a part
// of `line`.
std::string_view last_shown_state(std::string_view line);

}  // namespace zantibrel
