// The restore memo: lists of a text's '$' bytes and carriage returns, and the steps' remembered answers.

#include "core/restore_memo/restore_memo.hpp"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numeric>
#include <optional>
#include <vector>

#include <oneapi/tbb/parallel_for.h>

#include "base/utils/byte_search.hpp"
#include "base/utils/fatal_error.hpp"
#include "base/utils/freed_pages.hpp"
#include "core/restore_limits/restore_limits.hpp"
#include "core/line_runs/line_runs.hpp"
#include "core/restore_limits/restore_stop.hpp"

namespace zantibrel {

namespace {

// A '$' of the current text and the bytes that follow it (zero past the
// end): a search compares a marker with these first, so that it reads the
// text only where they agree. The text is far larger than any cache, and
// each '$' it looked at would cost a trip to memory.
struct DollarEntry {
    std::uint32_t at;
    std::array<char, kDollarHeadBytes - 1> after;
};

// Where the '$' bytes of the current text stand, listed on first need, and
// where in the list the last search ended: searches mostly go on from there.
// Beside the list, which bytes and which pairs of bytes follow a '$'
// somewhere, so that a marker that occurs nowhere is told at once; these are
// noted for a text too dense with '$' to list too, where they spare each
// restore step a search of the whole text for a marker it does not hold. The same
// pass over the text lists its carriage returns, which the restores that
// end every line with a line feed would otherwise each look for again.
struct DenseHead {
    std::string head;
    std::size_t first;
    std::size_t last;
};

struct DollarIndex {
    // too_dense: only what follows each '$' is noted; too_large: nothing.
    enum class State { unlisted, listed, too_dense, too_large };
    State state = State::unlisted;
    std::vector<DollarEntry> positions;
    std::size_t next = 0;
    std::bitset<256> bytes_after;
    std::bitset<65536> pairs_after;
    std::vector<std::uint32_t> carriage_returns;
    bool carriage_returns_listed = false;
    std::size_t next_carriage_return = 0;
    // For a text too dense to list: the distinct heads of its '$' bytes and
    // where each stands first and last, while they are few (a run of '$' has
    // a handful), so that a search whose test takes none of them, or takes
    // only heads that stand nowhere else (those at the end of a run or of
    // the text), ends at once instead of visiting each '$'.
    std::vector<DenseHead> dense_heads;
    bool dense_heads_known = false;
};

// Beyond this many distinct heads a dense text's heads are not kept.
constexpr std::size_t kMostDenseHeads = 16;

std::size_t byte_at(std::string_view text, std::size_t pos) { return static_cast<unsigned char>(text[pos]); }

// Whether the index knows what follows each '$' of its text.
bool followers_noted(const DollarIndex& index) {
    return index.state == DollarIndex::State::listed || index.state == DollarIndex::State::too_dense;
}

// Whether some '$' is followed by what follows the '$' of the marker, as
// far as the two bytes after it go.
bool may_follow_a_dollar(const DollarIndex& index, std::string_view marker) {
    if (marker.size() >= 3) return index.pairs_after[byte_at(marker, 1) << 8 | byte_at(marker, 2)];
    if (marker.size() == 2) return index.bytes_after[byte_at(marker, 1)];
    return true;
}

// The lists a writer makes for the text it writes, handed over when that
// text becomes the current one. `writer` names the writer that makes them;
// `done` holds once it has finished, with where its text stands.
struct HandedLists {
    std::uint64_t writer = 0;
    bool done = false;
    // How many bytes the writer appended: a text that holds others has
    // been appended to past it, and its lists are not handed over.
    std::size_t written = 0;
    const char* data = nullptr;
    std::size_t size = 0;
    std::vector<DollarEntry> positions;
    std::vector<std::uint32_t> carriage_returns;
    // The entries whose following bytes are read from the finished text:
    // those of written pieces and those at the end of a copied stretch.
    std::vector<std::size_t> unread;
};

}  // namespace

struct RestoreMemoState {
    int open_scopes = 0;
    std::string_view text;
    std::vector<const void*> unchanged;
    DollarIndex dollars;
    HandedLists handed;
    // The text the rehydration lends the step it asks, and whether a writer
    // took it.
    std::string* lent = nullptr;
    bool lent_taken = false;
};

namespace {

// Each use of a thread's own object costs a call to find it (and one to see
// that it is made): the searches, called for every marker and placeholder,
// find it once and pass it on.
thread_local RestoreMemoState memo;

// The thread's memo for a function that uses it many times, in a loop above
// all: GCC computes a thread-local's address anew, with a call, at many of
// its uses, where a reference from a call it cannot see into stays in a
// register.
[[gnu::noinline]] RestoreMemoState& thread_memo() { return memo; }

// The same bytes at the same place: a view of the current text as a whole.
bool is_current_text(const RestoreMemoState& state, std::string_view text) {
    return state.open_scopes > 0 && text.data() == state.text.data() && text.size() == state.text.size();
}

// Notes the bytes that follow a listed '$', read from its entry.
void note_bytes_after(DollarIndex& index, std::size_t text_size, const DollarEntry& entry) {
    const auto first = static_cast<unsigned char>(entry.after[0]);
    const auto second = static_cast<unsigned char>(entry.after[1]);
    if (entry.at + 1 < text_size) index.bytes_after[first] = true;
    if (entry.at + 2 < text_size) index.pairs_after[first << 8 | second] = true;
}

// The entry of the '$' at `at`, its following bytes noted.
DollarEntry noted_dollar(DollarIndex& index, std::string_view text, std::size_t at) {
    DollarEntry entry{static_cast<std::uint32_t>(at), {}};
    text.copy(entry.after.data(), entry.after.size(), at + 1);
    note_bytes_after(index, text.size(), entry);
    return entry;
}

// Takes the lists a writer made for exactly this text.
bool take_handed_lists(std::string_view text) {
    RestoreMemoState& state = thread_memo();
    HandedLists& handed = state.handed;
    const bool fits = handed.done && handed.data == text.data() && handed.size == text.size();
    handed.done = false;
    if (!fits) return false;
    DollarIndex& index = state.dollars;
    index.positions.swap(handed.positions);
    index.carriage_returns.swap(handed.carriage_returns);
    for (const DollarEntry& entry : index.positions) note_bytes_after(index, text.size(), entry);
    index.carriage_returns_listed = true;
    index.state = DollarIndex::State::listed;
    return true;
}

void forget_text(std::string_view text) {
    RestoreMemoState& state = thread_memo();
    state.text = text;
    state.unchanged.clear();
    DollarIndex& index = state.dollars;
    index.state = DollarIndex::State::unlisted;
    index.positions.clear();
    index.carriage_returns.clear();
    index.carriage_returns_listed = false;
    index.next = 0;
    index.next_carriage_return = 0;
    index.bytes_after.reset();
    index.pairs_after.reset();
    index.dense_heads.clear();
    index.dense_heads_known = false;
    take_handed_lists(text);
}

// The lists pay where '$' and carriage returns are rare, and stay small
// beside the text: no more than a sixteenth of it, and never more than a
// few megabytes, which a text of a gigabyte dense with either would
// otherwise fill before it is found too dense to list.
constexpr std::size_t kMostListedEntries = std::size_t{1} << 20;
std::size_t most_listed_dollars(std::size_t text_size) { return std::min(text_size / 32, kMostListedEntries); }
std::size_t most_listed_carriage_returns(std::size_t text_size) {
    return std::min(text_size / 16, 2 * kMostListedEntries);
}

// Calls `found(at)` for every `byte` of the part of the text that starts
// at `begin`, in order, until it returns false; false then.
template <class Found>
bool for_each_byte(std::size_t begin, std::string_view part, char byte, Found&& found) {
    for (std::size_t at = part.find(byte); at != std::string_view::npos; at = part.find(byte, at + 1)) {
        if (!found(begin + at)) return false;
    }
    return true;
}

// The '$' at `at` and the bytes after it, as many as a head holds and the
// text has.
std::string_view dollar_head(std::string_view text, std::size_t at) { return text.substr(at, kDollarHeadBytes); }

// Whether two heads hold the same bytes: a few bytes compared in place,
// which a call to a general comparison would cost many times over.
bool same_head(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) return false;
    }
    return true;
}

