// Laying out the shortest decimal text of floating-point numbers and 128-bit integers.

#include "result/shortest_number_text.hpp"

#include <charconv>
#include <cmath>
#include <string_view>

namespace zantibrel {
namespace {

// A float is turned once into scientific form, which settles its digits, then split into digits
// and exponent, and append_layout arranges these again by the exponent alone. Sign and zero are
// dealt with first, so the layout sees only the digits of a positive number. Integers take a
// separate path of repeated division by ten. Every function appends, keeping what the string
// already held.
constexpr int kLowestPlainExponent = -6;
constexpr int kHighestPlainExponent = 12;

// Lays out a shortest digit string whose first digit stands for 10^exponent.
void append_layout(std::string& out, std::string_view digits, int exponent) {
    if (exponent < kLowestPlainExponent || exponent > kHighestPlainExponent) {
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += 'e';
        out += exponent < 0 ? '-' : '+';
        out += std::to_string(exponent < 0 ? -exponent : exponent);
        return;
    }
    if (exponent < 0) {
        out += "0.";
        // 0.0015 has digits "15" and exponent -3, so two zeros go between the point and the
        // digits.
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
        return;
    }
    const auto whole_digits = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() > whole_digits) {
        out += digits.substr(0, whole_digits);
        out += '.';
        out += digits.substr(whole_digits);
        return;
    }
    out += digits;
    // Digits "1" with exponent 2 need three whole places: two zeros are added, giving "100.0".
    out.append(whole_digits - digits.size(), '0');
    out += ".0";
}

template <class F>
void append_shortest(std::string& out, F value) {
    // The sign bit also catches -0.0, which a comparison with zero would miss.
    if (std::signbit(value)) out += '-';
    if (value == 0) {
        out += "0.0";
        return;
    }
    // Scientific form of the shortest round-trip digits: "d[.ddd]e±XX".
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const auto e_pos = text.find('e');
    std::string digits(text.substr(0, e_pos));
    if (digits.size() > 1) digits.erase(1, 1);  // drop the point
    int exponent = 0;
    const auto exponent_text = text.substr(e_pos + 1);
    // std::from_chars accepts a minus sign but not a plus, so the plus is stepped over.
    const auto sign_skip = exponent_text[0] == '+' ? 1u : 0u;
    std::from_chars(exponent_text.data() + sign_skip, exponent_text.data() + exponent_text.size(), exponent);
    append_layout(out, digits, exponent);
}

}  // namespace

void append_shortest_float(std::string& out, float value) { append_shortest(out, value); }

void append_shortest_double(std::string& out, double value) { append_shortest(out, value); }

void append_decimal(std::string& out, uint128 value) {
    // The largest 128-bit value has 39 digits, so the buffer, filled from its end, cannot
    // overflow.
    char buffer[40];
    char* end = buffer + sizeof buffer;
    char* p = end;
    do {
        *--p = static_cast<char>('0' + static_cast<int>(value % 10));
        value /= 10;
    } while (value != 0);
    out.append(p, end);
}

}  // namespace zantibrel
