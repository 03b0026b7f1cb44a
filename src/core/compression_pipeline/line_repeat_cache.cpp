// Finding the first occurrence of every repeated line across chunks, in parallel by hash.

#include "core/compression_pipeline/line_repeat_cache.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <utility>

#include "base/utils/fast_hash.hpp"
#include "base/utils/parallel_for_asking.hpp"

namespace zantibrel {

namespace {

// Equal lines have equal hashes, so each share of the hashes is searched for
// first occurrences on its own, in parallel. The shares are many more than
// the cores: only the tables of the shares being searched are held at once,
// and a text of millions of distinct lines fills each with its share of them.
constexpr unsigned kHashShareBits = 8;
constexpr std::size_t kHashShares = std::size_t{1} << kHashShareBits;
constexpr std::uint64_t kNoFirst = std::numeric_limits<std::uint64_t>::max();

std::size_t share_of(std::uint64_t hash) { return static_cast<std::size_t>(hash >> (64 - kHashShareBits)); }

// The first line met with each hash: an open-addressing table, at most half
// full, that grows by doubling. It starts small: text that repeats a few
// lines many times meets few hashes, and a table sized for every line would
// be cleared for nothing.
class OwnerTable {
public:
    struct Owner {
        std::uint64_t hash = 0;       // 0: a free slot (a line's hash is never 0)
        std::uint64_t candidate = 0;  // its number across all chunks
    };

    // The candidate that first had `hash`: `candidate` itself if none did.
    std::uint64_t first_with(std::uint64_t hash, std::uint64_t candidate) {
        Owner& slot = slot_of(hash);
        if (slot.hash == hash) return slot.candidate;
        if (2 * (owners_ + 1) > slots_.size()) {
            grow();
            return first_with(hash, candidate);
        }
        slot = Owner{hash, candidate};
        ++owners_;
        return candidate;
    }

private:
    static constexpr std::size_t kFirstSlots = 256;

    // The slot holding `hash`, or the free slot where it would go.
    Owner& slot_of(std::uint64_t hash) {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = static_cast<std::size_t>(hash) & mask;; i = (i + 1) & mask) {
            if (slots_[i].hash == hash || slots_[i].hash == 0) return slots_[i];
        }
    }

    void grow() {
        std::vector<Owner> held = std::exchange(slots_, std::vector<Owner>(2 * slots_.size()));
        for (const Owner& owner : held) {
            if (owner.hash != 0) slot_of(owner.hash) = owner;
        }
    }

    std::vector<Owner> slots_ = std::vector<Owner>(kFirstSlots);
    std::size_t owners_ = 0;
};

// Candidate numbers across all chunks, from 0.
std::vector<std::uint64_t> first_candidate_numbers(const std::vector<ChunkLineKeys*>& chunks) {
    std::vector<std::uint64_t> firsts;
    std::uint64_t next = 0;
    for (const ChunkLineKeys* chunk : chunks) {
        firsts.push_back(next);
        next += chunk->lines.size();
    }
    return firsts;
}

// A chunk's candidates grouped by share, as their numbers in the chunk, in
// line order within a share: a share's pass then reads its lines in order
// rather than each from its place in the chunk. The groups are counted
// before they are filled, so a chunk makes one list of its exact size
// instead of a list per share grown a doubling at a time.
class ShareGroups {
public:
    explicit ShareGroups(const std::vector<std::uint64_t>& hashes) : candidates_(hashes.size()) {
        for (const std::uint64_t hash : hashes) ++starts_[share_of(hash) + 1];
        for (std::size_t share = 1; share <= kHashShares; ++share) starts_[share] += starts_[share - 1];
        std::array<std::size_t, kHashShares> next{};
        std::copy_n(starts_.begin(), kHashShares, next.begin());
        for (std::uint32_t candidate = 0; candidate < hashes.size(); ++candidate) {
            candidates_[next[share_of(hashes[candidate])]++] = candidate;
        }
    }

    std::span<const std::uint32_t> share(std::size_t share) const {
        return std::span<const std::uint32_t>(candidates_).subspan(starts_[share], starts_[share + 1] - starts_[share]);
    }

private:
    std::vector<std::uint32_t> candidates_;
    std::array<std::size_t, kHashShares + 1> starts_{};
};

// Writes over every candidate's hash the number of the first candidate with
// that hash (its own number for the first). A share's pass writes only its
// own candidates' places, so the shares run at once over the same lists.
void find_hash_owners(std::vector<std::vector<std::uint64_t>>& hash_then_owner,
                      const std::vector<std::uint64_t>& candidate_base) {
    std::vector<std::optional<ShareGroups>> by_share(hash_then_owner.size());
    parallel_for_asking(hash_then_owner.size(), [&](std::size_t c) { by_share[c].emplace(hash_then_owner[c]); });
    parallel_for_asking(kHashShares, [&](std::size_t share) {
        OwnerTable owners;
        for (std::size_t c = 0; c < hash_then_owner.size(); ++c) {
            for (const std::uint32_t candidate : by_share[c]->share(share)) {
                std::uint64_t& found = hash_then_owner[c][candidate];
                found = owners.first_with(found, candidate_base[c] + candidate);
            }
        }
    });
}

// The chunk a candidate number falls in, from the chunks' first numbers.
// The owners of one chunk's lines mostly stand in one chunk (text repeats
// what came before it in runs), so the chunk found last is tried before a
// search.
class CandidateChunks {
public:
    explicit CandidateChunks(const std::vector<std::uint64_t>& candidate_base) : base_(candidate_base) {}