// The record of a head of a dense text among its distinct heads, first
// seen at `at` when it is new; null once they are too many to keep.
DenseHead* dense_head_record(DollarIndex& index, std::string_view head, std::size_t at) {
    std::vector<DenseHead>& heads = index.dense_heads;
    if (!index.dense_heads_known) return nullptr;
    const auto kept =
        std::find_if(heads.begin(), heads.end(), [&](const DenseHead& dense) { return dense.head == head; });
    if (kept != heads.end()) return &*kept;
    if (heads.size() == kMostDenseHeads) {
        std::vector<DenseHead>().swap(heads);
        index.dense_heads_known = false;
        return nullptr;
    }
    return &heads.emplace_back(DenseHead{std::string(head), at, at});
}

// Where the run of '$' bytes that goes on at `at` ends, read a word at a time.
std::size_t end_of_dollar_run(std::string_view text, std::size_t at) {
    constexpr std::uint64_t kEightDollars = 0x2424242424242424ull;
    for (std::uint64_t word = 0; at + sizeof word <= text.size(); at += sizeof word) {
        std::memcpy(&word, text.data() + at, sizeof word);
        if (word != kEightDollars) break;
    }
    while (at < text.size() && text[at] == '$') ++at;
    return at;
}

// A whole head as one word, its bytes in order from the lowest: two heads
// are told apart by one comparison.
std::uint64_t head_word(std::string_view text, std::size_t at) {
    constexpr std::uint64_t kHeadBits = (std::uint64_t{1} << (8 * kDollarHeadBytes)) - 1;
    std::uint64_t word = 0;
    // One load of eight bytes where the text has them: a load of fewer,
    // stored and read back, would stall on every '$'.
    std::memcpy(&word, text.data() + at, at + sizeof word <= text.size() ? sizeof word : kDollarHeadBytes);
    return word & kHeadBits;
}

// Notes what follows each '$' of a dense text, and keeps its distinct heads
// with their first and last places while they are few. A '$' whose head is
// that of the last one adds nothing but its place, and is passed over with
// one comparison; a head met before is found among the few kept by a word
// each; inside a run of '$' every head is the same, and the run is passed
// over to where its heads start to change.
class DenseDollarNotes {
public:
    DenseDollarNotes(DollarIndex& index, std::string_view text) : index_(index), text_(text) {
        index_.dense_heads_known = true;
        // Records are pointed at while heads are added: they must not move.
        index_.dense_heads.reserve(kMostDenseHeads);
        followers_noted_.fill(kNoHead);
    }

    // Notes the '$' at `at`; where to go on from.
    std::size_t note(std::size_t at) {
        if (at >= copies_from_ && at < copies_to_) return copies_to_;
        if (at >= next_look_) look_for_copies(at);
        if (at + kDollarHeadBytes > text_.size()) return note_cut_head(at);
        const std::uint64_t word = head_word(text_, at);
        if (word != last_) {
            last_ = word;
            note_followers(word, at);
            record_ = record_of(word, at);
        }
        if (word == kRunWord) at = end_of_dollar_run(text_, at) - kDollarHeadBytes;
        if (record_ != nullptr) record_->last = at;
        return at + 1;
    }

private:
    static constexpr std::uint64_t kRunWord = 0x2424242424ull;
    // No whole head reads as this word: its bytes past the head are set.
    static constexpr std::uint64_t kNoHead = ~std::uint64_t{0};

    // A text a stored result built by repeating a few lines (or a block of
    // a line from a '$' on) holds, in each copy, the heads of the first at
    // the same places: where the
    // lines that follow `at` are found to repeat, the copies but the last
    // two are passed over. The last two are read, so that each head's last
    // place is that of the text, and so are the heads that read past the
    // last copy's end.
    void look_for_copies(std::size_t at) {
        next_look_ = at + kLookAheadBytes;
        if (const std::optional<RunAhead> ahead = run_ahead(text_, at, RunBlocks::of_lines_or_names)) {
            // A block of one or two bytes ("$") holds fewer than a head.
            const std::size_t read_at_end = std::max(2 * ahead->run.lines.size(), kDollarHeadBytes);
            copies_from_ = ahead->start;
            copies_to_ = std::max(ahead->start, ahead->run.end - std::min(ahead->run.end, read_at_end));
        }
    }

