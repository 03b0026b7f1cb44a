// The entries of the dictionary sections whose keys the dictionary manager numbers, apart from their sections.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "base/utils/each_entry.hpp"
#include "result/dictionary.hpp"

namespace zantibrel {

// The entries of one section in their order, every key and value held in
// one text. A large section's entry costs its bytes and two numbers here,
// where a pair of strings costs 64 bytes and a block of its own for each
// text past the short-string room: a call's dictionary is built and renamed
// in this form, and only its final sections are made of strings.
class SectionList {
public:
    SectionList() = default;
    // The entries of `section`, copied.
    explicit SectionList(const StringMap& section)
        : SectionList(made(
              section.size(),
              [&section](std::size_t i) {
                  const StringMap::Entry& entry = section.begin()[static_cast<std::ptrdiff_t>(i)];
                  return std::pair{entry.first.size(), entry.second.size()};
              },
              [&section](std::size_t i, char* key, char* value) {
                  const StringMap::Entry& entry = section.begin()[static_cast<std::ptrdiff_t>(i)];
                  std::memcpy(key, entry.first.data(), entry.first.size());
                  std::memcpy(value, entry.second.data(), entry.second.size());
              })) {}

    // A list of `count` entries, made on all cores where there are many:
    // sizes(i) gives the byte sizes of entry i's key and value, and
    // write(i, key, value) writes them into room of those sizes.
    template <class Sizes, class Write>
    static SectionList made(std::size_t count, const Sizes& sizes, const Write& write) {
        if (count > kMaxEntries) throw std::length_error("SectionList: too many entries");
        SectionList list;
        list.ends_ = list_of_entries<Ends>(count);
        visit_each_entry(count, [&](std::size_t i) {
            const auto [key_size, value_size] = sizes(i);
            list.ends_[i] = {key_size, value_size};
        });
        std::uint64_t end = 0;
        for (Ends& ends : list.ends_) {
            ends.key = end += ends.key;
            ends.value = end += ends.value;
        }
        list.texts_ = list_of_entries<char>(end);
        visit_each_entry(count, [&](std::size_t i) {
            write(i, list.texts_.data() + list.begin_of(i), list.texts_.data() + list.ends_[i].key);
        });
        return list;
    }

    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    std::string_view key(std::size_t i) const { return text_between(begin_of(i), ends_[i].key); }
    std::string_view value(std::size_t i) const { return text_between(ends_[i].key, ends_[i].value); }

    // Keeps, in their order, the entries whose key `keep` accepts.
    template <class Keep>
    void keep_if(const Keep& keep) {
        std::uint64_t begin = 0;
        std::uint64_t written = 0;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < ends_.size(); ++i) {
            const Ends ends = ends_[i];
            if (keep(text_between(begin, ends.key))) {
                std::memmove(texts_.data() + written, texts_.data() + begin, ends.value - begin);
                ends_[kept++] = {written + (ends.key - begin), written + (ends.value - begin)};
                written += ends.value - begin;
            }
            begin = ends.value;
        }
        ends_.resize(kept);
        texts_.resize(written);
    }

    // The section of these entries; the list is left empty.
    StringMap section() && {
        auto entries = list_of_entries<StringMap::Entry>(size());
        visit_each_entry(size(), [&](std::size_t i) { entries[i] = {std::string(key(i)), std::string(value(i))}; });
        *this = {};
        return StringMap(std::move(entries));
    }

    // As many as a section's map takes: an entry's place in its section
    // fits 32 bits wherever the list is read.
    static constexpr std::size_t kMaxEntries = 0xFFFFFFFEu;

private:
    // Where an entry's key and value end; its key begins where the entry
    // before it ends.
    struct Ends {
        std::uint64_t key;
        std::uint64_t value;
    };

    std::uint64_t begin_of(std::size_t i) const { return i == 0 ? 0 : ends_[i - 1].value; }
    std::string_view text_between(std::uint64_t begin, std::uint64_t end) const {
        return {texts_.data() + begin, static_cast<std::size_t>(end - begin)};
    }

    std::vector<char> texts_;
    std::vector<Ends> ends_;
};

// The sections whose keys the dictionary manager numbers, in this order.
inline constexpr std::array<StringMap Dictionary::*, 5> kNumberedSections = {
    &Dictionary::paths, &Dictionary::packages, &Dictionary::macros, &Dictionary::directories, &Dictionary::flags};

inline std::array<StringMap*, 5> numbered_sections(Dictionary& dictionary) {
    std::array<StringMap*, 5> sections{};
    for (std::size_t s = 0; s < sections.size(); ++s) sections[s] = &(dictionary.*kNumberedSections[s]);
    return sections;
}

// The numbered sections' entries in the order of numbered_sections, not
// yet indexed: a large result's entries are renamed before any is looked
// up, and an index made first would only be held beside them and made again.
using SectionEntries = std::array<SectionList, 5>;

// The numbered sections of `dictionary` made from `entries`, each indexed.
inline void fill_numbered_sections(Dictionary& dictionary, SectionEntries entries) {
    const auto sections = numbered_sections(dictionary);
    for (std::size_t s = 0; s < sections.size(); ++s) *sections[s] = std::move(entries[s]).section();
}

}  // namespace zantibrel
