// Typed reads of single JSON values: strings, integers and floating-point numbers.

#include "result/json_scalar_reader.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>
#include <variant>

#include "base/utils/ascii_classes.hpp"
#include "base/utils/input_excerpt.hpp"
#include "result/result_json_writer.hpp"
#include "result/shortest_number_text.hpp"

namespace zantibrel {
namespace {

// A JSON number as the reader sees it: an integer when it has no fraction or
// exponent and fits 64 bits, else a double.
using JsonNumber = std::variant<std::uint64_t, std::int64_t, double>;

// The power of ten of the first significant digit of a number that has one,
// saturated far beyond any float's range.
long long significant_exponent(std::string_view text) {
    constexpr long long kSaturation = 1'000'000'000;
    std::size_t i = text[0] == '-' ? 1 : 0;
    long long position = 0;  // power of ten of the digit at i
    const std::size_t int_start = i;
    while (i < text.size() && is_ascii_digit(text[i])) ++i;
    const std::size_t int_digits = i - int_start;
    long long first_significant = 0;
    bool found = text[int_start] != '0';
    if (found) first_significant = static_cast<long long>(int_digits) - 1;
    if (i < text.size() && text[i] == '.') {
        ++i;
        for (position = -1; i < text.size() && is_ascii_digit(text[i]); ++i, --position) {
            if (!found && text[i] != '0') {
                found = true;
                first_significant = position;
            }
        }
    }
    long long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        const bool negative = text[i] == '-';
        if (text[i] == '-' || text[i] == '+') ++i;
        for (; i < text.size(); ++i) {
            exponent = std::min(kSaturation, exponent * 10 + (text[i] - '0'));
        }
        if (negative) exponent = -exponent;
    }
    return first_significant + exponent;
}

// Converts with from_chars; a result beyond the type's range rounds to an
// infinity (overflow) or to a signed zero (underflow), as rounding to the
// nearest value of the type does.
template <class F>
F convert_floating(std::string_view text) {
    F out{};
    if (std::from_chars(text.data(), text.data() + text.size(), out).ec == std::errc()) return out;
    const bool negative = text[0] == '-';
    if (significant_exponent(text) > 0) {
        return negative ? -std::numeric_limits<F>::infinity() : std::numeric_limits<F>::infinity();
    }
    return negative ? F(-0.0) : F(0.0);
}

// Every JSON number has a reading: an integer in 64 bits when it has neither
// fraction nor exponent and fits, else the nearest double (infinite beyond
// the double range), so a number too large for its field is a number of the
// wrong type, never a syntax fault.
JsonNumber convert_number(const NumberLexeme& lexeme) {
    const char* first = lexeme.text.data();
    const char* last = first + lexeme.text.size();
    if (lexeme.integral) {
        if (lexeme.text[0] != '-') {
            std::uint64_t value = 0;
            if (std::from_chars(first, last, value).ec == std::errc()) return value;
        } else {
            std::int64_t value = 0;
            if (std::from_chars(first, last, value).ec == std::errc()) return value;
        }
    }
    return convert_floating<double>(lexeme.text);
}

// A number named the way type errors do: an integer past 64 bits is still
// an integer, and a number beyond every double's range is named as written.
std::string describe_number(const JsonNumber& number, const NumberLexeme& lexeme) {
    std::string out;
    if (const auto* d = std::get_if<double>(&number)) {
        if (lexeme.integral) return "integer `" + input_excerpt(lexeme.text) + "`";
        out = "floating point `";
        if (std::isinf(*d)) {
            out += input_excerpt(lexeme.text);
        } else {
            append_shortest_double(out, *d);
        }
    } else {
        out = "integer `";
        out += std::visit([](auto v) { return std::to_string(v); }, number);
    }
    out += '`';
    return out;
}

// Reads the value at the cursor and names it the way type errors do.
bool describe_value(JsonCursor& cursor, std::string& found) {
    const int c = cursor.peek_after_whitespace();
    switch (c) {
        case JsonCursor::kEnd:
            return cursor.fail("EOF while parsing a value");
        case '[':
            cursor.advance();
            found = "sequence";
            return true;
        case '{':
            cursor.advance();
            found = "map";
            return true;
        case 't':
            found = "boolean `true`";
            return cursor.parse_literal("true");
        case 'f':
            found = "boolean `false`";
            return cursor.parse_literal("false");
        case 'n':
            found = "null";
            return cursor.parse_literal("null");
        case '"': {
            std::string text;
            if (!cursor.parse_string(text)) return false;
            found = "string ";
            append_json_string(found, input_excerpt(text));
            return true;
        }
        default:
            break;
    }
    if (c != '-' && !is_ascii_digit(c)) return cursor.fail_here("expected value");
    NumberLexeme lexeme;
    if (!cursor.lex_number(lexeme)) return false;
    found = describe_number(convert_number(lexeme), lexeme);
    return true;
}

bool starts_number(int c) { return c == '-' || is_ascii_digit(c); }

}  // namespace

