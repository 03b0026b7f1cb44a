// The JSON cursor's reads: strings with their escapes, numbers, white space, and the error it reports.

#include "base/json/json_cursor.hpp"

#include "base/json/json_string_run.hpp"
#include "base/utils/ascii_classes.hpp"
#include "base/utils/utf8.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

namespace zantibrel {
namespace {

// Other bytes at or below a space, such as a form feed, also reach the slow path of
// peek_after_whitespace, but they are not skipped there, so the caller gets them as the next byte
// and refuses them.
bool is_json_whitespace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

int hex_value(char c) {
    if (is_ascii_digit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The most bytes one escape stands for: a surrogate pair's four.
constexpr std::size_t kLongestUnescaped = 4;

bool is_high_surrogate(unsigned u) { return u >= 0xD800 && u <= 0xDBFF; }
bool is_low_surrogate(unsigned u) { return u >= 0xDC00 && u <= 0xDFFF; }

}  // namespace

std::string JsonReadError::display() const {
    return message + " at line " + std::to_string(line) + " column " + std::to_string(column);
}

int JsonCursor::peek_after_blanks() {
    skip_whitespace();
    // The cast keeps a byte of 0x80 or more from turning negative where char is signed: 0xFF would
    // otherwise equal kEnd and look like the end of the text.
    return at_end() ? kEnd : static_cast<unsigned char>(text_[pos_]);
}

void JsonCursor::skip_whitespace() {
    while (!at_end() && is_json_whitespace(text_[pos_])) ++pos_;
}

bool JsonCursor::fail(std::string_view message) {
    // An error already recorded stands, so a caller that fails again on the way out cannot replace
    // the first position and message.
    if (error_) return false;
    // advance, advance_by and move_to do not check the text's end, so the position is clamped
    // before it cuts the text. Lines are counted here rather than while reading, so a successful
    // read pays nothing for them.
    const std::size_t end = std::min(pos_, text_.size());
    const std::string_view read = text_.substr(0, end);
    const std::size_t last_newline = read.rfind('\n');
    JsonReadError error;
    error.message = std::string(message);
    error.line = 1 + static_cast<std::size_t>(std::count(read.begin(), read.end(), '\n'));
    error.column = last_newline == std::string_view::npos ? end : end - last_newline - 1;
    error_ = std::move(error);
    return false;
}

bool JsonCursor::fail_here(std::string_view message) {
    // The offending byte is consumed first so that the reported column includes it; at the end of
    // the text there is none to count.
    if (!at_end()) advance();
    return fail(message);
}

// Appends to `out` without clearing it. When the string turns out broken, what was unescaped
// before the fault is still appended, so a caller must go by the return value.
bool JsonCursor::parse_string(std::string& out) {
    advance();  // opening quote
    const std::size_t first_run_start = pos_;
    pos_ = plain_string_run_end(text_, pos_);
    // Most strings hold no escape: they are copied straight from the text.
    if (pos_ < text_.size() && text_[pos_] == '"') {
        out.append(text_, first_run_start, pos_ - first_run_start);
        advance();
        return true;
    }
    std::size_t length = 0;
    const bool ok = unescape_rest(first_run_start, length);
    out.append(unescaped_, 0, length);
    return ok;
}

bool JsonCursor::take_plain_string_before(char closer, std::string_view& out) {
    const std::size_t start = pos_ + 1;
    const std::size_t end = plain_string_run_end(text_, start);
    // Nothing has moved yet, so a refusal leaves the cursor at the opening quote with no error
    // recorded, and the caller can fall back to parse_string. The first test also keeps the read
    // of the closer inside the text.
    if (end + 1 >= text_.size() || text_[end] != '"' || text_[end + 1] != closer) return false;
    // A view into the cursor's text, not a copy: it is valid no longer than that text is.
    out = std::string_view(text_.data() + start, end - start);
    pos_ = end + 2;
    return true;
}

bool JsonCursor::skip_string() {
    advance();  // opening quote
    const std::size_t first_run_start = pos_;
    pos_ = plain_string_run_end(text_, pos_);
    std::size_t length = 0;
    // Goes through the same unescaping as parse_string, so a skipped string is held to the same
    // rules; the text left in unescaped_ is simply not used.
    return unescape_rest(first_run_start, length);
}

bool JsonCursor::unescape_rest(std::size_t run_start, std::size_t& length) {
    // The first run, already scanned, with room for the escape after it.
    const std::size_t first_run = pos_ - run_start;
    // The buffer is kept between strings and at least doubles when it grows, so its size says
    // nothing about the current string: `length` alone marks how much of it is in use.
    if (unescaped_.size() < length + first_run + kLongestUnescaped) {
        unescaped_.resize(std::max(length + first_run + kLongestUnescaped, unescaped_.size() * 2));
    }
    std::memcpy(unescaped_.data() + length, text_.data() + run_start, first_run);
    length += first_run;
    for (;;) {
        pos_ = unescape_simple_run(text_, pos_, unescaped_, length, kLongestUnescaped);
        if (at_end()) return fail("EOF while parsing a string");
        const char c = text_[pos_];
        if (c == '"') {
            advance();
            return true;
        }
        if (c != '\\') return fail_here("control character (\\u0000-\\u001F) found while parsing a string");
        advance();
        // Taken anew for each escape, because a resize of unescaped_ would leave an older pointer
        // dangling. parse_escape writes through it without a bounds check and relies on
        // kLongestUnescaped free bytes after `length`.
        char* written = unescaped_.data() + length;
        const bool escape_ok = parse_escape(written);
        length = static_cast<std::size_t>(written - unescaped_.data());
        if (!escape_ok) return false;
    }
}

bool JsonCursor::parse_escape(char*& out) {
    if (at_end()) return fail("EOF while parsing a string");
    const char c = text_[pos_];
    advance();
    // The letter is already consumed, hence fail and not fail_here, which would count one byte too
    // many.
    if (c != 'u') return fail("invalid escape");
    unsigned unit = 0;
    if (!parse_hex4(unit)) return false;
    if (is_low_surrogate(unit)) return fail("lone trailing surrogate in hex escape");
    if (!is_high_surrogate(unit)) {
        out = write_utf8(out, unit);
        return true;
    }
    // substr throws for a start beyond the text. That cannot happen here, since each digit was
    // checked against the end before it was consumed.
    if (text_.substr(pos_, 2) != "\\u") {
        // The string or the text ends where the pair's second half was due;
        // anything else there leaves the first half alone.
        if (at_end() || text_[pos_] == '"') return fail_here("unexpected end of hex escape");
        return fail_here("lone leading surrogate in hex escape");
    }
    pos_ += 2;
    unsigned low = 0;
    if (!parse_hex4(low)) return false;
    if (!is_low_surrogate(low)) return fail("lone leading surrogate in hex escape");
    out = write_utf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
    return true;
}

bool JsonCursor::parse_hex4(unsigned& out) {
    out = 0;
    for (int i = 0; i < 4; ++i) {
        if (at_end()) return fail("EOF while parsing a string");
        // Tested as a signed value, since -1 marks a byte that is no hex digit; it must not reach
        // the unsigned sum below.
        const int digit = hex_value(text_[pos_]);
        if (digit < 0) return fail_here("invalid escape");
        advance();
        out = out * 16 + static_cast<unsigned>(digit);
    }
    return true;
}

// Does not look past the word: for "truex" it succeeds with the cursor on the x, which is left for
// the next step to refuse.
bool JsonCursor::parse_literal(std::string_view word) {
    advance();  // first letter, already matched by the caller
    for (std::size_t i = 1; i < word.size(); ++i) {
        if (at_end()) return fail("EOF while parsing a value");
        if (text_[pos_] != word[i]) return fail_here("expected ident");
        advance();
    }
    return true;
}

// The cursor must stand on a byte, as the first one is read without an end check. `out.text` is
// set on success alone, while `out.integral` may change before a failure. "-12.5e+3" gives the
// whole text with integral false; "-0" stays integral.
bool JsonCursor::lex_number(NumberLexeme& out) {
    const std::size_t start = pos_;
    const auto consume_digits = [this] {
        while (!at_end() && is_ascii_digit(text_[pos_])) advance();
    };
    // At least one digit must follow a '-', a '.' or an exponent mark.
    const auto require_digit = [this] {
        if (at_end()) return fail("EOF while parsing a value");
        if (!is_ascii_digit(text_[pos_])) return fail_here("invalid number");
        return true;
    };
    out.integral = true;
    if (text_[pos_] == '-') advance();
    if (!require_digit()) return false;
    if (text_[pos_] == '0') {
        advance();
        // A leading zero must stand alone before any fraction or exponent: "0.5" goes on, "01"
        // fails at the 1.
        if (!at_end() && is_ascii_digit(text_[pos_])) return fail_here("invalid number");
    } else {
        consume_digits();
    }
    if (!at_end() && text_[pos_] == '.') {
        advance();
        out.integral = false;
        if (!require_digit()) return false;
        consume_digits();
    }
    if (!at_end() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
        advance();
        out.integral = false;
        if (!at_end() && (text_[pos_] == '+' || text_[pos_] == '-')) advance();
        if (!require_digit()) return false;
        consume_digits();
    }
    out.text = text_.substr(start, pos_ - start);
    return true;
}

bool JsonCursor::skip_member_key_and_colon() {
    const int c = peek_after_whitespace();
    if (c == kEnd) return fail("EOF while parsing an object");
    if (c != '"') return fail_here("key must be a string");
    return skip_string() && expect_colon();
}

bool JsonCursor::skip_value() {
    if (refuses_skips_) return fail("skipped value refused");
    // The containers still open around the current value: '[' or '{'.
    std::string open;
    for (;;) {
        const int c = peek_after_whitespace();
        bool value_done = true;
        if (c == kEnd) return fail("EOF while parsing a value");
        if (c == '[' || c == '{') {
            advance();
            // An empty container comes back as End with its closer consumed. It is then a finished
            // value like a number, and is not pushed.
            const Step step = c == '[' ? next_list_element(true) : next_object_member(true);
            if (step == Step::Failed) return false;
            if (step == Step::Element) {
                open.push_back(static_cast<char>(c));
                if (c == '{' && !skip_member_key_and_colon()) return false;
                value_done = false;
            }
        } else if (c == '"') {
            if (!skip_string()) return false;
        } else if (c == 't' || c == 'f' || c == 'n') {
            if (!parse_literal(c == 't' ? "true" : c == 'f' ? "false" : "null")) return false;
        } else if (c == '-' || is_ascii_digit(c)) {
            NumberLexeme ignored;
            if (!lex_number(ignored)) return false;
        } else {
            return fail_here("expected value");
        }
        // Close every container that has no further element, until one
        // expects another value or none is left.
        while (value_done) {
            // The outermost value is complete; whatever follows it stays unread for the caller.
            if (open.empty()) return true;
            const bool in_list = open.back() == '[';
            const Step step = in_list ? next_list_element(false) : next_object_member(false);
            if (step == Step::Failed) return false;
            if (step == Step::End) {
                open.pop_back();
                // The container just closed is itself a finished element of the one around it, so
                // that one must be asked for its next step too.
                continue;
            }
            if (!in_list && !skip_member_key_and_colon()) return false;
            value_done = false;
        }
    }
}

JsonCursor::Step JsonCursor::step_through_list(bool first) {
    const int c = peek_after_whitespace();
    if (c == ']') {
        advance();
        return Step::End;
    }
    if (c == kEnd) {
        fail("EOF while parsing a list");
        return Step::Failed;
    }
    // What starts the element is not checked here: in "[,1]" the comma is left for the value
    // reader to refuse.
    if (first) return Step::Element;
    if (c != ',') {
        fail_here("expected `,` or `]`");
        return Step::Failed;
    }
    advance();
    const int next = peek_after_whitespace();
    if (next == ']') {
        fail_here("trailing comma");
        return Step::Failed;
    }
    // Also reached when the text ends after the comma; the value reader then reports the end.
    return Step::Element;
}

JsonCursor::Step JsonCursor::step_through_object(bool first) {
    int c = peek_after_whitespace();
    if (c == '}') {
        advance();
        return Step::End;
    }
    if (c == kEnd) {
        fail("EOF while parsing an object");
        return Step::Failed;
    }
    if (!first) {
        if (c != ',') {
            fail_here("expected `,` or `}`");
            return Step::Failed;
        }
        advance();
        c = peek_after_whitespace();
        if (c == '}') {
            fail_here("trailing comma");
            return Step::Failed;
        }
        if (c == kEnd) {
            fail("EOF while parsing a value");
            return Step::Failed;
        }
    }
    if (c != '"') {
        fail_here("key must be a string");
        return Step::Failed;
    }
    // Unlike for a list, Element here guarantees that the cursor stands on the key's opening
    // quote, which parse_string and skip_string take for granted.
    return Step::Element;
}

bool JsonCursor::expect_colon() {
    const int c = peek_after_whitespace();
    if (c == ':') {
        advance();
        return true;
    }
    if (c == kEnd) return fail("EOF while parsing an object");
    return fail_here("expected `:`");
}

bool JsonCursor::finish_fixed_list() {
    const int c = peek_after_whitespace();
    if (c == ']') {
        advance();
        return true;
    }
    if (c == kEnd) return fail("EOF while parsing a list");
    if (c == ',') {
        advance();
        if (peek_after_whitespace() == ']') return fail_here("trailing comma");
        // One element too many, or the end of the text after the comma. The position reported is
        // where that element would start, with none of its bytes counted.
        return fail("trailing characters");
    }
    return fail_here("trailing characters");
}

}  // namespace zantibrel
