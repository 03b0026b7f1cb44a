// The noise filter's readers: control bytes, the bounds of a binary run, noise lines and a run's summary.
#include <md5.h>

#include <array>

#include "base/utils/text_search.hpp"
#include "base/utils/utf8.hpp"
#include "plugins/noise_filter_plugin/noise_filter_plugin.hpp"
#include "base/utils/error_words.hpp"

namespace zantibrel {

namespace {

constexpr std::size_t kDigestShown = 8;

// Whether the character at `at` is no text, and its length: a control
// byte, DEL, a C1 control, or what unreadable bytes became (U+FFFD, or an
// ill-formed sequence).
bool is_binary_character(std::string_view text, std::size_t at, std::size_t& length) {
    const auto byte = static_cast<unsigned char>(text[at]);
    length = 1;
    if (byte < 0x80) return is_control_byte(byte) || byte == 0x7F;
    const char32_t character = decode_code_point(text, at, &length);
    return (character >= 0x80 && character <= 0x9F) || character == 0xFFFD;
}

std::size_t next_control_byte(std::string_view text, std::size_t from) {
    for (std::size_t at = from; at < text.size(); ++at) {
        if (is_control_byte(static_cast<unsigned char>(text[at]))) return at;
    }
    return std::string_view::npos;
}

// Where the characters that are no text before the control byte at
// `control` begin, reading from `from` on.
std::size_t binary_run_begin(std::string_view text, std::size_t from, std::size_t control) {
    std::size_t begin = from;
    for (std::size_t at = from, length = 0; at < control; at += length) {
        if (!is_binary_character(text, at, length)) begin = at + length;
    }
    return begin;
}

// One past the characters that are no text from the control byte at `control` on.
std::size_t binary_run_end(std::string_view text, std::size_t control) {
    std::size_t at = control;
    for (std::size_t length = 0; at < text.size() && is_binary_character(text, at, length);) at += length;
    return at;
}

}  // namespace

bool is_control_byte(unsigned char byte) {
    switch (byte) {
        case '\t':
        case '\n':
        case '\r':
        case '\x1B':
        case '\b':
        case '\v':
        case '\f':
        case '\a':
            return false;
        default:
            return byte < 0x20;
    }
}

bool is_noise_line(std::string_view line) {
    static constexpr std::array<std::string_view, 6> kNoiseWords = {"Generating", "Copying", "Checking",
                                                                    "Installing", "Skiped",  "skipping"};
    return starts_with_any(line, kNoiseWords);
}

std::string binary_summary(std::string_view text) {
    std::array<char, MD5_DIGEST_STRING_LENGTH> digest{};
    MD5Data(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), digest.data());
    return "[BINARY_DATA: Size=" + std::to_string(text.size()) + "B, MD5=" + std::string(digest.data(), kDigestShown) +
           "]";
}

std::string summarise_binary_runs(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t copied = 0;
    for (std::size_t control = next_control_byte(text, 0); control != std::string_view::npos;
         control = next_control_byte(text, copied)) {
        const std::size_t begin = binary_run_begin(text, copied, control);
        const std::size_t end = binary_run_end(text, control);
        out.append(text.substr(copied, begin - copied));
        out += binary_summary(text.substr(begin, end - begin));
        copied = end;
    }
    out.append(text.substr(copied));
    return out;
}

}  // namespace zantibrel