    // A head the end of the text cuts short, among the last few bytes.
    std::size_t note_cut_head(std::size_t at) {
        last_ = kNoHead;
        noted_dollar(index_, text_, at);
        record_ = dense_head_record(index_, dollar_head(text_, at), at);
        if (record_ != nullptr) record_->last = at;
        return at + 1;
    }

    // What follows a '$' is noted once for each head among the last met:
    // the heads of a text of a few kinds of line take turns.
    void note_followers(std::uint64_t word, std::size_t at) {
        std::uint64_t& seen = followers_noted_[(word * kSpread) >> (64 - kFollowersNotedBits)];
        if (seen == word) return;
        seen = word;
        noted_dollar(index_, text_, at);
    }

    DenseHead* record_of(std::uint64_t word, std::size_t at) {
        if (!index_.dense_heads_known) return nullptr;
        for (std::size_t i = 0; i < kept_; ++i) {
            if (words_[i] == word) return &index_.dense_heads[i];
        }
        DenseHead* record = dense_head_record(index_, dollar_head(text_, at), at);
        if (record != nullptr) words_[kept_++] = word;
        return record;
    }

    DollarIndex& index_;
    std::string_view text_;
    std::uint64_t last_ = kNoHead;
    DenseHead* record_ = nullptr;
    std::size_t next_look_ = 0;
    // The copies passed over.
    std::size_t copies_from_ = 0;
    std::size_t copies_to_ = 0;
    static constexpr unsigned kFollowersNotedBits = 6;
    // An odd multiplier that spreads a head's bytes over the high bits.
    static constexpr std::uint64_t kSpread = 0x9E3779B97F4A7C15ull;
    // The heads whose followers are noted, by a hash of the head.
    std::array<std::uint64_t, std::size_t{1} << kFollowersNotedBits> followers_noted_;
    // The words of the whole heads kept, in the order of their records.
    std::array<std::uint64_t, kMostDenseHeads> words_{};
    std::size_t kept_ = 0;
};

void note_dense_dollars(DollarIndex& index, std::string_view text) {
    DenseDollarNotes notes(index, text);
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t stretch_end = std::min(text.size(), at + kRestoreStopStrideBytes);
        const std::size_t from = at;
        for_each_place_of_byte(text.substr(0, stretch_end), at, '$', [&](std::size_t dollar) {
            at = notes.note(dollar);
            return at;
        });
        at = std::max(at, stretch_end);
        note_restored_bytes(at - from);
    }
}

// Where the first '$' at or after `from` whose head `may_start` accepts
// stands in a dense text whose heads are known, told from their places:
// npos when none stands there. Unknown (nullopt) while an accepted head
// stands both before `from` and at or after it, where only a search tells.
std::optional<std::size_t> first_accepted_dense_dollar(const DollarIndex& index, std::size_t from,
                                                       const DollarHeadTest& may_start) {
    std::size_t first = std::string_view::npos;
    for (const DenseHead& dense : index.dense_heads) {
        if (dense.last < from || !may_start(dense.head)) continue;
        if (dense.first < from) return std::nullopt;
        first = std::min(first, dense.first);
    }
    return first;
}

// A text dense with '$' or carriage returns is searched for them as it is,
// each list given up once it passes its bound; the carriage returns of a
// text dense with '$' are listed all the same, since the restores that end
// every line with a line feed each look for them. Both are listed a stretch
// at a time, the second search finding the stretch still in the cache, so
// the text is read from memory once (and once more for what follows each
// '$' of a text dense with them). Where the '$' are known to be too many,
// only the carriage returns are listed.
void list_dollars_in_turn(std::string_view text, bool dollars_may_fit) {
    constexpr std::size_t kStretch = std::size_t{1} << 16;
    DollarIndex& index = thread_memo().dollars;
    const std::size_t most_dollars = most_listed_dollars(text.size());
    const std::size_t most_carriage_returns = most_listed_carriage_returns(text.size());
    const auto list_dollar = [&](std::size_t at) {
        if (index.positions.size() == most_dollars) return false;
        index.positions.push_back(noted_dollar(index, text, at));
        return true;
    };
    const auto list_carriage_return = [&](std::size_t at) {
        if (index.carriage_returns.size() == most_carriage_returns) return false;
        index.carriage_returns.push_back(static_cast<std::uint32_t>(at));
        return true;
    };
    index.carriage_returns_listed = true;
    bool dollars_listed = dollars_may_fit;
    for (std::size_t begin = 0; begin < text.size(); begin += kStretch) {
        const std::string_view stretch = text.substr(begin, kStretch);
        note_restored_bytes(stretch.size());
        if (dollars_listed && !for_each_byte(begin, stretch, '$', list_dollar)) {
            std::vector<DollarEntry>().swap(index.positions);
            dollars_listed = false;
        }
        if (index.carriage_returns_listed && !for_each_byte(begin, stretch, '\r', list_carriage_return)) {
            std::vector<std::uint32_t>().swap(index.carriage_returns);
            index.carriage_returns_listed = false;
        }
    }
    if (dollars_listed) {
        index.state = DollarIndex::State::listed;
        return;
    }
    note_dense_dollars(index, text);
    index.state = DollarIndex::State::too_dense;
}

// A text from this size is listed on all cores, in pieces of
// kListedPieceBytes: one core would take a few milliseconds a hundred
// megabytes while the others wait.
constexpr std::size_t kListedOnAllCoresFrom = std::size_t{1} << 20;
constexpr std::size_t kListedPieceBytes = std::size_t{1} << 18;

// The '$' bytes and carriage returns of one piece of a large text, listed
// on a core of its own; `fit` while there are no more than a whole text's
// lists may hold.
struct PieceLists {
    std::vector<DollarEntry> dollars;
    std::vector<std::uint32_t> carriage_returns;
    bool fit = true;
};

// Pieces listed at once: the lists are summed after each group, so a text
// dense with either byte holds no more than a bound's worth of entries and
// one group's.
constexpr std::size_t kPiecesListedAtOnce = 16;

