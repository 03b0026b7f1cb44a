// Rewriting a pattern into its ASCII twin: its Unicode classes read as their ASCII members.

#include "base/utils/ascii_twin_pattern.hpp"

#include <array>
#include <cstdint>

#include "base/utils/ascii_classes.hpp"
#include "base/utils/class_free_text.hpp"

namespace zantibrel {

namespace {

// Rewrites a pattern in one pass from left to right, putting the ASCII members of its Unicode
// classes in place of their names. The read functions turn the text at a position into an Atom,
// and TwinWriter appends its rewritten form and moves on by the length of the atom's text. Two
// flags decide the result: one is cleared at the first construct that cannot be carried over, the
// other is set once something was replaced or dropped, and a twin is returned only when both hold.
constexpr char32_t kLastAscii = 0x7F;
constexpr char32_t kLastCodePoint = 0x10FFFF;
// The characters beyond ASCII that case folding joins to ASCII letters (s, k).
constexpr char32_t kLongS = 0x17F;
constexpr char32_t kKelvinSign = 0x212A;
// A bracket that matches no character, and one that matches any: what a
// bracket left without members, or negated without members, becomes.
constexpr std::string_view kNoCharacter = "[^\\x00-\\x{10FFFF}]";
constexpr std::string_view kAnyCharacter = "[\\x00-\\x{10FFFF}]";

// Empty members mean that the class adds nothing to a bracket. A name not listed here leaves its
// atom unsupported, so the pattern gets no twin.
struct ClassName {
    std::string_view name;
    std::string_view ascii_members;  // bracket contents
};

constexpr std::array<ClassName, 6> kClassNames{{
    {"L", "A-Za-z"},
    {"M", ""},
    {"N", "0-9"},
    {"Nd", "0-9"},
    {"Nl", ""},
    {"Pc", "_"},
}};

// One escape or character of the pattern, as read at a position.
struct Atom {
    // Only a literal has a value and can bound a range; a copied atom passes through as written,
    // and an unsupported one ends the rewriting. Since unsupported is the default, a reader
    // refuses by returning its atom early.
    enum class Kind { literal, class_name, copied, unsupported };
    Kind kind = Kind::unsupported;
    std::string_view text;  // as written
    char32_t value = 0;     // literal: the character
    bool negated = false;   // class_name: \P
    std::string_view ascii_members;
};

std::optional<std::uint32_t> parse_hex(std::string_view digits) {
    // Eight hexadecimal digits just fill 32 bits, so the value cannot overflow below.
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : digits) {
        if (!is_ascii_hex_digit(c)) return std::nullopt;
        // Setting bit 0x20 lower-cases a letter: "2B" gives 2, then 2 * 16 + 11 = 43.
        value = value * 16 + static_cast<std::uint32_t>(is_ascii_digit(c) ? c - '0' : (c | 0x20) - 'a' + 10);
    }
    return value;
}

std::optional<std::string_view> ascii_members_of(std::string_view name) {
    for (const ClassName& known : kClassNames) {
        if (known.name == name) return known.ascii_members;
    }
    return std::nullopt;
}

// Needs a byte after the "p" or "P", which read_escape checks. In "\p{Nd}" at 0 the brace closes
// at 5, so the name is the two bytes from 3 and the atom ends at 6.
Atom read_class_name_escape(std::string_view pattern, std::size_t at) {
    Atom atom;
    atom.negated = pattern[at + 1] == 'P';
    std::size_t end = at + 3;
    std::string_view name = pattern.substr(at + 2, 1);
    if (name == "{") {
        const std::size_t close = pattern.find('}', at + 3);
        if (close == std::string_view::npos) return atom;
        name = pattern.substr(at + 3, close - at - 3);
        end = close + 1;
    }
    const auto members = ascii_members_of(name);
    if (!members) return atom;
    atom.kind = Atom::Kind::class_name;
    atom.ascii_members = *members;
    atom.text = pattern.substr(at, end - at);
    return atom;
}

Atom read_hex_escape(std::string_view pattern, std::size_t at) {
    Atom atom;
    std::size_t end = at + 4;
    std::string_view digits = pattern.substr(at + 2, 2);
    if (pattern.substr(at + 2, 1) == "{") {
        const std::size_t close = pattern.find('}', at + 3);
        if (close == std::string_view::npos) return atom;
        digits = pattern.substr(at + 3, close - at - 3);
        end = close + 1;
    }
    const auto value = parse_hex(digits);
    // The end test catches an escape cut short by the pattern's end: "\x4" parses as a digit, but
    // its assumed end of 4 lies past the size of 3.
    if (!value || *value > kLastCodePoint || end > pattern.size()) return atom;
    atom.kind = Atom::Kind::literal;
    atom.value = *value;
    atom.text = pattern.substr(at, end - at);
    return atom;
}

// The escape at `at` (a backslash that is not the last byte).
Atom read_escape(std::string_view pattern, std::size_t at) {
    const char c = pattern[at + 1];
    if (c == 'p' || c == 'P') return at + 2 < pattern.size() ? read_class_name_escape(pattern, at) : Atom{};
    if (c == 'x') return read_hex_escape(pattern, at);
    Atom atom;
    atom.text = pattern.substr(at, 2);
    static constexpr std::string_view kControls = "ntrfva";
    static constexpr std::string_view kControlValues = "\n\t\r\f\v\a";
    // The two strings run in parallel, so a letter's index finds its character. This comes before
    // the letter test, which would make "\n" a copied atom that cannot bound a range.
    if (const std::size_t control = kControls.find(c); control != std::string_view::npos) {
        atom.kind = Atom::Kind::literal;
        atom.value = static_cast<unsigned char>(kControlValues[control]);
    } else if (is_ascii_letter(c) && c != 'Q' && c != 'E') {
        // \d \s \w and their negations, \b \B \A \z, \C: ASCII in every reading.
        atom.kind = Atom::Kind::copied;
    } else if (!is_ascii_word_char(c) && static_cast<unsigned char>(c) < 0x80) {
        atom.kind = Atom::Kind::literal;
        atom.value = static_cast<unsigned char>(c);
    }
    // A backslash before a digit, or "\Q" and "\E", reaches this point still unsupported.
    return atom;
}

bool holds(char32_t first, char32_t last, char32_t c) { return first <= c && c <= last; }

// Scans the letters and hyphens after each "(?": "(?si)" counts, "(?:i)" does not. It leans
// towards yes, as "(?-i)" counts too; a yes can only make the writer refuse more ranges.
bool opens_case_folding(std::string_view pattern) {
    for (std::size_t at = pattern.find("(?"); at != std::string_view::npos; at = pattern.find("(?", at + 2)) {
        for (std::size_t i = at + 2; i < pattern.size() && (is_ascii_letter(pattern[i]) || pattern[i] == '-'); ++i) {
            if (pattern[i] == 'i') return true;
        }
    }
    return false;
}

// Good for one write(), which moves the output away. The pattern is held as a view and must
// outlive the writer.
class TwinWriter {
public:
    TwinWriter(std::string_view pattern, bool folds_case) : pattern_(pattern), folds_case_(folds_case) {}

