// Reading a fuzzy patch's "index:old->new" items and applying them to a base's words.

#include "core/rehydration_pipeline/fuzzy_patch.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <vector>

#include "base/utils/thread_stop_check.hpp"
#include "base/utils/unicode_space.hpp"

namespace zantibrel {

namespace {

// What an index that does not read as a number stands for.
constexpr std::uint64_t kUnreadableIndex = 9999;

std::uint64_t read_index(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    std::uint64_t index = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
    if (text.empty() || error != std::errc{}) return kUnreadableIndex;
    if (end != text.data() + text.size()) return kUnreadableIndex;
    return index;
}

struct Replacement {
    std::uint64_t index;
    std::string_view word;
};

// The patch's replacements ordered by word index, the last item for an
// index winning; items that do not read are passed over. The patch is part
// of the input, so this costs no more than the patch's own size.
std::vector<Replacement> read_replacements(std::string_view patch) {
    std::vector<Replacement> replacements;
    std::size_t item_begin = 0;
    while (item_begin <= patch.size()) {
        // A patch of millions of items is long work, read and sorted.
        stop_if_asked_now_and_then();
        const std::size_t comma = std::min(patch.find(',', item_begin), patch.size());
        const std::string_view item = patch.substr(item_begin, comma - item_begin);
        item_begin = comma + 1;
        const std::size_t colon = item.find(':');
        if (colon == std::string_view::npos) continue;
        const std::string_view change = item.substr(colon + 1);
        const std::size_t arrow = change.find("->");
        if (arrow == std::string_view::npos || change.find("->", arrow + 2) != std::string_view::npos) continue;
        replacements.push_back({read_index(item.substr(0, colon)), change.substr(arrow + 2)});
    }
    std::stable_sort(replacements.begin(), replacements.end(), [](const Replacement& a, const Replacement& b) {
        stop_if_asked_now_and_then();
        return a.index < b.index;
    });
    return replacements;
}

// Calls `visit` with every word of a base read in pieces, in order. A word
// that may go on in the next piece is held until white space ends it; the
// text held is read again only once it has doubled, so a word of many pieces
// costs its size a few times, not once for each piece. A long piece that
// follows nothing held is read where it stands.
template <class Visit>
void for_each_word_of_pieces(const BasePieces& base, Visit&& visit) {
    // Below this, held text waits for more pieces before it is read.
    constexpr std::size_t kReadFrom = std::size_t{1} << 16;
    std::string held;
    std::size_t read_again_at = kReadFrom;
    base([&](std::string_view piece) {
        if (held.empty() && piece.size() >= kReadFrom) {
            held.assign(piece.substr(for_each_ended_unicode_word(piece, visit)));
        } else {
            held += piece;
            if (held.size() < read_again_at) return;
            held.erase(0, for_each_ended_unicode_word(held, visit));
        }
        read_again_at = std::max(kReadFrom, 2 * held.size());
    });
    for_each_unicode_word(held, visit);
}

template <class Visit>
void for_each_word(std::string_view base, Visit&& visit) {
    for_each_unicode_word(base, visit);
}

template <class Visit>
void for_each_word(const BasePieces& base, Visit&& visit) {
    for_each_word_of_pieces(base, visit);
}

void append_whole(std::string& out, std::string_view base) { out += base; }

void append_whole(std::string& out, const BasePieces& base) {
    base([&](std::string_view piece) { out += piece; });
}

std::size_t whole_size(std::string_view base) { return base.size(); }

std::size_t whole_size(const BasePieces& base) {
    std::size_t size = 0;
    base([&](std::string_view piece) { size += piece.size(); });
    return size;
}

// Calls `visit` with every word of the patched base, in order.
template <class Base, class Visit>
void for_each_patched_word(const Base& base, std::string_view patch, Visit&& visit) {
    const std::vector<Replacement> replacements = read_replacements(patch);
    auto next = replacements.begin();
    std::uint64_t index = 0;
    for_each_word(base, [&](std::string_view word) {
        while (next != replacements.end() && next->index < index) ++next;
        // The last replacement for this index wins.
        while (next != replacements.end() && next->index == index) word = (next++)->word;
        visit(word);
        ++index;
    });
}

template <class Base>
std::size_t patched_size(const Base& base, std::string_view patch) {
    if (patch.empty()) return whole_size(base);
    std::size_t size = 0;
    bool first = true;
    for_each_patched_word(base, patch, [&](std::string_view word) {
        size += word.size() + (first ? 0 : 1);
        first = false;
    });
    return size;
}

template <class Base>
void append_patched_words(std::string& out, const Base& base, std::string_view patch) {
    if (patch.empty()) return append_whole(out, base);
    bool first = true;
    for_each_patched_word(base, patch, [&](std::string_view word) {
        if (!first) out += ' ';
        out += word;
        first = false;
    });
}

}  // namespace

std::size_t fuzzy_patch_size(std::string_view base, std::string_view patch) { return patched_size(base, patch); }

std::size_t fuzzy_patch_size(const BasePieces& base, std::string_view patch) { return patched_size(base, patch); }

void append_fuzzy_patch(std::string& out, std::string_view base, std::string_view patch) {
    append_patched_words(out, base, patch);
}

void append_fuzzy_patch(std::string& out, const BasePieces& base, std::string_view patch) {
    append_patched_words(out, base, patch);
}

std::string apply_fuzzy_patch(std::string_view base, std::string_view patch) {
    std::string out;
    out.reserve(fuzzy_patch_size(base, patch));
    append_fuzzy_patch(out, base, patch);
    return out;
}

}  // namespace zantibrel
