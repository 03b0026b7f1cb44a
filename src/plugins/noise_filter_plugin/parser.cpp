#include <md5.h>

#include <array>

#include "base/utils/text_search.hpp"
#include "plugins/noise_filter_plugin/noise_filter_plugin.hpp"

namespace zantibrel {

namespace {

constexpr std::size_t kDigestShown = 8;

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

}  // namespace zantibrel