void list_text_piece(std::string_view text, std::size_t p, PieceLists& lists) {
    const std::size_t most_dollars = most_listed_dollars(text.size());
    const std::size_t most_carriage_returns = most_listed_carriage_returns(text.size());
    const std::size_t begin = p * kListedPieceBytes;
    const std::string_view piece = text.substr(begin, kListedPieceBytes);
    lists.fit = for_each_byte(begin, piece, '$',
                              [&](std::size_t at) {
                                  if (lists.dollars.size() == most_dollars) return false;
                                  DollarEntry entry{static_cast<std::uint32_t>(at), {}};
                                  text.copy(entry.after.data(), entry.after.size(), at + 1);
                                  lists.dollars.push_back(entry);
                                  return true;
                              }) &&
                for_each_byte(begin, piece, '\r', [&](std::size_t at) {
                    if (lists.carriage_returns.size() == most_carriage_returns) return false;
                    lists.carriage_returns.push_back(static_cast<std::uint32_t>(at));
                    return true;
                });
}

// Lists a large text's '$' bytes and carriage returns on all cores, piece by
// piece, and joins the pieces' lists: the same lists as one pass makes.
// False, with nothing listed, where either list would pass its bound: the
// pass in turn then says what is kept of a text that dense.
bool listed_on_all_cores(std::string_view text) {
    std::vector<PieceLists> pieces((text.size() + kListedPieceBytes - 1) / kListedPieceBytes);
    std::size_t dollars = 0;
    std::size_t carriage_returns = 0;
    for (std::size_t first = 0; first < pieces.size(); first += kPiecesListedAtOnce) {
        const std::size_t end = std::min(pieces.size(), first + kPiecesListedAtOnce);
        oneapi::tbb::parallel_for(first, end, [&](std::size_t p) { list_text_piece(text, p, pieces[p]); });
        note_restored_bytes((end - first) * kListedPieceBytes);
        for (std::size_t p = first; p < end; ++p) {
            if (!pieces[p].fit) return false;
            dollars += pieces[p].dollars.size();
            carriage_returns += pieces[p].carriage_returns.size();
        }
        if (dollars > most_listed_dollars(text.size()) ||
            carriage_returns > most_listed_carriage_returns(text.size())) {
            return false;
        }
    }
    DollarIndex& index = thread_memo().dollars;
    index.positions.reserve(dollars);
    index.carriage_returns.reserve(carriage_returns);
    for (const PieceLists& lists : pieces) {
        for (const DollarEntry& entry : lists.dollars) note_bytes_after(index, text.size(), entry);
        index.positions.insert(index.positions.end(), lists.dollars.begin(), lists.dollars.end());
        index.carriage_returns.insert(index.carriage_returns.end(), lists.carriage_returns.begin(),
                                      lists.carriage_returns.end());
    }
    index.carriage_returns_listed = true;
    index.state = DollarIndex::State::listed;
    return true;
}

// How many '$' bytes a large text holds, counted a piece on each core.
std::size_t dollars_counted_on_all_cores(std::string_view text) {
    std::vector<std::size_t> counts((text.size() + kListedPieceBytes - 1) / kListedPieceBytes);
    oneapi::tbb::parallel_for(std::size_t{0}, counts.size(), [&](std::size_t p) {
        counts[p] = count_byte(text.substr(p * kListedPieceBytes, kListedPieceBytes), '$');
    });
    note_restored_bytes(text.size());
    return std::accumulate(counts.begin(), counts.end(), std::size_t{0});
}

void list_dollars(std::string_view text) {
    if (text.size() > std::numeric_limits<std::uint32_t>::max()) {
        memo.dollars.state = DollarIndex::State::too_large;
        return;
    }
    // A small text is listed in turn, each list given up once it is full.
    if (text.size() < kListedOnAllCoresFrom) return list_dollars_in_turn(text, true);
    // A large one too dense with '$' to list them is told so by a count on
    // all cores, not by listing them until the list is full, on each text a
    // step makes.
    if (dollars_counted_on_all_cores(text) > most_listed_dollars(text.size())) return list_dollars_in_turn(text, false);
    if (!listed_on_all_cores(text)) list_dollars_in_turn(text, true);
}

// The index of the current text, listed on first need; null for any other
// text.
DollarIndex* noted_dollars(std::string_view text) {
    // A search means the rehydration goes on with the current text: lists
    // handed over for a result it did not take are stale.
    RestoreMemoState& state = thread_memo();
    state.handed.done = false;
    if (!is_current_text(state, text)) return nullptr;
    if (state.dollars.state == DollarIndex::State::unlisted) list_dollars(text);
    return &state.dollars;
}

// Where `part` starts inside `whole`, when it lies wholly within it.
std::optional<std::size_t> offset_within(std::string_view whole, std::string_view part) {
    const auto begin = reinterpret_cast<std::uintptr_t>(whole.data());
    const auto at = reinterpret_cast<std::uintptr_t>(part.data());
    if (at < begin || at - begin > whole.size() || part.size() > whole.size() - (at - begin)) return std::nullopt;
    return static_cast<std::size_t>(at - begin);
}

// Whether both lists of the current text are made.
bool both_listed(const DollarIndex& index) {
    return index.state == DollarIndex::State::listed && index.carriage_returns_listed;
}

std::size_t place_of(const DollarEntry& entry) { return entry.at; }
std::size_t place_of(std::uint32_t at) { return at; }

// The first entry of a list at or after `from`: `hint`, where the last walk
// of the list ended, or one of the few entries after it, when that is it
// (walks mostly go on from there, past what they replaced), else found by
// halving.
template <class Entry>
std::size_t first_entry_from(const std::vector<Entry>& list, std::size_t from, std::size_t hint) {
    constexpr std::size_t kSteps = 4;
    if (hint == 0 || place_of(list[hint - 1]) < from) {
        for (std::size_t step = 0; step < kSteps && hint < list.size() && place_of(list[hint]) < from; ++step) ++hint;
        if (hint == list.size() || place_of(list[hint]) >= from) return hint;
    }
    const auto before = [](const Entry& entry, std::size_t pos) { return place_of(entry) < pos; };
    return static_cast<std::size_t>(std::lower_bound(list.begin(), list.end(), from, before) - list.begin());
}

