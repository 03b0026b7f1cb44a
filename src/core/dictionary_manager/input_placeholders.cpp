// Finding the placeholder-like words a compress call's input already holds.

#include "core/dictionary_manager/input_placeholders.hpp"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "base/utils/ansi.hpp"
#include "base/utils/ascii_classes.hpp"
#include "base/utils/parallel_for_asking.hpp"
#include "base/utils/thread_stop_check.hpp"

namespace zantibrel {

namespace {

bool is_capital_or_digit(char c) { return is_ascii_upper(c) || is_ascii_digit(c); }

std::size_t run_end(std::string_view text, std::size_t pos, bool (*in_run)(char)) {
    while (pos < text.size() && in_run(text[pos])) ++pos;
    return pos;
}

constexpr char kEscape = '\x1B';

// Whether cleaning escape sequences out could change the word of the '$'
// at `dollar`: its capitals and digits run into an escape byte, so what
// follows the sequence would join them.
bool escape_may_join(std::string_view text, std::size_t dollar) {
    const std::size_t end = run_end(text, dollar + 1, is_capital_or_digit);
    return end < text.size() && text[end] == kEscape;
}

// A large input is read in pieces of whole lines on all cores: no word and
// no escape sequence spans a line feed, so each piece finds its own words.
constexpr std::size_t kPieceBytes = std::size_t{1} << 20;

std::vector<std::string_view> line_pieces(std::string_view text) {
    std::vector<std::string_view> pieces;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t line_feed =
            start + kPieceBytes < text.size() ? text.find('\n', start + kPieceBytes) : text.npos;
        const std::size_t end = line_feed == text.npos ? text.size() : line_feed + 1;
        pieces.push_back(text.substr(start, end - start));
        start = end;
    }
    return pieces;
}

}  // namespace

void InputPlaceholders::collect(std::string_view text) {
    const std::vector<std::string_view> pieces = line_pieces(text);
    if (pieces.size() <= 1) {
        collect_unsorted(text);
    } else {
        std::vector<InputPlaceholders> found(pieces.size());
        parallel_for_asking(pieces.size(), [&](std::size_t p) { found[p].collect_unsorted(pieces[p]); });
        for (const InputPlaceholders& piece : found) {
            for (std::size_t prefix = 0; prefix < ids_.size(); ++prefix) {
                ids_[prefix].insert(ids_[prefix].end(), piece.ids_[prefix].begin(), piece.ids_[prefix].end());
            }
        }
    }
    for (auto& ids : ids_) {
        // An input of placeholders alone holds millions of them: sorting
        // them is long work, each comparison a step of it.
        std::sort(ids.begin(), ids.end(), [](std::uint64_t a, std::uint64_t b) {
            stop_if_asked_now_and_then();
            return a < b;
        });
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    }
}

void InputPlaceholders::collect_unsorted(std::string_view text) {
    collect_words(text);
    // Only an escape byte can join a word to what follows its sequence.
    const bool holds_escape = std::memchr(text.data(), kEscape, text.size()) != nullptr;
    for (std::size_t dollar = holds_escape ? text.find('$') : std::string_view::npos; dollar != std::string_view::npos;
         dollar = text.find('$', dollar + 1)) {
        if (!escape_may_join(text, dollar)) continue;
        // No escape sequence spans a line feed: the line is cleaned alone,
        // as the slicer shows it to every plugin.
        const std::size_t line_feed_before = text.rfind('\n', dollar);
        const std::size_t begin = line_feed_before == std::string_view::npos ? 0 : line_feed_before + 1;
        const std::size_t end = std::min(text.find('\n', dollar), text.size());
        const std::string_view line = text.substr(begin, end - begin);
        collect_words(strip_ansi_codes(line));
        dollar = end;
    }
}

void InputPlaceholders::collect_words(std::string_view text) {
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    for (const char* dollar = begin; (dollar = static_cast<const char*>(std::memchr(dollar, '$', end - dollar)));
         ++dollar) {
        stop_if_asked_now_and_then();
        const std::size_t at = static_cast<std::size_t>(dollar - begin);
        const std::size_t letters_end = run_end(text, at + 1, is_ascii_upper);
        const std::size_t digits_end = run_end(text, letters_end, is_ascii_digit);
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
