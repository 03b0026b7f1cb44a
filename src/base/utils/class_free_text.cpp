// The table of characters outside every Unicode class our patterns name, and the text check over it.

#include "base/utils/class_free_text.hpp"

#include <algorithm>
#include <array>

#include "base/utils/ascii_classes.hpp"
#include "base/utils/utf8.hpp"

namespace zantibrel {

namespace {

struct CodePointRange {
    char32_t first;
    char32_t last;
};

// Sorted, disjoint; every entry is checked against the classes in the tests.
constexpr std::array<CodePointRange, 26> kClassFreeRanges{{
    {0xA1, 0xA9},        // inverted exclamation mark .. copyright sign
    {0xAB, 0xB1},        // guillemet, not sign, soft hyphen, registered, macron, degree, plus-minus
    {0xB4, 0xB4},        // acute accent
    {0xB6, 0xB8},        // pilcrow, middle dot, cedilla
    {0xBB, 0xBB},        // right guillemet
    {0xBF, 0xBF},        // inverted question mark
    {0xD7, 0xD7},        // multiplication sign
    {0xF7, 0xF7},        // division sign
    {0x2010, 0x2027},    // dashes, quotation marks, bullets, ellipsis
    {0x2030, 0x203E},    // per mille .. overline
    {0x2041, 0x2053},    // caret insertion point .. swung dash
    {0x2055, 0x205E},    // flower punctuation .. vertical four dots
    {0x20A0, 0x20BF},    // currency signs
    {0x2190, 0x23FF},    // arrows, mathematical operators, technical symbols
    {0x2500, 0x2775},    // box drawing, blocks, shapes, symbols, dingbats
    {0x2794, 0x27BF},    // dingbat arrows
    {0x27C0, 0x27FF},    // mathematical symbols and arrows
    {0x2900, 0x2AFF},    // supplemental arrows and operators
    {0x2B00, 0x2B73},    // miscellaneous symbols and arrows
    {0x3001, 0x3003},    // ideographic comma, full stop, ditto mark
    {0x3008, 0x3011},    // CJK brackets
    {0x1F300, 0x1F5FF},  // pictographs
    {0x1F600, 0x1F64F},  // emoticons
    {0x1F680, 0x1F6D7},  // transport and map symbols
    {0x1F90C, 0x1F93A},  // supplemental symbols
    {0x1F93C, 0x1F945},  // supplemental symbols
}};

}  // namespace

bool is_class_free_char(char32_t code_point) {
    const auto* after =
        std::upper_bound(kClassFreeRanges.begin(), kClassFreeRanges.end(), code_point,
                         [](char32_t value, const CodePointRange& range) { return value < range.first; });
    return after != kClassFreeRanges.begin() && code_point <= (after - 1)->last;
}

bool holds_class_free_char(char32_t first, char32_t last) {
    return std::any_of(kClassFreeRanges.begin(), kClassFreeRanges.end(),
                       [&](const CodePointRange& range) { return range.first <= last && first <= range.last; });
}

bool is_class_free_text(std::string_view text) {
    if (is_ascii_text(text)) return true;
    for (std::size_t pos = find_past_ascii(text, 0); pos < text.size(); pos = find_past_ascii(text, pos)) {
        std::size_t length = 0;
        // A lossy read gives U+FFFD for an ill-formed sequence, which the
        // table leaves out.
        if (!is_class_free_char(decode_code_point(text, pos, &length))) return false;
        pos += length;
    }
    return true;
}

}  // namespace zantibrel
