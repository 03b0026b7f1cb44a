// Telling the writing system of each character, and a text's script profile.

#include "core/content_analyzer/script_profile.hpp"

#include <algorithm>
#include <array>

#include "base/utils/utf8.hpp"

namespace zantibrel {

namespace {

// Sorts characters into writing systems by code point range and sums a text up as one dominant
// class and a mixed flag. classify_scripts decodes the text, counts characters per class through
// script_class_of, and turns to the source's script hint when no class is clearly ahead. The
// counts are indexed by the numeric value of ScriptClass, so the enum's order matters both to the
// array size and to ties.
struct ScriptRange {
    char32_t first;
    char32_t last;
    ScriptClass script;
};

// Both ends of a range are inclusive. No two ranges overlap, so their order affects only how soon
// the linear search ends, not its answer.
constexpr std::array<ScriptRange, 27> kScriptRanges = {{
    {0x4E00, 0x9FFF, ScriptClass::Han},
    {0x3400, 0x4DBF, ScriptClass::Han},
    {0x20000, 0x2EBEF, ScriptClass::Han},
    {0xAC00, 0xD7AF, ScriptClass::HangulSyllables},
    {0x0400, 0x052F, ScriptClass::Cyrillic},
    {0x2DE0, 0x2DFF, ScriptClass::Cyrillic},
    {0xA640, 0xA69F, ScriptClass::Cyrillic},
    {0x0600, 0x06FF, ScriptClass::Arabic},
    {0x0750, 0x077F, ScriptClass::Arabic},
    {0x08A0, 0x08FF, ScriptClass::Arabic},
    {0xFB50, 0xFDFF, ScriptClass::Arabic},
    {0xFE70, 0xFEFF, ScriptClass::Arabic},
    {0x0590, 0x05FF, ScriptClass::Hebrew},
    {0xFB00, 0xFB4F, ScriptClass::Hebrew},
    {0x0370, 0x03FF, ScriptClass::Greek},
    {0x1F00, 0x1FFF, ScriptClass::Greek},
    {0x0E00, 0x0E7F, ScriptClass::Thai},
    {0x0900, 0x097F, ScriptClass::Devanagari},
    {0xA8E0, 0xA8FF, ScriptClass::Devanagari},
    {0x1100, 0x11FF, ScriptClass::HangulJamo},
    {0x3130, 0x318F, ScriptClass::HangulJamo},
    {0xA960, 0xA97F, ScriptClass::HangulJamo},
    {0x3040, 0x309F, ScriptClass::Hiragana},
    {0x30A0, 0x30FF, ScriptClass::Katakana},
    {0x31F0, 0x31FF, ScriptClass::Katakana},
    {0xF900, 0xFAFF, ScriptClass::CjkCompatibility},
    {0x2F800, 0x2FA1F, ScriptClass::CjkCompatibility},
}};

// Indexed by script hint.
constexpr std::array<ScriptClass, 21> kHintClasses = {
    ScriptClass::LatinAndOther,
    ScriptClass::LatinAndOther,
    ScriptClass::LatinAndOther,
    ScriptClass::LatinAndOther,
    ScriptClass::LatinAndOther,
    ScriptClass::Han,
    ScriptClass::Han,
    ScriptClass::Han,
    ScriptClass::LatinAndOther,
    ScriptClass::JapaneseHan,
    ScriptClass::HangulSyllables,
    ScriptClass::HangulSyllables,
    ScriptClass::Cyrillic,
    ScriptClass::Cyrillic,
    ScriptClass::Cyrillic,
    ScriptClass::Arabic,
    ScriptClass::Arabic,
    ScriptClass::Hebrew,
    ScriptClass::Hebrew,
    ScriptClass::LatinAndOther,
    ScriptClass::None,
};

// Holds only while None is the last enumerator: a class added after it would index past the end of
// the counts.
constexpr std::size_t kClassCount = static_cast<std::size_t>(ScriptClass::None) + 1;

}  // namespace

ScriptClass script_class_of(char32_t code_point) {
    for (const ScriptRange& range : kScriptRanges) {
        if (code_point >= range.first && code_point <= range.last) return range.script;
    }
    // Whatever no range covers ends here, including spaces, digits and ASCII punctuation, so these
    // dilute the share of every other script.
    return ScriptClass::LatinAndOther;
}

ScriptClass script_class_of_hint(std::uint8_t script_hint) {
    return script_hint < kHintClasses.size() ? kHintClasses[script_hint] : ScriptClass::LatinAndOther;
}

// Takes classes from characters and from hints alike, which is why JapaneseHan is listed although
// script_class_of never returns it.
bool is_east_asian(ScriptClass script) {
    switch (script) {
        case ScriptClass::Han:
        case ScriptClass::JapaneseHan:
        case ScriptClass::HangulSyllables:
        case ScriptClass::HangulJamo:
        case ScriptClass::Hiragana:
        case ScriptClass::Katakana:
        case ScriptClass::CjkCompatibility:
            return true;
        default:
            return false;
    }
}

ScriptProfile classify_scripts(std::string_view text, std::uint8_t script_hint) {
    std::array<std::uint64_t, kClassCount> counts{};
    std::uint64_t total = 0;
    // decode_code_point sets length in the body before the loop step adds it to pos, so each round
    // moves on by the bytes of the character just counted.
    for (std::size_t pos = 0, length = 0; pos < text.size(); pos += length) {
        ++counts[static_cast<std::size_t>(script_class_of(decode_code_point(text, pos, &length)))];
        ++total;
    }
    // Ties go to the lower class number.
    const auto top = std::max_element(counts.begin(), counts.end());
    const auto classes_seen = std::count_if(counts.begin(), counts.end(), [](std::uint64_t n) { return n > 0; });

    ScriptProfile profile;
    // Ten characters split 4, 3 and 3 are mixed, as 4 is less than 5. A split of 5 and 5 is not.
    profile.mixed = classes_seen >= 2 && *top < total / 2;
    // An empty text gets a share of 0 instead of a division by zero, so its class comes from the
    // hint.
    const float share = total == 0 ? 0.0f : static_cast<float>(*top) / static_cast<float>(total);
    // The comparison is strict: 8 of 10 characters decide the class themselves, while 7 of 10
    // leave it to the hint.
    profile.dominant =
        share > 0.7f ? static_cast<ScriptClass>(top - counts.begin()) : script_class_of_hint(script_hint);
    return profile;
}

}  // namespace zantibrel