    std::optional<std::string> write() {
        while (ok_ && at_ < pattern_.size()) {
            const char c = pattern_[at_];
            if (c == '[') {
                write_bracket();
            } else if (c == '\\' && at_ + 1 < pattern_.size()) {
                write_escape_outside_brackets();
            } else {
                out_.push_back(c);
                ++at_;
            }
        }
        // No value means either that a construct was refused or that there was nothing to rewrite.
        if (!ok_ || !changed_) return std::nullopt;
        return std::move(out_);
    }

private:
    void write_escape_outside_brackets() {
        // Quoted text is taken first, so that a bracket or class name inside it is not rewritten.
        if (pattern_[at_ + 1] == 'Q') return copy_quoted();
        const Atom atom = read_escape(pattern_, at_);
        switch (atom.kind) {
            case Atom::Kind::class_name:
                changed_ = true;
                out_ += bracket_of(atom.ascii_members, atom.negated);
                break;
            case Atom::Kind::literal:
                // A character beyond ASCII outside brackets is refused, not dropped: "\x{E9}"
                // leaves the pattern without a twin.
                ok_ = atom.value <= kLastAscii;
                out_ += atom.text;
                break;
            case Atom::Kind::copied:
                out_ += atom.text;
                break;
            case Atom::Kind::unsupported:
                ok_ = false;
                break;
        }
        // An unsupported atom may have empty text and leave the position where it is; the cleared
        // flag is what ends the loop then.
        at_ += atom.text.size();
    }

    // \Q...\E stands for its bytes, read as they are.
    void copy_quoted() {
        std::size_t end = pattern_.find("\\E", at_ + 2);
        // A quotation without "\E" runs to the end of the pattern.
        end = end == std::string_view::npos ? pattern_.size() : end + 2;
        out_ += pattern_.substr(at_, end - at_);
        at_ = end;
    }

    static std::string bracket_of(std::string_view members, bool negated) {
        // Plain brackets around nothing would not do, since a "]" right after the opening is read
        // as a member.
        if (members.empty()) return std::string(negated ? kAnyCharacter : kNoCharacter);
        return std::string(negated ? "[^" : "[") + std::string(members) + "]";
    }