// The same from a listed entry, without reading the text.
std::string_view dollar_head(std::string_view text, const DollarEntry& entry,
                             std::array<char, kDollarHeadBytes>& head) {
    head[0] = '$';
    std::copy(entry.after.begin(), entry.after.end(), head.begin() + 1);
    return std::string_view(head.data(), std::min(head.size(), text.size() - entry.at));
}

// The first listed '$' at or after `from` whose entry `accepts`, remembered
// as where the next search goes on; npos when there is none.
template <class Accepts>
std::size_t first_listed_dollar(DollarIndex& index, std::size_t from, Accepts&& accepts) {
    const std::vector<DollarEntry>& positions = index.positions;
    for (std::size_t entry = first_entry_from(positions, from, index.next); entry < positions.size(); ++entry) {
        if (accepts(positions[entry])) {
            index.next = entry + 1;
            return positions[entry].at;
        }
    }
    index.next = positions.size();
    return std::string_view::npos;
}

// The bytes after a listed '$' as one word.
std::uint32_t word_after(const DollarEntry& entry) {
    static_assert(sizeof(entry.after) == sizeof(std::uint32_t));
    std::uint32_t word = 0;
    std::memcpy(&word, entry.after.data(), sizeof(word));
    return word;
}

// What the bytes after a listed '$' hold where its head begins with a
// marker's: each entry is then told by one compare of a word, where most
// searches visit many entries for each they take.
class MarkerHeadMatch {
public:
    explicit MarkerHeadMatch(std::string_view marker) : head_size_(std::min(marker.size(), kDollarHeadBytes)) {
        DollarEntry wanted{};
        DollarEntry counted{};
        for (std::size_t i = 1; i < head_size_; ++i) {
            wanted.after[i - 1] = marker[i];
            counted.after[i - 1] = '\xff';
        }
        bytes_ = word_after(wanted);
        mask_ = word_after(counted);
    }
    // Whether the head of the '$' of `entry` in `text` begins with the
    // marker's head (which begins with '$').
    bool operator()(std::string_view text, const DollarEntry& entry) const {
        return (word_after(entry) & mask_) == bytes_ && text.size() - entry.at >= head_size_;
    }

private:
    std::size_t head_size_;
    std::uint32_t bytes_ = 0;
    std::uint32_t mask_ = 0;
};

// The '$' bytes whose heads were cut short by the end of the text before
// its final line feed: those within a head's length of that end.
std::size_t first_place_before_line_feed(std::string_view text) {
    const std::size_t before = text.size() - 1;
    return before - std::min(before, kDollarHeadBytes - 1);
}

// The entries of the last '$' bytes now hold the line feed that follows them.
void note_line_feed_after_listed(DollarIndex& index, std::string_view text) {
    const std::size_t from = first_place_before_line_feed(text);
    for (auto entry = index.positions.rbegin(); entry != index.positions.rend() && entry->at >= from; ++entry) {
        *entry = noted_dollar(index, text, entry->at);
    }
}

// The heads cut short by the end of the text stood nowhere else: they give
// way to the heads of the same '$' bytes with the line feed.
void note_line_feed_after_dense(DollarIndex& index, std::string_view text) {
    const std::size_t from = first_place_before_line_feed(text);
    std::erase_if(index.dense_heads, [](const DenseHead& dense) { return dense.head.size() < kDollarHeadBytes; });
    for (std::size_t at = from; at + 1 < text.size(); ++at) {
        if (text[at] != '$') continue;
        noted_dollar(index, text, at);
        if (DenseHead* record = dense_head_record(index, dollar_head(text, at), at)) record->last = at;
    }
}

}  // namespace

RestoreMemoScope::RestoreMemoScope() { ++memo.open_scopes; }

RestoreMemoScope::~RestoreMemoScope() {
    if (--memo.open_scopes > 0) return;
    forget_text({});
    std::vector<DollarEntry>().swap(memo.dollars.positions);
    std::vector<std::uint32_t>().swap(memo.dollars.carriage_returns);
    memo.handed = HandedLists();
}

void restore_text_replaced(std::string_view text) { forget_text(text); }

void restore_text_gained_line_feed(std::string_view text) {
    DollarIndex& index = memo.dollars;
    const bool lists_kept = memo.text.size() + 1 == text.size() && text.ends_with('\n') &&
                            index.state != DollarIndex::State::too_large &&
                            text.size() <= std::numeric_limits<std::uint32_t>::max();
    if (!lists_kept) return forget_text(text);
    memo.text = text;
    memo.unchanged.clear();
    memo.handed.done = false;
    if (index.state == DollarIndex::State::listed) {
        note_line_feed_after_listed(index, text);
    } else if (index.state == DollarIndex::State::too_dense) {
        note_line_feed_after_dense(index, text);
    }
}

bool answered_unchanged(std::string_view text, const void* step) {
    const RestoreMemoState& state = memo;
    return is_current_text(state, text) &&
           std::find(state.unchanged.begin(), state.unchanged.end(), step) != state.unchanged.end();
}

void remember_unchanged(std::string_view text, const void* step) {
    RestoreMemoState& state = memo;
    if (is_current_text(state, text)) state.unchanged.push_back(step);
}

