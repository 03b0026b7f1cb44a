// ScriptProfile: the writing systems a text is made of, as far as the analyzer cares.
#pragma once

#include <cstdint>
#include <string_view>

namespace zantibrel {

// The writing system a character belongs to, as far as the analyzer cares.
// JapaneseHan and None are never given to a character; only a source's
// script hint names them.
enum class ScriptClass : std::uint8_t {
    LatinAndOther,
    Han,
    JapaneseHan,
    HangulSyllables,
    Cyrillic,
    Arabic,
    Hebrew,
    Greek,
    Thai,
    Devanagari,
    HangulJamo,
    Hiragana,
    Katakana,
    CjkCompatibility,
    None,
};

struct ScriptProfile {
    ScriptClass dominant = ScriptClass::LatinAndOther;
    bool mixed = false;

    friend bool operator==(const ScriptProfile&, const ScriptProfile&) = default;
};

ScriptClass script_class_of(char32_t code_point);
// The class a source's script hint (0 to 20) falls back to; LatinAndOther
// for values past the table.
ScriptClass script_class_of_hint(std::uint8_t script_hint);
bool is_east_asian(ScriptClass script);

// The script make-up of a text: the class of more than 70 % of its
// characters, else the hint's class; mixed when several classes occur and
// none holds half of the characters.
ScriptProfile classify_scripts(std::string_view text, std::uint8_t script_hint);

}  // namespace zantibrel
