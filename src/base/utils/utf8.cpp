// UTF-8 reading and writing: sequences, character boundaries, truncation, validity and repair.

#include "base/utils/utf8.hpp"

#include <cstdint>
#include <cstring>

namespace zantibrel {

namespace {

struct LeadInfo {
    std::size_t length;       // 0 when the byte cannot start a sequence
    unsigned char second_lo;  // allowed range of the second byte
    unsigned char second_hi;
};

LeadInfo lead_info(unsigned char c) {
    if (c < 0x80) return {1, 0, 0};
    if (c >= 0xC2 && c <= 0xDF) return {2, 0x80, 0xBF};
    if (c == 0xE0) return {3, 0xA0, 0xBF};
    if (c == 0xED) return {3, 0x80, 0x9F};
    if (c >= 0xE1 && c <= 0xEF) return {3, 0x80, 0xBF};
    if (c == 0xF0) return {4, 0x90, 0xBF};
    if (c >= 0xF1 && c <= 0xF3) return {4, 0x80, 0xBF};
    if (c == 0xF4) return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

// How many bytes at text[pos] belong to a well-formed sequence so far: the
// full length when it is complete, else the length of its valid prefix
// (at least 1), as a lossy decoder consumes it. `complete` tells which.
std::size_t scan_sequence(std::string_view text, std::size_t pos, bool* complete) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const LeadInfo info = lead_info(byte(pos));
    *complete = false;
    if (info.length == 0) return 1;
    if (info.length == 1) {
        *complete = true;
        return 1;
    }
    std::size_t n = 1;
    while (n < info.length && pos + n < text.size()) {
        const unsigned char b = byte(pos + n);
        const unsigned char lo = n == 1 ? info.second_lo : 0x80;
        const unsigned char hi = n == 1 ? info.second_hi : 0xBF;
        if (b < lo || b > hi) return n;
        ++n;
    }
    *complete = n == info.length;
    return n;
}

// The first position at or after `pos` holding a byte above 0x7F (or the
// end), eight bytes at a time: each ASCII byte is a whole character of its
// own, so a run of them needs no closer look.
std::size_t skip_ascii(std::string_view text, std::size_t pos) {
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    while (pos + sizeof(std::uint64_t) <= text.size()) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + pos, sizeof word);
        if ((word & kHighBits) != 0) break;
        pos += sizeof word;
    }
    while (pos < text.size() && static_cast<unsigned char>(text[pos]) < 0x80) ++pos;
    return pos;
}

}  // namespace

std::size_t floor_char_boundary(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) return text.size();
    while (pos > 0 && is_utf8_continuation(static_cast<unsigned char>(text[pos]))) --pos;
    return pos;
}

std::size_t next_char_boundary(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) return text.size();
    ++pos;
    while (pos < text.size() && is_utf8_continuation(static_cast<unsigned char>(text[pos]))) ++pos;
    return pos;
}

std::size_t prev_char_boundary(std::string_view text, std::size_t pos) {
    if (pos == 0) return 0;
    --pos;
    while (pos > 0 && is_utf8_continuation(static_cast<unsigned char>(text[pos]))) --pos;
    return pos;
}

std::string_view truncate_utf8(std::string_view text, std::size_t max_bytes) {
    if (text.size() <= max_bytes) return text;
    return text.substr(0, floor_char_boundary(text, max_bytes));
}

char32_t decode_code_point(std::string_view text, std::size_t pos, std::size_t* length) {
    bool complete = false;
    *length = scan_sequence(text, pos, &complete);
    if (!complete) return U'\uFFFD';
    const auto byte = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(text[pos + i])); };
    static constexpr char32_t kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t code_point = byte(0) & kLeadMask[*length];
    for (std::size_t i = 1; i < *length; ++i) code_point = (code_point << 6) | (byte(i) & 0x3F);
    return code_point;
}

bool is_valid_utf8(std::string_view text) {
    std::size_t pos = 0;
    bool complete = false;
    while (pos < text.size()) {
        pos = skip_ascii(text, pos);
        if (pos == text.size()) break;
        pos += scan_sequence(text, pos, &complete);
        if (!complete) return false;
    }
    return true;
}

std::string repair_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    bool complete = false;
    while (pos < text.size()) {
        const std::size_t len = scan_sequence(text, pos, &complete);
        if (complete) {
            out.append(text.substr(pos, len));
        } else {
            out.append("\xEF\xBF\xBD");
        }
        pos += len;
    }
    return out;
}

char* write_utf8(char* out, char32_t code_point) {
    if (code_point < 0x80) {
        *out++ = static_cast<char>(code_point);
    } else if (code_point < 0x800) {
        *out++ = static_cast<char>(0xC0 | (code_point >> 6));
        *out++ = static_cast<char>(0x80 | (code_point & 0x3F));
    } else if (code_point < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (code_point >> 12));
        *out++ = static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (code_point & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (code_point >> 18));
        *out++ = static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (code_point & 0x3F));
    }
    return out;
}

void append_utf8(std::string& text, char32_t code_point) {
    char encoded[4];
    text.append(encoded, write_utf8(encoded, code_point));
}

}  // namespace zantibrel