namespace {

// Exactly text.find(marker, from), a stride at a time: a search of a text
// dense with the marker's first byte may take a second, which a stop asked
// cuts short.
std::size_t find_by_strides(std::string_view text, std::string_view marker, std::size_t from) {
    if (marker.empty()) return text.find(marker, from);
    for (std::size_t begin = from; begin < text.size(); begin += kRestoreStopStrideBytes) {
        // The piece reaches as far past the stride as a marker that begins
        // in it runs.
        const std::size_t end = std::min(text.size(), begin + kRestoreStopStrideBytes + marker.size() - 1);
        const std::size_t at = text.substr(0, end).find(marker, begin);
        // A walk from find to find reads the text in many short searches.
        note_restored_bytes((at == std::string_view::npos ? end : at) - begin);
        if (at != std::string_view::npos) return at;
    }
    return std::string_view::npos;
}

// A text dense with '$' whose few distinct heads are known tells where a
// marker may first stand from their places: a search of every '$' of a
// line of a hundred million names for a marker it never holds would take
// seconds for each step that looks. Where a head that may begin the marker
// stands before `from` too, or the marker is longer than a head and the
// first such '$' does not begin it, the text is searched.
std::size_t find_in_dense_text(const DollarIndex& index, std::string_view text, std::string_view marker,
                               std::size_t from) {
    if (index.dense_heads_known) {
        const auto may_begin_marker = [marker](std::string_view head) {
            const std::size_t shared = std::min(head.size(), marker.size());
            return head.substr(0, shared) == marker.substr(0, shared);
        };
        const std::optional<std::size_t> first = first_accepted_dense_dollar(index, from, may_begin_marker);
        if (first && (*first == std::string_view::npos || text.substr(*first).starts_with(marker))) return *first;
    }
    return find_by_strides(text, marker, from);
}

}  // namespace

std::size_t find_marker(std::string_view text, std::string_view marker, std::size_t from) {
    DollarIndex* index = marker.starts_with('$') ? noted_dollars(text) : nullptr;
    if (index == nullptr || !followers_noted(*index)) return find_by_strides(text, marker, from);
    if (!may_follow_a_dollar(*index, marker)) return std::string_view::npos;
    if (index->state == DollarIndex::State::too_dense) return find_in_dense_text(*index, text, marker, from);
    const MarkerHeadMatch head_matches(marker);
    return first_listed_dollar(*index, from, [&](const DollarEntry& entry) {
        // A marker no longer than a head is told by the head alone.
        return head_matches(text, entry) &&
               (marker.size() <= kDollarHeadBytes || text.substr(entry.at).starts_with(marker));
    });
}

bool searches_noted_dollars(std::string_view text) { return noted_dollars(text) != nullptr; }

std::size_t find_dollar_where(std::string_view text, std::size_t from, const DollarHeadTest& may_start) {
    DollarIndex* index = noted_dollars(text);
    if (index != nullptr && index->state == DollarIndex::State::listed) {
        std::array<char, kDollarHeadBytes> head{};
        return first_listed_dollar(*index, from,
                                   [&](const DollarEntry& entry) { return may_start(dollar_head(text, entry, head)); });
    }
    std::size_t found = std::string_view::npos;
    // A run of '$' bytes has one head over and over: a head just refused is
    // refused again without asking.
    std::string_view refused;
    const auto stop_where_it_may_start = [&](std::size_t at) {
        const std::string_view head = dollar_head(text, at);
        if (same_head(head, refused)) return true;
        if (!may_start(head)) {
            refused = head;
            return true;
        }
        found = at;
        return false;
    };
    if (index != nullptr && index->state == DollarIndex::State::too_dense) {
        if (index->dense_heads_known) {
            if (const auto known = first_accepted_dense_dollar(*index, from, may_start)) return *known;
        }
        for_each_place_of_byte(text, from, '$',
                               [&](std::size_t at) { return stop_where_it_may_start(at) ? at + 1 : text.size(); });
    } else if (from < text.size()) {
        for_each_byte(from, text.substr(from), '$', stop_where_it_may_start);
    }
    return found;
}

std::size_t find_carriage_return(std::string_view part, std::size_t from) {
    RestoreMemoState& state = memo;
    const std::optional<std::size_t> inside = state.open_scopes > 0 ? offset_within(state.text, part) : std::nullopt;
    DollarIndex& index = state.dollars;
    if (!inside || !index.carriage_returns_listed || from >= part.size()) return part.find('\r', from);
    const std::size_t offset = *inside;
    const std::vector<std::uint32_t>& returns = index.carriage_returns;
    const std::size_t found = first_entry_from(returns, offset + from, index.next_carriage_return);
    index.next_carriage_return = found;
    if (found == returns.size() || returns[found] >= offset + part.size()) return std::string_view::npos;
    return returns[found] - offset;
}

namespace {

// Below this a result's fresh memory mostly comes from what the allocator
// already holds, touched before: moving the stretches in place pays only
// where every page of it would be new.
constexpr std::size_t kRearrangedFrom = std::size_t{1} << 20;

// Whether a writer of `out` may take the lent text, `source`.
bool may_take_lent(std::string_view source, const std::string& out) {
    const std::string* lent = memo.lent;
    return memo.open_scopes > 0 && lent != nullptr && !memo.lent_taken && out.empty() &&
           source.size() >= kRearrangedFrom && lent->data() == source.data() && lent->size() == source.size();
}

// Places stretches of the result within the memory of the text they come
// from, the first at `at`. Each kept stretch moves to where the stretches
// before it end: those bound left move first to last, each reading bytes no
// earlier move has written over; those bound right move last to first, for
// the same reason; neither kind writes over what the other reads. The
// written pieces fill the places left between, over bytes no longer needed.
template <class Stretches>
void rearrange_within(char* base, std::size_t at, const Stretches& stretches, std::string_view written) {
    std::vector<std::size_t> places;
    places.reserve(stretches.size());
    for (const auto& stretch : stretches) {
        places.push_back(at);
        at += stretch.size;
    }
    for (std::size_t i = 0; i < stretches.size(); ++i) {
        const auto& stretch = stretches[i];
        if (!stretch.written && places[i] < stretch.from)
            std::memmove(base + places[i], base + stretch.from, stretch.size);
    }
    for (std::size_t i = stretches.size(); i-- > 0;) {
        const auto& stretch = stretches[i];
        if (!stretch.written && places[i] > stretch.from)
            std::memmove(base + places[i], base + stretch.from, stretch.size);
    }
    for (std::size_t i = 0; i < stretches.size(); ++i) {
        const auto& stretch = stretches[i];
        if (stretch.written) std::memcpy(base + places[i], written.data() + stretch.from, stretch.size);
    }
}

// A rearranging writer places what it has noted once it holds this many
// stretches, where the result so far ends before the text still to read: a
// text of a line ending per line would otherwise note a stretch per line,
// several times the size of the line.
constexpr std::size_t kStretchesPlacedEvery = std::size_t{1} << 16;

// Nor does it hold more than this many bytes of written pieces, where it may
// place them: a restore that rewrites every line writes the whole result so.
constexpr std::size_t kWrittenPlacedEvery = std::size_t{1} << 20;

// A stretch shorter than this that would move right, as the result runs
// ahead of the text it reads, is written as a piece instead: it costs its
// own bytes rather than a note several times their size, kept until the end.
constexpr std::size_t kShortestNotedAhead = 256;

// Whether any of the eight bytes of the word is a '$' or a carriage return:
// a short piece is looked at a word at a time, byte by byte only where one is.
bool holds_dollar_or_carriage_return(std::uint64_t word) {
    return (marks_of_byte(word, '$') | marks_of_byte(word, '\r')) != 0;
}

}  // namespace

