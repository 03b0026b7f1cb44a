// The noise filter's readers: control bytes, the end of a binary stretch, noise lines and a stretch's summary.
#include <md5.h>

#include <array>

#include "base/utils/regex.hpp"
#include "base/utils/text_search.hpp"
#include "plugins/noise_filter_plugin/noise_filter_plugin.hpp"
#include "base/utils/error_words.hpp"

namespace zantibrel {

namespace {

constexpr std::size_t kDigestShown = 8;
// Binary bytes this close together are one stretch, unless text stands
// between them.
constexpr std::size_t kLongestGapInStretch = 64;

// Two letters or digits in a row: a word.
const Regex& word_regex() {
    static const Regex regex("[\\p{L}\\p{Nd}]{2}");
    return regex;
}

// Bytes between two binary bytes are text, and no part of the stretch,
// where they hold a line break (every line break stays, so a stretch never
// runs across lines), an error word, or a blank beside a word. The bytes
// of a blob between its control bytes on one line seldom hold that, so a
// blob's line stays one stretch; where they do, the blob is told in more
// than one digest, and no text is lost.
bool is_text_between_binary_bytes(std::string_view gap) {
    if (gap.find('\n') != std::string_view::npos || holds_error_word(gap)) return true;
    return gap.find_first_of(" \t") != std::string_view::npos && word_regex().is_match(gap);
}

std::size_t next_control_byte(std::string_view text, std::size_t from) {
    for (std::size_t at = from; at < text.size(); ++at) {
        if (is_control_byte(static_cast<unsigned char>(text[at]))) return at;
    }
    return std::string_view::npos;
}

// One past the last control byte of the stretch that opens at `begin`.
std::size_t binary_stretch_end(std::string_view text, std::size_t begin) {
    std::size_t end = begin + 1;
    for (std::size_t next = next_control_byte(text, end); next != std::string_view::npos;
         next = next_control_byte(text, end)) {
        const std::string_view gap = text.substr(end, next - end);
        if (gap.size() >= kLongestGapInStretch || is_text_between_binary_bytes(gap)) break;
        end = next + 1;
    }
    return end;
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

std::string summarise_binary_stretches(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t copied = 0;
    for (std::size_t begin = next_control_byte(text, 0); begin != std::string_view::npos;
         begin = next_control_byte(text, copied)) {
        const std::size_t end = binary_stretch_end(text, begin);
        out.append(text.substr(copied, begin - copied));
        out += binary_summary(text.substr(begin, end - begin));
        copied = end;
    }
    out.append(text.substr(copied));
    return out;
}

}  // namespace zantibrel