    std::size_t operator()(std::uint64_t candidate) {
        const bool in_last = candidate >= base_[last_] && (last_ + 1 == base_.size() || candidate < base_[last_ + 1]);
        if (!in_last) {
            last_ =
                static_cast<std::size_t>(std::upper_bound(base_.begin(), base_.end(), candidate) - base_.begin() - 1);
        }
        return last_;
    }

private:
    const std::vector<std::uint64_t>& base_;
    std::size_t last_ = 0;
};

// Turns each candidate's hash owner into the first candidate equal to it,
// or kNoFirst where the owner's text differs (a hash collision). Each chunk
// is compared in line order, so its text is read from start to end.
void confirm_owners(const std::vector<ChunkLineKeys*>& chunks, const std::vector<std::uint64_t>& candidate_base,
                    std::vector<std::vector<std::uint64_t>>& owner) {
    parallel_for_asking(chunks.size(), [&](std::size_t c) {
        CandidateChunks chunk_of(candidate_base);
        const auto key_of = [&](std::uint64_t candidate) {
            const std::size_t chunk = chunk_of(candidate);
            return chunks[chunk]->key(static_cast<std::size_t>(candidate - candidate_base[chunk]));
        };
        for (std::size_t line = 0; line < owner[c].size(); ++line) {
            const std::uint64_t first = owner[c][line];
            if (first != candidate_base[c] + line && key_of(first) != chunks[c]->key(line)) owner[c][line] = kNoFirst;
        }
    });
}

}  // namespace

void ChunkLineKeys::add_line(std::string_view line_text, bool line_feed) {
    const std::uint64_t line = line_count++;
    const RepeatKey repeat_key{line_text, line_feed};
    // A line too long to measure in 32 bits is never a repeat, nor is one
    // numbered past them (chunks are cut far shorter).
    constexpr std::uint64_t kMost32 = std::numeric_limits<std::uint32_t>::max();
    if (line_text.size() > kMost32 || line > kMost32 || !LineRepeatCache::is_candidate(repeat_key)) return;
    const auto offset = static_cast<std::uint64_t>(line_text.data() - text.data());
    lines.push_back(LineSlot{2 * offset + (line_feed ? 1 : 0), static_cast<std::uint32_t>(line_text.size()),
                             static_cast<std::uint32_t>(line)});
    // 0 marks a free slot of the owner table: a line hashing to 0 takes 1.
    hashes.push_back(std::max<std::uint64_t>(LineRepeatCache::line_hash(repeat_key), 1));
}

void ChunkLineKeys::trim_lists() {
    lines.shrink_to_fit();
    hashes.shrink_to_fit();
}

std::uint64_t LineRepeatCache::line_hash(const RepeatKey& key) {
    // Lines that differ only in their line feed hash apart.
    return fast_hash(key.text, key.line_feed ? 1 : 0);
}

std::vector<ChunkRepeats> LineRepeatCache::decide(const std::vector<ChunkLineKeys*>& chunks) {
    const std::vector<std::uint64_t> candidate_base = first_candidate_numbers(chunks);
    std::vector<std::vector<std::uint64_t>> first(chunks.size());
    for (std::size_t c = 0; c < chunks.size(); ++c) first[c] = std::move(chunks[c]->hashes);
    find_hash_owners(first, candidate_base);
    confirm_owners(chunks, candidate_base, first);

    // Only the first distinct lines of the input are kept: count the first
    // occurrences before each chunk to know which are.
    std::vector<std::uint64_t> distinct_in(chunks.size(), 0);
    parallel_for_asking(chunks.size(), [&](std::size_t c) {
        for (std::size_t line = 0; line < first[c].size(); ++line) {
            if (first[c][line] == candidate_base[c] + line) ++distinct_in[c];
        }
    });
    std::vector<std::uint64_t> distinct_before(chunks.size(), 0);
    for (std::size_t c = 1; c < chunks.size(); ++c) distinct_before[c] = distinct_before[c - 1] + distinct_in[c - 1];
    const std::uint64_t total_candidates = chunks.empty() ? 0 : candidate_base.back() + chunks.back()->lines.size();
    // For each candidate number, 1 + its rank among the distinct lines if it
    // is a first occurrence that was kept, else 0. Each chunk writes every
    // number of its own candidates, so the list is written once, on all
    // cores, rather than zeroed first on the caller's thread.
    const auto kept = std::make_unique_for_overwrite<std::uint32_t[]>(total_candidates);
    parallel_for_asking(chunks.size(), [&](std::size_t c) {
        std::uint32_t* const chunk_kept = kept.get() + candidate_base[c];
        std::uint64_t rank = distinct_before[c];
        for (std::size_t line = 0; line < first[c].size(); ++line) {
            const bool first_occurrence = first[c][line] == candidate_base[c] + line;
            const bool is_kept = first_occurrence && rank <= REPEAT_CACHE_MAX_ENTRIES;
            chunk_kept[line] = is_kept ? static_cast<std::uint32_t>(rank + 1) : 0;
            if (first_occurrence) ++rank;
        }
    });
    std::vector<ChunkRepeats> repeats(chunks.size());
    parallel_for_asking(chunks.size(), [&](std::size_t c) {
        repeats[c].references.assign(chunks[c]->line_count, false);
        for (std::size_t line = 0; line < first[c].size(); ++line) {
            const std::uint64_t origin = first[c][line];
            if (origin == kNoFirst || origin == candidate_base[c] + line || kept[origin] == 0) continue;
            repeats[c].references[chunks[c]->lines[line].line] = true;
            repeats[c].repeated.push_back(kept[origin] - 1);
        }
    });
    return repeats;
}

}  // namespace zantibrel