    // The atom of a bracket at the reading position: an escape or one byte.
    Atom read_bracket_atom() {
        if (pattern_[at_] == '\\' && at_ + 1 < pattern_.size()) return read_escape(pattern_, at_);
        Atom atom;
        atom.kind = Atom::Kind::literal;
        atom.value = static_cast<unsigned char>(pattern_[at_]);
        atom.text = pattern_.substr(at_, 1);
        return atom;
    }

    // A literal written so that no neighbour in the rebuilt bracket changes
    // its meaning.
    static std::string member_text(const Atom& atom) {
        // Escapes written in the pattern are longer than one byte and stay as they are. In
        // "[\pM^a]" the class vanishes and "^" moves to the front, where it would negate; escaped,
        // the result is "[\^a]".
        if (atom.text.size() == 1 && std::string_view("^-[]\\").find(atom.text[0]) != std::string_view::npos) {
            return std::string("\\").append(atom.text);
        }
        return std::string(atom.text);
    }

    void write_bracket() {
        ++at_;
        const bool negated = at_ < pattern_.size() && pattern_[at_] == '^';
        if (negated) ++at_;
        std::string members;
        bool first = true;
        // A "]" in first place is a member and does not close the bracket, so "[]a]" is read
        // whole.
        while (ok_ && at_ < pattern_.size() && (first || pattern_[at_] != ']')) {
            first = false;
            // A named class such as "[:alpha:]" is copied in one piece, because its own "]" would
            // otherwise end the bracket.
            if (pattern_.substr(at_, 2) == "[:") {
                const std::size_t close = pattern_.find(":]", at_ + 2);
                ok_ = close != std::string_view::npos;
                if (!ok_) return;
                members += pattern_.substr(at_, close + 2 - at_);
                at_ = close + 2;
                continue;
            }
            members += bracket_member();
        }
        // Reaching the pattern's end here means the bracket was never closed, which is refused.
        ok_ = ok_ && at_ < pattern_.size();
        if (!ok_) return;
        ++at_;
        // "[^\pL\pN]" comes out as "[^A-Za-z0-9]", and "[^\pM]", left without members, as the
        // bracket that matches any character.
        out_ += bracket_of(members, negated);
    }

    // One member (a character, a range, a class) of a bracket, rewritten.
    std::string bracket_member() {
        const Atom low = read_bracket_atom();
        at_ += low.text.size();
        if (low.kind == Atom::Kind::class_name) {
            changed_ = true;
            // The table lists what a class holds, not what it lacks, so a negated class among
            // other members cannot be written out.
            ok_ = !low.negated;
            return std::string(low.ascii_members);
        }
        if (low.kind != Atom::Kind::literal) {
            ok_ = low.kind == Atom::Kind::copied;
            return std::string(low.text);
        }
        char32_t last = low.value;
        std::string high_text;
        // A hyphen just before "]" is no range: in "[a-]" it is left for the next call, which
        // reads it as a literal.
        if (at_ + 1 < pattern_.size() && pattern_[at_] == '-' && pattern_[at_ + 1] != ']') {
            ++at_;
            const Atom high = read_bracket_atom();
            at_ += high.text.size();
            // A class as upper end, or an end below the start, is refused; the text built after
            // that is discarded with the rest.
            ok_ = high.kind == Atom::Kind::literal && high.value >= low.value;
            last = high.value;
            high_text = member_text(high);
        }
        if (last <= kLastAscii) return high_text.empty() ? member_text(low) : member_text(low) + "-" + high_text;
        // Members beyond ASCII are dropped: a class-free one would be missed,
        // and under case folding the long s and the kelvin sign stand for
        // ASCII letters.
        changed_ = true;
        // With case folding, a range from 0x100 to 0x200 is refused because it covers 0x17F. The
        // earlier verdict on the range's ends is kept by the conjunction.
        ok_ = ok_ && !holds_class_free_char(low.value, last) &&
              !(folds_case_ && (holds(low.value, last, kLongS) || holds(low.value, last, kKelvinSign)));
        if (low.value > kLastAscii) return {};
        // A range that starts within ASCII is cut at its last character: "a-\x{2FF}", if not
        // refused above, becomes "a-\x7F".
        return member_text(low) + "-\\x7F";
    }

    std::string_view pattern_;
    bool folds_case_;
    std::size_t at_ = 0;
    std::string out_;
    // Once cleared, it stops both reading loops, and write() returns nothing whatever was built so
    // far.
    bool ok_ = true;
    bool changed_ = false;
};

}  // namespace

std::optional<std::string> ascii_twin_pattern(std::string_view pattern, bool case_insensitive) {
    // With an all-ASCII pattern one byte is one character, which the readers rely on when they
    // take single bytes as literals.
    if (!is_ascii_text(pattern)) return std::nullopt;
    return TwinWriter(pattern, case_insensitive || opens_case_folding(pattern)).write();
}

}  // namespace zantibrel
