// Text searches: byte for byte, ignoring ASCII case, and for the first of a set of bytes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string_view>

namespace zantibrel {

// Whether `part` occurs in the text, byte for byte.
inline bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// Whether `needle`, written in lower case, occurs in the text with the ASCII
// letters A to Z of the text taken as lower case; needs no lower-cased copy.
bool contains_ignoring_ascii_case(std::string_view text, std::string_view lower_needle);

// Whether the two texts are equal with the ASCII letters A to Z of both taken
// as lower case.
bool equals_ignoring_ascii_case(std::string_view a, std::string_view b);

// Whether the text equals one of the names, ASCII case ignored.
inline bool equals_any_ignoring_ascii_case(std::string_view text, std::span<const std::string_view> names) {
    for (const std::string_view name : names) {
        if (equals_ignoring_ascii_case(text, name)) return true;
    }
    return false;
}

// The first place at or after `from` where one of `bytes` (a few) stands, or
// npos: one look at each byte of the text, where find_first_of calls memchr
// on its set once for every byte of the text.
inline std::size_t find_first_byte_of(std::string_view text, std::string_view bytes, std::size_t from = 0) {
    for (; from < text.size(); ++from) {
        for (const char byte : bytes) {
            if (text[from] == byte) return from;
        }
    }
    return std::string_view::npos;
}

// Whether the text begins with `lower_prefix`, written in lower case, with the
// ASCII letters A to Z of the text taken as lower case; compares the prefix
// only, byte by byte.
bool starts_with_ignoring_ascii_case(std::string_view text, std::string_view lower_prefix);

// Whether the text ends with `lower_suffix`, written in lower case, with the
// ASCII letters A to Z of the text taken as lower case.
inline bool ends_with_ignoring_ascii_case(std::string_view text, std::string_view lower_suffix) {
    return text.size() >= lower_suffix.size() &&
           starts_with_ignoring_ascii_case(text.substr(text.size() - lower_suffix.size()), lower_suffix);
}

// Whether any of the needles, each written in lower case, occurs in the text
// with the ASCII letters A to Z of the text taken as lower case.
bool contains_any_ignoring_ascii_case(std::string_view text, std::span<const std::string_view> lower_needles);

inline bool contains_any_ignoring_ascii_case(std::string_view text,
                                             std::initializer_list<std::string_view> lower_needles) {
    return contains_any_ignoring_ascii_case(text, std::span(lower_needles.begin(), lower_needles.size()));
}

// Whether the text begins with, ends with or holds one of the phrases, byte
// for byte.
inline bool starts_with_any(std::string_view text, std::span<const std::string_view> phrases) {
    return std::any_of(phrases.begin(), phrases.end(),
                       [&](std::string_view phrase) { return text.starts_with(phrase); });
}

inline bool starts_with_any(std::string_view text, std::initializer_list<std::string_view> phrases) {
    return starts_with_any(text, std::span(phrases.begin(), phrases.size()));
}

inline bool ends_with_any(std::string_view text, std::initializer_list<std::string_view> phrases) {
    return std::any_of(phrases.begin(), phrases.end(), [&](std::string_view phrase) { return text.ends_with(phrase); });
}

inline bool contains_any(std::string_view text, std::span<const std::string_view> phrases) {
    return std::any_of(phrases.begin(), phrases.end(), [&](std::string_view phrase) { return contains(text, phrase); });
}

inline bool contains_any(std::string_view text, std::initializer_list<std::string_view> phrases) {
    return contains_any(text, std::span(phrases.begin(), phrases.size()));
}

// Whether the text, ASCII letters taken as lower case, begins with one of
// the lower-case prefixes (an echoed command to skip, a label, an opening).
inline bool starts_with_any_ignoring_ascii_case(std::string_view text,
                                                std::span<const std::string_view> lower_prefixes) {
    return std::any_of(lower_prefixes.begin(), lower_prefixes.end(),
                       [&](std::string_view prefix) { return starts_with_ignoring_ascii_case(text, prefix); });
}

// Whether the text opens and closes with one kind of bracket: "{…}" or "[…]".
inline bool is_bracketed(std::string_view text) {
    return text.size() >= 2 &&
           ((text.front() == '[' && text.back() == ']') || (text.front() == '{' && text.back() == '}'));
}

// The text without the double quotes that stand at either end of it.
inline std::string_view without_surrounding_double_quotes(std::string_view text) {
    while (!text.empty() && text.front() == '"') text.remove_prefix(1);
    while (!text.empty() && text.back() == '"') text.remove_suffix(1);
    return text;
}

// Calls `visit(begin, end)` for each longest stretch of at least `length`
// bytes that all satisfy `in_run`, in text order, until it returns false.
// Each window is read from its last byte back, and a byte outside the run
// moves the window past it, so text with few run bytes is passed over
// reading about one byte per window; no byte is read twice.
template <class InRun, class Visit>
void for_each_byte_run(std::string_view text, std::size_t length, InRun in_run, Visit visit) {
    std::size_t start = 0;  // where the window under test begins
    std::size_t known = 0;  // the bytes from start up to here are run bytes
    while (text.size() - start >= length) {
        const std::size_t end = start + length;
        std::size_t at = end;
        while (at > known && in_run(text[at - 1])) --at;
        if (at == known) {
            // The window is a run's opening: the byte before it is outside.
            std::size_t run_end = end;
            while (run_end < text.size() && in_run(text[run_end])) ++run_end;
            if (!visit(start, run_end) || run_end == text.size()) return;
            at = run_end + 1;
        }
        start = at;
        known = std::max(end, at);
    }
}

// Whether `length` bytes in a row of the text all satisfy `in_run`.
template <class InRun>
bool has_byte_run(std::string_view text, std::size_t length, InRun in_run) {
    bool found = false;
    for_each_byte_run(text, length, in_run, [&](std::size_t, std::size_t) {
        found = true;
        return false;
    });
    return found;
}

// The number of non-overlapping occurrences of a non-empty needle, byte for
// byte, counted from the start.
std::size_t count_occurrences(std::string_view text, std::string_view needle);

}  // namespace zantibrel
