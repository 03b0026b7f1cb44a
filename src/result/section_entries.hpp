// The entries of the dictionary sections whose keys the dictionary manager numbers, apart from their sections.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "base/utils/each_entry.hpp"
#include "base/utils/freed_pages.hpp"
#include "base/utils/unfilled_allocator.hpp"
#include "result/dictionary.hpp"

namespace zantibrel {

// The entries of one section in their order, every key and value held in
// one text. A large section's entry costs its bytes and two numbers here,
// where a pair of strings costs 64 bytes and a block of its own for each
// text past the short-string room: a call's dictionary is built and renamed
// in this form, and only its final sections are made of strings.
class SectionList {
    // For a list made from what its caller keeps.
    struct NothingToLetGo {
        void operator()(std::size_t) const {}
    };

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
    // write(i, key, value) writes them into room of those sizes. The
    // entries are written in their order a wave at a time, the room of
    // their texts taken as it is filled, and `written_before(end)` is told
    // after each wave that the entries before `end` are written: a caller
    // can let go of what it made them from as the list grows.
    template <class Sizes, class Write, class WrittenBefore = NothingToLetGo>
    static SectionList made(std::size_t count, const Sizes& sizes, const Write& write,
                            const WrittenBefore& written_before = {}) {
        SectionList list;
        list.set_ends(count, sizes);
        list.write_in_waves([](std::size_t i) { return i; }, write, written_before);
        return list;
    }

    // The entries of `source` in a new order, places[i] being the place in
    // `source` of the new list's i-th entry: sizes(place) gives the byte
    // sizes of that entry's key and value in the new list, and write(place,
    // key, value) writes them. The new list is written in its order, a wave
    // of entries at a time, its room taken as it is filled; after each wave
    // the pages of the source's entries no later wave reads go back. A list
    // reordered about as it stands thus holds little more than one list's
    // room at a time, where one made whole beside its source holds two.
    // `source` is left empty.
    template <class Sizes, class Write>
    static SectionList reordered(SectionList& source, const std::vector<std::uint32_t>& places, const Sizes& sizes,
                                 const Write& write) {
        SectionList list;
        list.set_ends(places.size(), [&](std::size_t i) { return sizes(places[i]); });
        SourceRelease release(source, places);
        list.write_in_waves([&places](std::size_t i) { return places[i]; }, write,
                            [&release](std::size_t written) { release.let_go_of_blocks_read_before(written); });
        source = {};
        return list;
    }

    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    std::string_view key(std::size_t i) const { return text_between(begin_of(i), ends_.key(i)); }
    std::string_view value(std::size_t i) const { return text_between(ends_.key(i), ends_.value(i)); }

    // Keeps, in their order, the entries whose key `keep` accepts.
    template <class Keep>
    void keep_if(const Keep& keep) {
        std::uint64_t begin = 0;
        std::uint64_t written = 0;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < ends_.size(); ++i) {
            const std::uint64_t key_end = ends_.key(i);
            const std::uint64_t value_end = ends_.value(i);
            if (keep(text_between(begin, key_end))) {
                std::memmove(texts_.data() + written, texts_.data() + begin, value_end - begin);
                ends_.set(kept++, written + (key_end - begin), written + (value_end - begin));
                written += value_end - begin;
            }
            begin = value_end;
        }
        ends_.shrink_to(kept);
        texts_.resize(written);
    }

