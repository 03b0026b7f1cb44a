// Removing and finding the terminal escape sequences of a text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zantibrel {

// What a terminal shows of the text: every escape sequence a terminal
// consumes taken off (escape_sequence_length), other escape bytes left as
// they stand. The one reading of a line as it is shown, for everything
// that detects, parses, counts or claims.
std::string strip_ansi_codes(std::string_view text);
bool has_escape_sequence(std::string_view text);
// strip_ansi_codes of the text, kept in `storage` where the text holds an
// escape byte; the text itself where it holds none, uncopied.
std::string_view shown_text(std::string_view text, std::string& storage);
// The bytes a terminal shows of the text: its size less its escape
// sequences'.
std::size_t shown_size(std::string_view text);
// Where the first `count` bytes a terminal shows of the text from `from` on
// end, before any sequence after them; the text's end where it shows fewer.
// Reads no further than it counts.
std::size_t past_shown_bytes(std::string_view text, std::size_t from, std::size_t count);

// strip_ansi_codes of each prefix of one text, asked in order of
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
// The length of the escape sequence that the escape byte at `at` opens: a
// control sequence (escape, "[", parameters, intermediates, a final byte:
// colours, erasing, cursor moves), a control string (control_string_length)
// or an escape of intermediates and one final byte (a character set's
// designation "ESC ( B", "ESC ) 0"; "ESC =", "ESC >", "ESC 7", "ESC 8");
// 0 where it opens none.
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