bool fail_invalid_type(JsonCursor& cursor, std::string_view expected) {
    std::string found;
    if (!describe_value(cursor, found)) return false;
    return cursor.fail("invalid type: " + found + ", expected " + std::string(expected));
}

bool read_string_value(JsonCursor& cursor, std::string& out) {
    if (cursor.peek_after_whitespace() != '"') return fail_invalid_type(cursor, "a string");
    return cursor.parse_string(out);
}

bool read_unsigned64(JsonCursor& cursor, std::uint64_t& out) {
    constexpr std::string_view kExpected = "u64";
    if (!starts_number(cursor.peek_after_whitespace())) return fail_invalid_type(cursor, kExpected);
    NumberLexeme lexeme;
    if (!cursor.lex_number(lexeme)) return false;
    const JsonNumber number = convert_number(lexeme);
    if (const auto* u = std::get_if<std::uint64_t>(&number)) {
        out = *u;
        return true;
    }
    if (const auto* i = std::get_if<std::int64_t>(&number); i && *i >= 0) {  // "-0"
        out = static_cast<std::uint64_t>(*i);
        return true;
    }
    const std::string expected = ", expected " + std::string(kExpected);
    // An integer is an integer of the wrong value however long it is, below
    // zero or above the range; only a fraction or an exponent make it a
    // number of the wrong type.
    const std::string found = describe_number(number, lexeme);
    return cursor.fail((lexeme.integral ? "invalid value: " : "invalid type: ") + found + expected);
}

bool read_float32(JsonCursor& cursor, float& out) {
    if (!starts_number(cursor.peek_after_whitespace())) return fail_invalid_type(cursor, "f32");
    NumberLexeme lexeme;
    if (!cursor.lex_number(lexeme)) return false;
    // Converted straight from the text, so the value is rounded only once.
    out = convert_floating<float>(lexeme.text);
    return true;
}

bool read_unsigned128(JsonCursor& cursor, uint128& out) {
    constexpr uint128 kMax = ~uint128{0};
    const int c = cursor.peek_after_whitespace();
    if (c == JsonCursor::kEnd) return cursor.fail("EOF while parsing a value");
    if (c == '-') return cursor.fail_here("number out of range");
    if (!is_ascii_digit(c)) return cursor.fail_here("invalid number");
    cursor.advance();
    out = static_cast<uint128>(c - '0');
    if (c == '0') {
        if (is_ascii_digit(cursor.peek())) return cursor.fail_here("invalid number");
        return true;
    }
    for (int d = cursor.peek(); is_ascii_digit(d); d = cursor.peek()) {
        const auto digit = static_cast<unsigned>(d - '0');
        if (out > (kMax - digit) / 10) return cursor.fail_here("number out of range");
        out = out * 10 + digit;
        cursor.advance();
    }
    return true;
}

bool read_unit(JsonCursor& cursor) {
    if (cursor.peek_after_whitespace() != 'n') return fail_invalid_type(cursor, "unit");
    return cursor.parse_literal("null");
}

}  // namespace zantibrel
