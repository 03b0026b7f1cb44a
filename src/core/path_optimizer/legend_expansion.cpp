// Writing a legend's placeholders out in a text, as replacing one entry after another would.

#include "core/path_optimizer/legend_expansion.hpp"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "base/utils/ascii_classes.hpp"
#include "base/utils/thread_stop_check.hpp"
#include "core/path_optimizer/legend_order.hpp"
#include "core/path_optimizer/placeholder_scan.hpp"
#include "core/path_optimizer/token_boundary.hpp"

namespace zantibrel {

namespace {

// What stands before the body: nothing a value could join.
constexpr char kNothingBefore = ' ';

bool is_numbered_placeholder(std::string_view placeholder) {
    return placeholder.size() > 2 && placeholder.starts_with("$P") &&
           std::all_of(placeholder.begin() + 2, placeholder.end(), is_ascii_digit);
}

// Whether a value written out right after `before` could make, with it, a
// token the rule's passes see otherwise than the one pass does: "$" and "P",
// "$P" and a digit make a new placeholder, and after a digit (maybe the end
// of a placeholder) any byte that continues a token takes that
// placeholder's end away. A value that opens with a placeholder is asked
// again where that one is written out, with the same byte before it.
bool joins_byte_before(char before, std::string_view value) {
    if (before == '$') return value.front() == 'P';
    if (before == 'P') return is_ascii_digit(value.front());
    return is_ascii_digit(before) && !is_token_boundary(value, 0);
}

// Where an entry stands in replace order (from 1; the body is 0) and its
// value. A placeholder is written out by the first of its entries that
// comes after the text it stands in: an entry of a placeholder named twice
// writes out what values written out between the two brought back.
struct Definition {
    std::size_t rank;
    std::string_view value;
};

class Definitions {
public:
    // False where a placeholder is no "$P{digits}".
    bool read(const std::vector<LegendEntry>& ordered) {
        of_placeholder_.reserve(ordered.size());
        for (std::size_t i = 0; i < ordered.size(); ++i) {
            if (!is_numbered_placeholder(ordered[i].placeholder)) return false;
            of_placeholder_[ordered[i].placeholder].push_back(Definition{i + 1, ordered[i].value});
        }
        return true;
    }

    const Definition* after(std::string_view placeholder, std::size_t rank) const {
        const auto found = of_placeholder_.find(placeholder);
        if (found == of_placeholder_.end()) return nullptr;
        const std::vector<Definition>& ranked = found->second;
        const auto next = std::upper_bound(ranked.begin(), ranked.end(), rank,
                                           [](std::size_t r, const Definition& d) { return r < d.rank; });
        return next == ranked.end() ? nullptr : &*next;
    }

private:
    std::unordered_map<std::string_view, std::vector<Definition>> of_placeholder_;
};

// A text being written out: the body, or a value where its placeholder stood.
struct Frame {
    std::string_view text;
    std::size_t rank;
    char before;
    std::size_t written = 0;
    std::size_t scanned = 0;
};

// Hands `write` the pieces of the written-out body in order, each value
// where its placeholder stood; the count of placeholders written out, or
// none where a value could join a byte before it. Values within values are
// followed on a list, not by recursion: a legend may chain thousands.
template <typename Write>
std::optional<std::size_t> write_out(std::string_view body, const Definitions& definitions, Write&& write) {
    std::size_t written_out = 0;
    std::vector<Frame> frames{Frame{body, 0, kNothingBefore}};
    while (!frames.empty()) {
        Frame& frame = frames.back();
        const std::optional<std::string_view> placeholder = next_path_placeholder(frame.text, frame.scanned);
        if (!placeholder) {
            write(frame.text.substr(frame.written));
            frames.pop_back();
            continue;
        }
        frame.scanned = end_in(frame.text, *placeholder);
        const Definition* defined = definitions.after(*placeholder, frame.rank);
        if (!defined) continue;
        const std::size_t at = offset_in(frame.text, *placeholder);
        const char before = at == 0 ? frame.before : frame.text[at - 1];
        if (joins_byte_before(before, defined->value)) return std::nullopt;
        write(frame.text.substr(frame.written, at - frame.written));
        frame.written = frame.scanned;
        ++written_out;
        stop_if_asked_now_and_then();
        frames.push_back(Frame{defined->value, defined->rank, before});
    }
    return written_out;
}

}  // namespace

std::string expand_legend(std::string body, std::vector<LegendEntry> legend) {
    std::stable_sort(legend.begin(), legend.end(), [](const LegendEntry& a, const LegendEntry& b) {
        return placeholder_replace_order(a.placeholder, b.placeholder);
    });
    if (expand_legend_in_one_pass(body, legend)) return body;
    return expand_legend_entry_by_entry(std::move(body), legend);
}

std::string expand_legend_entry_by_entry(std::string body, const std::vector<LegendEntry>& ordered) {
    std::string expanded = std::move(body);
    for (const LegendEntry& entry : ordered) {
        // Each entry reads the whole text.
        stop_if_asked_after_reading(expanded.size());
        // A placeholder the text no longer holds would only copy it.
        if (expanded.find(entry.placeholder) == std::string::npos) continue;
        expanded = replace_at_token_boundary(expanded, entry.placeholder, entry.value);
    }
    return expanded;
}

bool expand_legend_in_one_pass(std::string& text, const std::vector<LegendEntry>& ordered) {
    Definitions definitions;
    if (!definitions.read(ordered)) return false;
    // Measured first, then written into room of that size: the text may be
    // a whole slice.
    std::size_t size = 0;
    const std::optional<std::size_t> count =
        write_out(text, definitions, [&](std::string_view piece) { size += piece.size(); });
    if (!count) return false;
    if (*count == 0) return true;
    std::string expanded;
    expanded.reserve(size);
    write_out(text, definitions, [&](std::string_view piece) { expanded += piece; });
    text = std::move(expanded);
    return true;
}

}  // namespace zantibrel