RestoreTextLoan::RestoreTextLoan(std::string& text) : previous_(memo.lent), previous_taken_(memo.lent_taken) {
    memo.lent = &text;
    memo.lent_taken = false;
}

RestoreTextLoan::~RestoreTextLoan() {
    memo.lent = previous_;
    memo.lent_taken = previous_taken_;
}

bool RestoreTextLoan::taken() const { return memo.lent_taken; }

ListedTextWriter::ListedTextWriter(std::string_view source, std::string& out, SourceMemory memory)
    : source_(source), out_(out), memo_(&memo) {
    if (memory == SourceMemory::may_be_taken && may_take_lent(source, out)) {
        lent_ = memo_->lent;
        // Nothing is written to `out` before finish(): the room it was given
        // holds the pieces instead, rather than standing idle beside them
        // and the text.
        written_.swap(out);
    }
    if (source.empty() || !is_current_text(*memo_, source) || !both_listed(memo_->dollars) || !out.empty()) return;
    HandedLists& handed = memo_->handed;
    id_ = ++handed.writer;
    handed.done = false;
    handed.written = 0;
    handed.positions.clear();
    handed.carriage_returns.clear();
    handed.unread.clear();
}

bool ListedTextWriter::listing() const {
    return id_ != 0 && memo_->handed.writer == id_ && size() <= std::numeric_limits<std::uint32_t>::max();
}

void ListedTextWriter::reserve_more(std::size_t bytes) {
    if (!rearranging()) reserve_growth(out_, bytes, kMaxRestoredBytes);
}

void ListedTextWriter::note_stretch(std::size_t from, std::size_t size, bool written) {
    if (size == 0) return;
    size_ += size;
    if (!stretches_.empty()) {
        Stretch& last = stretches_.back();
        if (last.written == written && last.from + last.size == from) {
            last.size += size;
            return;
        }
    }
    stretches_.push_back({from, size, written});
}

bool ListedTextWriter::takes_as_piece(std::size_t from, std::size_t size) const {
    // A stretch read again, or out of order, would read bytes an earlier
    // move wrote over.
    return from < read_to_ || (size_ > from && size < kShortestNotedAhead);
}

void ListedTextWriter::place_when_due() {
    // The result so far ends before the text still to read, and before the
    // byte ahead of it, which a search for the next line's start reads:
    // placing it writes over nothing the step reads again.
    const bool due = stretches_.size() >= kStretchesPlacedEvery || written_.size() >= kWrittenPlacedEvery;
    if (due && size_ < read_to_) place_noted();
}

void ListedTextWriter::passed(std::string_view part) {
    if (!rearranging()) return;
    if (const auto inside = offset_within(source_, part)) {
        read_to_ = std::max(read_to_, *inside + part.size());
        place_when_due();
    }
}

bool ListedTextWriter::move_kept_bytes(std::string_view part, const KeptBytesMove& move) {
    // Below this, placing what was noted before costs more than the part's
    // stretches noted one by one.
    constexpr std::size_t kShortestMoved = 4096;
    const std::optional<std::size_t> inside = offset_within(source_, part);
    if (!rearranging() || listing() || part.size() < kShortestMoved || !inside || *inside < read_to_ ||
        size_ > *inside) {
        return false;
    }
    place_noted();
    size_ += move(lent_->data() + size_);
    placed_ = size_;
    read_to_ = *inside + part.size();
    return true;
}

void ListedTextWriter::write_in_place_of(std::string_view piece, std::string_view part) {
    // A shorter piece waits to be placed with the others.
    const std::optional<std::size_t> inside = offset_within(source_, part);
    if (!rearranging() || piece.size() < kWrittenPlacedEvery || !inside || *inside < read_to_ ||
        size_ + piece.size() > *inside + part.size()) {
        write(piece);
        passed(part);
        return;
    }
    note_restored_bytes(piece.size());
    if (listing() && !list_piece(piece)) stop_listing();
    // What was noted before ends before the piece's place, which ends at
    // or before the end of the part: nothing the step reads again is
    // written over.
    read_to_ = *inside + part.size();
    place_noted();
    std::memmove(lent_->data() + size_, piece.data(), piece.size());
    size_ += piece.size();
    placed_ = size_;
}

void ListedTextWriter::place_noted() {
    rearrange_within(lent_->data(), placed_, stretches_, written_);
    placed_ = size_;
    stretches_.clear();
    written_.clear();
}

void ListedTextWriter::place_stretches() {
    std::string& text = *std::exchange(lent_, nullptr);
    const bool fits = size_ <= text.capacity() && text.data() == source_.data() && text.size() == source_.size();
    if (!fits && placed_ == 0 && written_.size() == size_) {
        // Every byte was written as a piece, in order: the pieces are the
        // result, which a copy would hold twice.
        out_.swap(written_);
        return;
    }
    if (!fits && written_.capacity() >= size_) {
        place_within_pieces();
        return;
    }
    if (!fits) {
        reserve_growth(out_, size_, kMaxRestoredBytes);
        // What was placed already stands at the start of the text.
        out_.append(source_.substr(0, placed_));
        for (const Stretch& stretch : stretches_) {
            const std::string_view from = stretch.written ? std::string_view(written_) : source_;
            out_.append(from.substr(stretch.from, stretch.size));
        }
        return;
    }
    // Within the text's room: growing moves nothing.
    if (size_ > text.size()) text.resize(size_);
    rearrange_within(text.data(), placed_, stretches_, written_);
    text.resize(size_);
    // A result much shorter than its text (line endings dropped from
    // millions of short lines) would keep the text's pages resident past its
    // end while the str is made from it.
    return_spare_pages(text.data() + text.size(), text.capacity() - text.size());
    out_.swap(text);
    // The lent string is left with the pieces' room, as it would have been
    // with that of `out`.
    written_.clear();
    text.swap(written_);
    memo_->lent_taken = true;
}

