// Looking a placeholder's value up by its family and number, once per decompress call.

#include "core/dictionary_engine/placeholder_index.hpp"

#include "core/dictionary_engine/placeholder_expander.hpp"

namespace zantibrel {

namespace {

// More digits than a name the dictionary writes ever has; they could pass
// the number's range.
constexpr std::size_t kMostDigits = 9;

// Marks a number whose placeholder has been looked up and is not held.
const std::string kNotHeld;

}  // namespace

PlaceholderIndex::PlaceholderIndex(const Dictionary& dict)
    : dict_(dict),
      families_{
          {{&dict.paths, {}}, {&dict.packages, {}}, {&dict.directories, {}}, {&dict.macros, {}}, {&dict.flags, {}}}} {
    // Numbers far past the entry count are left to the map, so a reference
    // to "$M999999999" cannot make the index huge.
    for (Family& family : families_) {
        family.by_number = std::vector<std::atomic<const std::string*>>(2 * family.map->size() + 64);
    }
}

PlaceholderIndex::Family* PlaceholderIndex::family_of(std::string_view token, std::size_t& digits) const {
    // The family as find_placeholder_value chooses the map.
    digits = 2;
    switch (token[1]) {
        case 'P':
            if (token[2] != 'K') return &families_[0];
            digits = 3;
            return &families_[1];
        case 'D':
            return &families_[2];
        case 'M':
            return &families_[3];
        case 'C':
            return &families_[4];
        default:
            return nullptr;
    }
}

std::atomic<const std::string*>* PlaceholderIndex::slot_of(std::string_view token) const {
    if (token.size() < 3 || token.size() > 3 + kMostDigits || token[0] != '$') return nullptr;
    std::size_t digits = 0;
    Family* family = family_of(token, digits);
    // A number without a leading zero gives back the token's text, so it
    // names the same entry.
    if (!family || digits == token.size() || (token[digits] == '0' && token.size() > digits + 1)) return nullptr;
    std::uint32_t number = 0;
    for (std::size_t i = digits; i < token.size(); ++i) {
        const auto digit = static_cast<std::uint32_t>(static_cast<unsigned char>(token[i]) - '0');
        if (digit > 9) return nullptr;
        number = number * 10 + digit;
    }
    return number < family->by_number.size() ? &family->by_number[number] : nullptr;
}

const std::string* PlaceholderIndex::whole_placeholder_value(std::string_view text) const {
    std::atomic<const std::string*>* slot = slot_of(text);
    if (!slot) return zantibrel::whole_placeholder_value(dict_, text);
    // A numbered name is ASCII letters and digits: one whole placeholder.
    // The entries are there before any lookup, so the slot carries only
    // which one it is.
    const std::string* value = slot->load(std::memory_order_relaxed);
    if (!value) {
        const std::string* found = find_placeholder_value(dict_, text);
        value = found ? found : &kNotHeld;
        slot->store(value, std::memory_order_relaxed);
    }
    return value == &kNotHeld ? nullptr : value;
}

}  // namespace zantibrel
