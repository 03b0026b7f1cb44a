#include "core/compression_pipeline/placeholder_entries.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace zantibrel {
namespace {

// Sections holding names of every family, names far past the entry count,
// a family no table keeps and a key that is no name.
SectionEntries mixed_sections() {
    Dictionary dict;
    for (int n = 1; n <= 12; ++n) dict.paths.insert_or_assign("$P" + std::to_string(n), "/p/" + std::to_string(n));
    dict.paths.insert_or_assign("$P900000000", "far $P3");
    dict.packages.insert_or_assign("$PK1", "org.sample");
    dict.packages.insert_or_assign("$PK2", "com.example");
    dict.directories.insert_or_assign("$D1", "/var/log");
    dict.macros.insert_or_assign("$M2", "macro");
    dict.macros.insert_or_assign("$X5", "another family");
    dict.macros.insert_or_assign("plain", "no name");
    dict.flags.insert_or_assign("$C1", "-O2");
    SectionEntries sections;
    const auto maps = numbered_sections(dict);
    for (std::size_t s = 0; s < maps.size(); ++s) sections[s] = SectionList(*maps[s]);
    return sections;
}

// Sections whose keys are all names of one family each, as the manager's
// are, some empty: their entries keep nothing of their own.
SectionEntries one_family_sections() {
    SectionEntries sections = mixed_sections();
    Dictionary dict;
    dict.macros.insert_or_assign("$M2", "macro");
    dict.macros.insert_or_assign("$M40", "far $P3 $M2");
    sections[2] = SectionList(dict.macros);
    sections[3] = SectionList();
    return sections;
}

// The value listed under `key`, wherever it stands.
std::string_view value_of(const SectionEntries& sections, std::string_view key) {
    for (const SectionList& section : sections) {
        for (std::size_t i = 0; i < section.size(); ++i) {
            if (section.key(i) == key) return section.value(i);
        }
    }
    return {};
}

// Entries numbered past the table's slots take the map: every limit, down
// to none in any table, finds each entry by its key and value, numbers the
// entries alike and ranks their families by their texts, whether the
// sections hold names of several families or of one each.
TEST(EntryIndex, FindsEveryEntryWhateverTheEntriesPastTheSlotLimit) {
    for (const auto& [made, count] : {std::pair{&mixed_sections, 19u}, std::pair{&one_family_sections, 18u}}) {
        const SectionEntries sections = made();
        const EntryIndex all_in_tables(sections);
        ASSERT_EQ(all_in_tables.size(), count);
        for (const std::size_t slot_limit : {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{18},
                                             std::size_t{19}, EntryIndex::kSlotLimit}) {
            const EntryIndex index(sections, slot_limit);
            ASSERT_EQ(index.size(), all_in_tables.size()) << slot_limit;
            for (std::size_t entry = 0; entry < index.size(); ++entry) {
                EXPECT_EQ(index.find(index.key(entry)), entry) << slot_limit << ' ' << index.key(entry);
                EXPECT_EQ(index.key(entry), all_in_tables.key(entry)) << slot_limit;
                EXPECT_EQ(index.value(entry), value_of(sections, index.key(entry))) << slot_limit;
                const auto name = parse_placeholder_name(index.key(entry));
                ASSERT_TRUE(name);
                EXPECT_EQ(index.family(entry), name->family) << slot_limit;
                for (std::size_t other = 0; other < index.size(); ++other) {
                    EXPECT_EQ(index.family_rank(entry) < index.family_rank(other),
                              index.family(entry) < index.family(other))
                        << index.key(entry) << ' ' << index.key(other);
                }
            }
            for (const char* word : {"$P13", "$P0", "$PK3", "$X4", "plain", "$P9000000000"}) {
                EXPECT_EQ(index.find(word), EntryIndex::kNone) << slot_limit << ' ' << word;
            }
        }
    }
}

}  // namespace
}  // namespace zantibrel
