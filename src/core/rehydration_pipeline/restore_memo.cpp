#include "core/rehydration_pipeline/restore_memo.hpp"

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <limits>
#include <vector>

namespace zantibrel {

namespace {

// Where the '$' bytes of the current text stand, listed on first need, and
// where in the list the last search ended: searches mostly go on from there.
// Beside the list, which bytes and which pairs of bytes follow a '$'
// somewhere, so that a marker that occurs nowhere is told at once.
struct DollarIndex {
    enum class State { unlisted, listed, too_dense };
    State state = State::unlisted;
    std::vector<std::uint32_t> positions;
    std::size_t next = 0;
    std::bitset<256> bytes_after;
    std::bitset<65536> pairs_after;
};

std::size_t byte_at(std::string_view text, std::size_t pos) { return static_cast<unsigned char>(text[pos]); }

// Whether some '$' is followed by what follows the '$' of the marker, as
// far as the two bytes after it go.
bool may_follow_a_dollar(const DollarIndex& index, std::string_view marker) {
    if (marker.size() >= 3) return index.pairs_after[byte_at(marker, 1) << 8 | byte_at(marker, 2)];
    if (marker.size() == 2) return index.bytes_after[byte_at(marker, 1)];
    return true;
}

struct Memo {
    int open_scopes = 0;
    std::string_view text;
    std::vector<const void*> unchanged;
    DollarIndex dollars;
};

thread_local Memo memo;

// The same bytes at the same place: a view of the current text as a whole.
bool is_current_text(std::string_view text) {
    return memo.open_scopes > 0 && text.data() == memo.text.data() && text.size() == memo.text.size();
}

void forget_text(std::string_view text) {
    memo.text = text;
    memo.unchanged.clear();
    memo.dollars.state = DollarIndex::State::unlisted;
    memo.dollars.positions.clear();
    memo.dollars.next = 0;
    memo.dollars.bytes_after.reset();
    memo.dollars.pairs_after.reset();
}

// The list pays where '$' is rare; a text dense with '$' is searched as it
// is, so the list never takes more memory than a quarter of the text.
void list_dollars(std::string_view text) {
    DollarIndex& index = memo.dollars;
    const std::size_t most = text.size() / 16;
    index.state = DollarIndex::State::too_dense;
    if (text.size() > std::numeric_limits<std::uint32_t>::max()) return;
    for (std::size_t at = text.find('$'); at != std::string_view::npos; at = text.find('$', at + 1)) {
        if (index.positions.size() == most) {
            std::vector<std::uint32_t>().swap(index.positions);
            return;
        }
        index.positions.push_back(static_cast<std::uint32_t>(at));
        if (at + 1 < text.size()) index.bytes_after.set(byte_at(text, at + 1));
        if (at + 2 < text.size()) index.pairs_after.set(byte_at(text, at + 1) << 8 | byte_at(text, at + 2));
    }
    index.state = DollarIndex::State::listed;
}

DollarIndex* dollar_index(std::string_view text) {
    if (!is_current_text(text)) return nullptr;
    if (memo.dollars.state == DollarIndex::State::unlisted) list_dollars(text);
    return memo.dollars.state == DollarIndex::State::listed ? &memo.dollars : nullptr;
}

// The first entry at or after `from`: where the last search ended when that
// is it, else found by halving.
std::size_t first_entry_from(const DollarIndex& index, std::size_t from) {
    const std::vector<std::uint32_t>& positions = index.positions;
    const std::size_t next = index.next;
    const bool after_previous = next == 0 || positions[next - 1] < from;
    const bool at_or_before_next = next == positions.size() || positions[next] >= from;
    if (after_previous && at_or_before_next) return next;
    return static_cast<std::size_t>(std::lower_bound(positions.begin(), positions.end(), from) - positions.begin());
}

}  // namespace

RestoreMemoScope::RestoreMemoScope() { ++memo.open_scopes; }

RestoreMemoScope::~RestoreMemoScope() {
    if (--memo.open_scopes > 0) return;
    forget_text({});
    std::vector<std::uint32_t>().swap(memo.dollars.positions);
}

void restore_text_replaced(std::string_view text) { forget_text(text); }

bool answered_unchanged(std::string_view text, const void* step) {
    return is_current_text(text) && std::find(memo.unchanged.begin(), memo.unchanged.end(), step) != memo.unchanged.end();
}

void remember_unchanged(std::string_view text, const void* step) {
    if (is_current_text(text)) memo.unchanged.push_back(step);
}

std::size_t find_marker(std::string_view text, std::string_view marker, std::size_t from) {
    DollarIndex* index = marker.starts_with('$') ? dollar_index(text) : nullptr;
    if (index == nullptr) return text.find(marker, from);
    if (!may_follow_a_dollar(*index, marker)) return std::string_view::npos;
    const std::vector<std::uint32_t>& positions = index->positions;
    for (std::size_t entry = first_entry_from(*index, from); entry < positions.size(); ++entry) {
        if (text.substr(positions[entry]).starts_with(marker)) {
            index->next = entry + 1;
            return positions[entry];
        }
    }
    index->next = positions.size();
    return std::string_view::npos;
}

}  // namespace zantibrel
