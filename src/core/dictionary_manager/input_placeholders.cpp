#include "core/dictionary_manager/input_placeholders.hpp"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "core/utils/ansi.hpp"
#include "core/utils/line_rules.hpp"

namespace zantibrel {

namespace {

bool is_capital(char c) { return c >= 'A' && c <= 'Z'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::size_t run_end(std::string_view text, std::size_t pos, bool (*in_run)(char)) {
    while (pos < text.size() && in_run(text[pos])) ++pos;
    return pos;
}

constexpr char kEscape = '\x1B';

}  // namespace

void InputPlaceholders::collect(std::string_view text) {
    collect_words(text);
    // Escape sequences are only cut out line by line: none spans a line feed.
    if (text.find(kEscape) != std::string_view::npos) {
        for_each_line_piece(text, [&](const LinePiece& piece) {
            if (piece.content.find(kEscape) == std::string_view::npos) return;
            collect_words(strip_escape_sequences(piece.content));
            collect_words(strip_ansi_codes(piece.content));
        });
    }
    for (auto& ids : ids_) {
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    }
}

void InputPlaceholders::collect_words(std::string_view text) {
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    for (const char* dollar = begin; (dollar = static_cast<const char*>(std::memchr(dollar, '$', end - dollar)));
         ++dollar) {
        const std::size_t at = static_cast<std::size_t>(dollar - begin);
        const std::size_t letters_end = run_end(text, at + 1, is_capital);
        const std::size_t digits_end = run_end(text, letters_end, is_digit);
        if (letters_end == at + 1 || digits_end == letters_end) continue;
        const std::string_view prefix = text.substr(at, letters_end - at);
        const auto slot = std::find(kPrefixes.begin(), kPrefixes.end(), prefix);
        std::uint64_t id = 0;
        const auto parsed = std::from_chars(text.data() + letters_end, text.data() + digits_end, id);
        // An id past 64 bits is never handed out.
        if (slot == kPrefixes.end() || parsed.ec != std::errc{}) continue;
        ids_[static_cast<std::size_t>(slot - kPrefixes.begin())].push_back(id);
    }
}

bool InputPlaceholders::occurs(std::string_view prefix, std::uint64_t id) const {
    const auto slot = std::find(kPrefixes.begin(), kPrefixes.end(), prefix);
    if (slot == kPrefixes.end()) return false;
    const auto& ids = ids_[static_cast<std::size_t>(slot - kPrefixes.begin())];
    return std::binary_search(ids.begin(), ids.end(), id);
}

}  // namespace zantibrel