    // Hands back the pages that only entries [first, end) hold, none of
    // which is read again; the other entries read as before. The last
    // one's ends stay: the next entry's key begins where it ends.
    void let_go_of(std::size_t first, std::size_t end) {
        if (first >= end) return;
        const std::uint64_t text_begin = begin_of(first);
        return_spare_pages(texts_.data() + text_begin, ends_.value(end - 1) - text_begin);
        ends_.let_go_of(first, end - 1);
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
    template <class Offset>
    struct Ends {
        Offset key;
        Offset value;
    };

    // Every entry's ends, in 32 bits where the texts are shorter than
    // 4 GiB, as those of any but a huge call are: the ends take half the
    // room they would at full width, and a list of short paths is mostly
    // its ends.
    class EntryEnds {
    public:
        EntryEnds() = default;
        explicit EntryEnds(std::vector<Ends<std::uint32_t>> narrow) : narrow_(std::move(narrow)) {}
        // Only for texts of at least 4 GiB.
        explicit EntryEnds(std::vector<Ends<std::uint64_t>> wide) : wide_(std::move(wide)) {}

        std::size_t size() const { return wide_.empty() ? narrow_.size() : wide_.size(); }
        bool empty() const { return size() == 0; }
        std::uint64_t key(std::size_t i) const { return wide_.empty() ? narrow_[i].key : wide_[i].key; }
        std::uint64_t value(std::size_t i) const { return wide_.empty() ? narrow_[i].value : wide_[i].value; }
        std::uint64_t text_size() const { return empty() ? 0 : value(size() - 1); }

        // Ends no greater than the list's own: a list only shrinks once made.
        void set(std::size_t i, std::uint64_t key, std::uint64_t value) {
            if (wide_.empty()) {
                narrow_[i] = {static_cast<std::uint32_t>(key), static_cast<std::uint32_t>(value)};
            } else {
                wide_[i] = {key, value};
            }
        }
        void shrink_to(std::size_t count) {
            narrow_.resize(std::min(narrow_.size(), count));
            wide_.resize(std::min(wide_.size(), count));
        }
        // Hands back the pages that only the ends of entries [first, end) hold.
        void let_go_of(std::size_t first, std::size_t end) {
            if (wide_.empty()) {
                return_spare_pages(narrow_.data() + first, (end - first) * sizeof(narrow_[0]));
            } else {
                return_spare_pages(wide_.data() + first, (end - first) * sizeof(wide_[0]));
            }
        }

    private:
        std::vector<Ends<std::uint32_t>> narrow_;
        std::vector<Ends<std::uint64_t>> wide_;
    };

    // Entries written in one wave: enough to keep every core busy, few
    // enough that the room a wave takes before its caller lets go of its
    // sources stays small.
    static constexpr std::size_t kWave = 4 * kEntriesVisitedOnAllCores;

    // Writes entry i, whose ends are set, as write(from(i), key, value)
    // writes it, in the list's order a wave at a time, telling
    // written_before(end) after each wave.
    template <class From, class Write, class WrittenBefore>
    void write_in_waves(const From& from, const Write& write, const WrittenBefore& written_before) {
        texts_.resize(ends_.text_size());
        for (std::size_t first = 0; first < size(); first += kWave) {
            const std::size_t end = std::min(size(), first + kWave);
            visit_each_entry(end - first, [&](std::size_t i) { write_entry(first + i, from(first + i), write); });
            written_before(end);
        }
    }

    // `count` entries' ends, sizes(i) giving the byte sizes of entry i's
    // key and value.
    template <class Sizes>
    void set_ends(std::size_t count, const Sizes& sizes) {
        if (count > kMaxEntries) throw std::length_error("SectionList: too many entries");
        // The sizes are taken in 32 bits, as any text's but a huge one's fit:
        // a large list never holds its ends at both widths at once.
        constexpr std::uint64_t kNarrowMax = std::numeric_limits<std::uint32_t>::max();
        auto narrow = list_of_entries<Ends<std::uint32_t>>(count);
        std::atomic<bool> past_narrow{false};
        visit_each_entry(count, [&](std::size_t i) {
            const auto [key_size, value_size] = sizes(i);
            if (key_size > kNarrowMax || value_size > kNarrowMax) past_narrow.store(true, std::memory_order_relaxed);
            narrow[i] = {static_cast<std::uint32_t>(key_size), static_cast<std::uint32_t>(value_size)};
        });
        std::uint64_t total = 0;
        for (const Ends<std::uint32_t>& entry : narrow) total += std::uint64_t{entry.key} + entry.value;
        if (past_narrow.load() || total > kNarrowMax) {
            narrow = {};
            ends_ = EntryEnds(ends_at_full_width(count, sizes));
            return;
        }
        ends_ = EntryEnds(summed(std::move(narrow)));
    }

    // The ends of texts of at least 4 GiB.
    template <class Sizes>
    static std::vector<Ends<std::uint64_t>> ends_at_full_width(std::size_t count, const Sizes& sizes) {
        auto wide = list_of_entries<Ends<std::uint64_t>>(count);
        visit_each_entry(count, [&](std::size_t i) {
            const auto [key_size, value_size] = sizes(i);
            wide[i] = {key_size, value_size};
        });
        return summed(std::move(wide));
    }

    // Each entry's sizes made the ends of its key and value.
    template <class Offset>
    static std::vector<Ends<Offset>> summed(std::vector<Ends<Offset>> ends) {
        Offset end = 0;
        for (Ends<Offset>& entry : ends) {
            entry.key = end += entry.key;
            entry.value = end += entry.value;
        }
        return ends;
    }

    // Entry i's key and value, as write(from, key, value) writes them.
    template <class Write>
    void write_entry(std::size_t i, std::size_t from, const Write& write) {
        write(from, texts_.data() + begin_of(i), texts_.data() + ends_.key(i));
    }

    // The source of a reordered list, let go of block by block, each block
    // once the last entry that reads it is written.
    class SourceRelease {
    public:
        SourceRelease(SectionList& source, const std::vector<std::uint32_t>& places) : source_(source) {
            const std::size_t blocks = (source.size() + kBlock - 1) / kBlock;
            // Written in the order of i: a block's last reader is the last i
            // that reads it.
            last_reader_.assign(blocks, 0);
            for (std::size_t i = 0; i < places.size(); ++i) last_reader_[places[i] / kBlock] = i;
            by_last_reader_.resize(blocks);
            for (std::size_t b = 0; b < blocks; ++b) by_last_reader_[b] = b;
            std::sort(by_last_reader_.begin(), by_last_reader_.end(),
                      [&](std::size_t a, std::size_t b) { return last_reader_[a] < last_reader_[b]; });
        }

        // Lets go of every block whose readers all stand before `written`.
        void let_go_of_blocks_read_before(std::size_t written) {
            for (; next_ < by_last_reader_.size() && last_reader_[by_last_reader_[next_]] < written; ++next_) {
                const std::size_t first = by_last_reader_[next_] * kBlock;
                source_.let_go_of(first, std::min(source_.size(), first + kBlock));
            }
        }

    private:
        static constexpr std::size_t kBlock = 4096;
        SectionList& source_;
        std::vector<std::size_t> last_reader_;
        std::vector<std::size_t> by_last_reader_;
        std::size_t next_ = 0;
    };

    std::uint64_t begin_of(std::size_t i) const { return i == 0 ? 0 : ends_.value(i - 1); }
    std::string_view text_between(std::uint64_t begin, std::uint64_t end) const {
        return {texts_.data() + begin, static_cast<std::size_t>(end - begin)};
    }

    // Sized before it is written: its pages are taken as they are filled.
    std::vector<char, UnfilledAllocator<char>> texts_;
    EntryEnds ends_;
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
