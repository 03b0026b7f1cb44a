// The JSON cursor: a strict reader stepping through a JSON text, and the error of a failed read.
#pragma once

#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace zantibrel {

// A failed read: the message and where reading stopped (line from 1, column
// counting the bytes of that line read so far).
struct JsonReadError {
    std::string message;
    std::size_t line = 1;
    std::size_t column = 0;

    std::string display() const;
    friend bool operator==(const JsonReadError&, const JsonReadError&) = default;
};

// The text of one JSON number, checked against the grammar but not converted.
struct NumberLexeme {
    std::string_view text;
    bool integral = true;  // no fraction and no exponent
};

// Reads JSON syntax from a text, one piece at a time, for a reader that
// fills records directly. Every failing operation records the first error and
// returns false (or Step::Failed); the caller stops at once.
class JsonCursor {
public:
    static constexpr int kEnd = -1;
    enum class Step { Element, End, Failed };

    explicit JsonCursor(std::string_view text) : text_(text) {}
    // A cursor for one piece of a text read on its own, as a reader standing
    // at the piece's start with `remaining_depth` levels of nesting left
    // would read it; with `refuses_skips`, a value that would be skipped
    // fails instead (see skip_value).
    JsonCursor(std::string_view text, int remaining_depth, bool refuses_skips)
        : text_(text), remaining_depth_(remaining_depth), refuses_skips_(refuses_skips) {}

    std::string_view text() const { return text_; }
    std::size_t position() const { return pos_; }
    void move_to(std::size_t position) { pos_ = position; }
    int remaining_depth() const { return remaining_depth_; }

    // The next byte after white space, not consumed, or kEnd. Inline for the
    // common case of no white space: it is asked several times per token.
    int peek_after_whitespace() {
        if (!at_end() && static_cast<unsigned char>(text_[pos_]) > ' ') return static_cast<unsigned char>(text_[pos_]);
        return peek_after_blanks();
    }
    // The next byte as it stands, or kEnd.
    int peek() const { return at_end() ? kEnd : static_cast<unsigned char>(text_[pos_]); }
    void advance() { ++pos_; }
    // Whether the bytes at the cursor are `raw`, as they stand; for a reader's
    // fast path through the forms it writes itself.
    bool next_bytes_are(std::string_view raw) const {
        return pos_ <= text_.size() && text_.size() - pos_ >= raw.size() &&
               std::memcmp(text_.data() + pos_, raw.data(), raw.size()) == 0;
    }
    void advance_by(std::size_t bytes) { pos_ += bytes; }
    bool at_end() const { return pos_ >= text_.size(); }

    // Records the first error at the current position; always returns false.
    bool fail(std::string_view message);
    // Consumes the offending byte (if any) and fails.
    bool fail_here(std::string_view message);
    const std::optional<JsonReadError>& error() const { return error_; }

    // Nesting budget for containers that are read into records. Called
    // after the opening bracket has been consumed.
    bool enter_nested() {
        if (--remaining_depth_ == 0) return fail("recursion limit exceeded");
        return true;
    }
    void leave_nested() { ++remaining_depth_; }

    // At an opening quote: the unescaped string.
    bool parse_string(std::string& out);
    bool skip_string();
    // At an opening quote: where the string holds no escape and its closing
    // quote is followed straight away by `closer`, moves past both and gives
    // the string's text; else leaves the cursor as it was. For a reader's
    // fast path through the forms it writes itself.
    bool take_plain_string_before(char closer, std::string_view& out);
    // At the first letter of true, false or null: checks the whole word.
    bool parse_literal(std::string_view word);
    // At a '-' or digit: the number's text.
    bool lex_number(NumberLexeme& out);
    // Checks and skips one value of any shape and depth, without recursion
    // and without touching the nesting budget. A cursor that refuses skips
    // fails here: it reads a piece that may start at a wrong place, where a
    // skipped value could stretch its work over much of the text.
    bool skip_value();

    // Steps through an array whose '[' has been consumed: Element when a
    // value follows, End once the ']' has been consumed. Inline for the
    // common case of a comma and the next value straight after it.
    Step next_list_element(bool first) {
        if (!first && pos_ + 1 < text_.size() && text_[pos_] == ',' &&
            static_cast<unsigned char>(text_[pos_ + 1]) > ' ' && text_[pos_ + 1] != ']') {
            ++pos_;
            return Step::Element;
        }
        return step_through_list(first);
    }
    // Steps through an object whose '{' has been consumed: Element when a
    // key's opening quote follows, End once the '}' has been consumed.
    // Inline for the common case of a comma and the key's quote after it.
    Step next_object_member(bool first) {
        if (!first && pos_ + 1 < text_.size() && text_[pos_] == ',' && text_[pos_ + 1] == '"') {
            ++pos_;
            return Step::Element;
        }
        return step_through_object(first);
    }
    // Consumes the ':' after a member key.
    bool expect_colon();
    // After the last field of an array-form record: the ']' must follow.
    bool finish_fixed_list();

private:
    int peek_after_blanks();
    Step step_through_list(bool first);
    Step step_through_object(bool first);
    void skip_whitespace();
    // Unescapes the rest of a string whose first plain run, from
    // `run_start`, ends at the cursor, into unescaped_ from `length` on.
    bool unescape_rest(std::size_t run_start, std::size_t& length);
    // After the backslash of an escape the run reader left (a \\u, a broken
    // one, or none at the end of the text): writes what it stands for (at
    // most four bytes, never more than the escape's own length) and moves
    // past it.
    bool parse_escape(char*& out);
    bool parse_hex4(unsigned& out);
    bool skip_member_key_and_colon();

    std::string_view text_;
    std::size_t pos_ = 0;
    int remaining_depth_ = 128;
    bool refuses_skips_ = false;
    std::optional<JsonReadError> error_;
    // Room for strings with escapes, kept for the next one.
    std::string unescaped_;
};

}  // namespace zantibrel
