// Removing and finding the terminal escape sequences of a text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zantibrel {

// Removes the control sequences (ESC "[" parameters, intermediates, a final
// byte) that carry colours, styles and cursor movement, and the control
// strings (below), which a terminal shows nowhere: a window title, a
// runner's time stamp. Other escapes stay.
std::string strip_ansi_codes(std::string_view text);

// Removes what strip_ansi_codes removes and the two-byte escapes (ESC
// followed by one of "@".."Z", "-", except the openers of a control string):
// what the text-tidying plugins clean from a slice.
std::string strip_escape_sequences(std::string_view text);
bool has_escape_sequence(std::string_view text);

// strip_escape_sequences of each prefix of one text, asked in order of
// growing length: the text is stripped once, so that asking at every word of
// a long line costs what the line costs. A sequence that a prefix cuts is no
// sequence of that prefix: its bytes stand in it as written.
class EscapeStrippedPrefixes {
public:
    explicit EscapeStrippedPrefixes(std::string_view text);

    // The stripped prefix, as the stripped text before the sequence the
    // prefix cuts and that sequence's bytes up to the prefix's end (empty
    // where none is cut).
    struct Prefix {
        std::string_view stripped;
        std::string_view cut;
    };
    // The prefix of `end` bytes; `end` never less than at the last call.
    Prefix prefix(std::size_t end);
    // The whole text stripped.
    std::string_view whole() const { return stripped_; }

private:
    struct Removed {
        std::size_t begin;
        std::size_t end;
    };

    std::string_view text_;
    std::string stripped_;
    std::vector<Removed> removed_;
    std::size_t next_ = 0;           // the first sequence not ended before the last prefix's end
    std::size_t removed_bytes_ = 0;  // the bytes of the sequences before it
};
// The length of the sequence that the escape byte at `at` opens: a control
// sequence, a control string or a two-byte escape; 0 where it opens none.
std::size_t escape_sequence_length(std::string_view text, std::size_t at);
// The length of the control string that the escape byte at `at` opens, its
// end included: an operating-system command (escape "]", such as a window
// title), or a device control, start-of-string, privacy or application
// string (escape "P", "X", "^", "_", such as Buildkite's time stamp), each
// ended by a bell or a string terminator (escape and backslash) on its
// line. 0 where none opens, or where the text, its line or another escape
// ends it first: what follows is then no longer the string's, and the
// escape stays with it.
std::size_t control_string_length(std::string_view text, std::size_t at);

}  // namespace zantibrel