void ListedTextWriter::place_within_pieces() {
    // The pieces stand in the order of the result, each at or before its
    // place in it: they move right, and the stretches of the text (the part
    // placed at its start first) fill the places left between.
    std::vector<Stretch> stretches;
    stretches.reserve(stretches_.size() + 1);
    if (placed_ > 0) stretches.push_back({0, placed_, true});
    for (const Stretch& stretch : stretches_) stretches.push_back({stretch.from, stretch.size, !stretch.written});
    written_.resize(size_);
    rearrange_within(written_.data(), 0, stretches, source_);
    out_.swap(written_);
}

void ListedTextWriter::copy(std::string_view part) {
    const std::optional<std::size_t> inside = offset_within(source_, part);
    if (!inside) return write(part);
    if (rearranging() && takes_as_piece(*inside, part.size())) {
        // The bytes before what is placed are the result's own by now.
        if (*inside < placed_) throw FatalError("a restore step read again text it had already passed");
        return write(part);
    }
    if (listing()) {
        HandedLists& handed = memo_->handed;
        const std::size_t from = *inside;
        const std::size_t to = from + part.size();
        const std::vector<DollarEntry>& positions = memo_->dollars.positions;
        next_dollar_ = first_entry_from(positions, from, next_dollar_);
        for (; next_dollar_ < positions.size() && positions[next_dollar_].at < to; ++next_dollar_) {
            const DollarEntry& entry = positions[next_dollar_];
            // The bytes after a '$' near the end of the stretch are those of
            // what follows it in the new text.
            if (entry.at + kDollarHeadBytes > to) handed.unread.push_back(handed.positions.size());
            handed.positions.push_back({static_cast<std::uint32_t>(size() + (entry.at - from)), entry.after});
        }
        const std::vector<std::uint32_t>& returns = memo_->dollars.carriage_returns;
        next_carriage_return_ = first_entry_from(returns, from, next_carriage_return_);
        for (; next_carriage_return_ < returns.size() && returns[next_carriage_return_] < to; ++next_carriage_return_) {
            handed.carriage_returns.push_back(
                static_cast<std::uint32_t>(size() + (returns[next_carriage_return_] - from)));
        }
        handed.written += part.size();
    }
    note_restored_bytes(part.size());
    if (rearranging()) {
        note_stretch(*inside, part.size(), false);
        read_to_ = *inside + part.size();
        place_when_due();
    } else {
        out_.append(part);
    }
}

void ListedTextWriter::write(std::string_view piece) {
    note_restored_bytes(piece.size());
    if (listing() && !list_piece(piece)) stop_listing();
    if (rearranging()) {
        note_stretch(written_.size(), piece.size(), true);
        written_.append(piece);
    } else {
        out_.append(piece);
    }
}

bool ListedTextWriter::list_piece(std::string_view piece) {
    HandedLists& handed = memo_->handed;
    // The lists stay as sparse as those of a text the size of the source or
    // the result: a piece dense with '$' or carriage returns, which may come
    // from the input, would otherwise make them many times its own size.
    const std::size_t longest = std::max(source_.size(), size() + piece.size());
    const auto list_dollar = [&](std::size_t at) {
        if (handed.positions.size() >= most_listed_dollars(longest)) return false;
        handed.unread.push_back(handed.positions.size());
        handed.positions.push_back({static_cast<std::uint32_t>(at), {}});
        return true;
    };
    const auto list_carriage_return = [&](std::size_t at) {
        if (handed.carriage_returns.size() >= most_listed_carriage_returns(longest)) return false;
        handed.carriage_returns.push_back(static_cast<std::uint32_t>(at));
        return true;
    };
    // Most pieces are short (a value, a rewritten line): one look at each
    // byte costs less than two searches there.
    constexpr std::size_t kShortPiece = 64;
    if (piece.size() < kShortPiece) {
        const std::size_t begin = size();
        for (std::size_t at = 0; at < piece.size();) {
            std::uint64_t word = 0;
            if (at + sizeof word <= piece.size()) {
                std::memcpy(&word, piece.data() + at, sizeof word);
                if (!holds_dollar_or_carriage_return(word)) {
                    at += sizeof word;
                    continue;
                }
            }
            for (const std::size_t end = std::min(at + sizeof word, piece.size()); at < end; ++at) {
                if (piece[at] == '$' && !list_dollar(begin + at)) return false;
                if (piece[at] == '\r' && !list_carriage_return(begin + at)) return false;
            }
        }
    } else if (!for_each_byte(size(), piece, '$', list_dollar) ||
               !for_each_byte(size(), piece, '\r', list_carriage_return)) {
        return false;
    }
    handed.written += piece.size();
    return true;
}

void ListedTextWriter::stop_listing() {
    HandedLists& handed = memo_->handed;
    handed.writer = 0;
    std::vector<DollarEntry>().swap(handed.positions);
    std::vector<std::uint32_t>().swap(handed.carriage_returns);
    std::vector<std::size_t>().swap(handed.unread);
}

void ListedTextWriter::finish() {
    if (rearranging()) place_stretches();
    if (!listing()) return;
    HandedLists& handed = memo_->handed;
    handed.writer = 0;
    const std::string_view text = out_;
    const bool sparse = handed.positions.size() <= most_listed_dollars(text.size()) &&
                        handed.carriage_returns.size() <= most_listed_carriage_returns(text.size());
    if (!sparse || handed.written != text.size()) return;
    for (const std::size_t unread : handed.unread) {
        DollarEntry& entry = handed.positions[unread];
        entry.after.fill(0);
        text.copy(entry.after.data(), entry.after.size(), entry.at + 1);
    }
    handed.done = true;
    handed.data = text.data();
    handed.size = text.size();
}

}  // namespace zantibrel
