#include "core/compression_pipeline/placeholder_renumbering.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <oneapi/tbb/parallel_for.h>

#include "core/dictionary_engine/placeholder_syntax.hpp"
#include "core/utils/transparent_string_hash.hpp"

namespace zantibrel {

namespace {

// A placeholder split into its family ("P", "PK", …) and number.
struct PlaceholderName {
    std::string_view family;
    std::uint64_t number = 0;
};

std::optional<PlaceholderName> parse_placeholder(std::string_view word) {
    if (word.size() < 3 || word[0] != '$') return std::nullopt;
    std::size_t letters = 1;
    while (letters < word.size() && word[letters] >= 'A' && word[letters] <= 'Z') ++letters;
    if (letters == 1 || letters == word.size()) return std::nullopt;
    std::uint64_t number = 0;
    const auto [end, error] = std::from_chars(word.data() + letters, word.data() + word.size(), number);
    if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return PlaceholderName{word.substr(1, letters - 1), number};
}

// Calls `visit` with every placeholder-like word of `text`.
void for_each_placeholder(std::string_view text, const std::function<void(std::string_view)>& visit) {
    for (std::size_t dollar = text.find('$'); dollar != std::string_view::npos; dollar = text.find('$', dollar + 1)) {
        const std::size_t end = placeholder_end(text, dollar);
        if (end > dollar + 1) visit(text.substr(dollar, end - dollar));
    }
}

// Every text a token holds, in the order they restore.
void for_each_text(Token& token, const std::function<void(std::string&)>& visit) {
    std::visit(
        [&](auto& value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, Token::Text>) {
                visit(value.text);
            } else if constexpr (std::is_same_v<T, Token::DictRef>) {
                visit(value.token);
            } else if constexpr (std::is_same_v<T, Token::Repeat>) {
                for_each_text(*value.token, visit);
            } else if constexpr (std::is_same_v<T, Token::Marker>) {
                visit(value.value);
            } else if constexpr (std::is_same_v<T, Token::Diff>) {
                visit(value.base);
                visit(value.patch);
            }
        },
        token.value);
}

// The sections whose keys the dictionary manager numbers.
std::array<StringMap*, 5> numbered_sections(Dictionary& dictionary) {
    return {&dictionary.paths, &dictionary.packages, &dictionary.macros, &dictionary.directories,
            &dictionary.flags};
}

using NameMap = std::unordered_map<std::string, std::string, TransparentStringHash, std::equal_to<>>;

class Renumbering {
public:
    explicit Renumbering(Dictionary& dictionary) {
        for (StringMap* section : numbered_sections(dictionary)) {
            for (const auto& [key, value] : *section) {
                if (parse_placeholder(key)) values_.emplace(key, &value);
            }
        }
    }

    bool is_entry(std::string_view word) const { return values_.find(word) != values_.end(); }

    // Placeholder-like words that are not entries: the numbers to leave out.
    void note_plain_text(std::string_view text) {
        for_each_placeholder(text, [&](std::string_view word) {
            if (!is_entry(word)) taken_.emplace(word);
        });
    }

    void number_in_order_of(std::string_view text) {
        for_each_placeholder(text, [&](std::string_view word) { number(word); });
    }

    // Entries met so far may refer to others in their values; then the rest,
    // by family and text.
    void number_the_rest() {
        for (std::size_t next = 0; next < numbered_.size(); ++next) number_in_order_of(*values_.at(numbered_[next]));
        std::vector<std::pair<std::string_view, std::string_view>> rest;
        for (const auto& [key, value] : values_) {
            if (!renamed_.contains(key)) rest.emplace_back(key, *value);
        }
        std::sort(rest.begin(), rest.end(), [](const auto& a, const auto& b) {
            const auto family_a = parse_placeholder(a.first)->family;
            const auto family_b = parse_placeholder(b.first)->family;
            return family_a != family_b ? family_a < family_b : a.second < b.second;
        });
        for (const auto& entry : rest) number(entry.first);
    }

    const NameMap& renamed() const { return renamed_; }

private:
    void number(std::string_view word) {
        if (!is_entry(word) || renamed_.contains(word)) return;
        const std::string family(parse_placeholder(word)->family);
        std::uint64_t& last = last_number_[family];
        std::string name;
        do {
            name = "$" + family + std::to_string(++last);
        } while (taken_.contains(name));
        numbered_.emplace_back(word);
        renamed_.emplace(std::string(word), std::move(name));
    }

    std::unordered_map<std::string_view, const std::string*> values_;
    std::unordered_set<std::string, TransparentStringHash, std::equal_to<>> taken_;
    std::map<std::string, std::uint64_t> last_number_;
    std::vector<std::string> numbered_;
    NameMap renamed_;
};

// `text` with every renamed placeholder replaced.
void rewrite(std::string& text, const NameMap& renamed) {
    if (text.find('$') == std::string::npos) return;
    std::string out;
    std::size_t copied = 0;
    bool changed = false;
    for (std::size_t dollar = text.find('$'); dollar != std::string::npos; dollar = text.find('$', dollar + 1)) {
        const std::size_t end = placeholder_end(text, dollar);
        const auto found = renamed.find(std::string_view(text).substr(dollar, end - dollar));
        if (found == renamed.end()) continue;
        out.append(text, copied, dollar - copied).append(found->second);
        copied = end;
        changed = true;
    }
    if (!changed) return;
    out.append(text, copied);
    text = std::move(out);
}

// The section under its new names, in the order of their numbers.
StringMap renamed_section(const StringMap& section, const NameMap& renamed) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& [key, value] : section) {
        const auto found = renamed.find(key);
        std::string rewritten = value;
        rewrite(rewritten, renamed);
        entries.emplace_back(found == renamed.end() ? key : found->second, std::move(rewritten));
    }
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        const auto name_a = parse_placeholder(a.first);
        const auto name_b = parse_placeholder(b.first);
        if (!name_a || !name_b) return static_cast<bool>(name_a) && !name_b;
        return name_a->family != name_b->family ? name_a->family < name_b->family : name_a->number < name_b->number;
    });
    StringMap out;
    for (auto& [key, value] : entries) out.insert_or_assign(std::move(key), std::move(value));
    return out;
}

}  // namespace

void renumber_placeholders(CompressionOutput& output) {
    Renumbering renumbering(output.dictionary);
    const auto note = [&](std::string& text) { renumbering.note_plain_text(text); };
    for (Token& token : output.tokens) for_each_text(token, note);
    for (StringMap* section : numbered_sections(output.dictionary)) {
        for (const auto& entry : *section) renumbering.note_plain_text(entry.second);
    }
    const auto number = [&](std::string& text) { renumbering.number_in_order_of(text); };
    for (Token& token : output.tokens) for_each_text(token, number);
    renumbering.number_the_rest();

    const NameMap& renamed = renumbering.renamed();
    oneapi::tbb::parallel_for(std::size_t{0}, output.tokens.size(), [&](std::size_t i) {
        for_each_text(output.tokens[i], [&](std::string& text) { rewrite(text, renamed); });
    });
    for (StringMap* section : numbered_sections(output.dictionary)) *section = renamed_section(*section, renamed);
}

}  // namespace zantibrel
