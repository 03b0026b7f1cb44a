// gcc_log's renumbering of a path legend's entries to the dictionary's placeholders.

#include "plugins/gcc_log_plugin/legend_renumbering.hpp"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/path_optimizer/legend_order.hpp"
#include "core/path_optimizer/path_legend_rewrite.hpp"
#include "core/path_optimizer/placeholder_scan.hpp"

namespace zantibrel::gcc_log {

namespace {

// Takes the last line of a text that ends in a line feed, splits it into legend entries and
// expands each value to its full directory. The manager is asked about each directory in turn, and
// its answers fill one table from old placeholder to new text. Only then are the body and the
// legend values rewritten from that table, because a value may name an entry listed after it. The
// entries that have a manager placeholder are sorted and written back as the new legend line.
constexpr std::string_view kLegendStart = "paths: ";

// Both views point into the text being renumbered, and the maps below use them as keys, so that
// text has to outlive them.
struct Entry {
    std::string_view placeholder;
    std::string_view value;
};

// One placeholder must cover the whole text: "$P12" passes, while "$P12x" fails.
bool is_whole_placeholder(std::string_view text) {
    const std::vector<std::string_view> found = path_placeholders_in(text);
    return found.size() == 1 && found.front().size() == text.size();
}

// The entries of a legend line written as "{placeholder}={value}" joined by
// "; "; none when any piece has another form.
std::optional<std::vector<Entry>> read_entries(std::string_view entries) {
    std::vector<Entry> out;
    while (true) {
        const std::size_t end = std::min(entries.find("; "), entries.size());
        const std::string_view piece = entries.substr(0, end);
        // The first "=" splits the piece, so a value may hold more of them. A "; " at the line's
        // end leaves an empty last piece, which has no "=" and refuses the whole legend.
        const std::size_t equals = piece.find('=');
        if (equals == std::string_view::npos || equals + 1 == piece.size() ||
            !is_whole_placeholder(piece.substr(0, equals))) {
            return std::nullopt;
        }
        out.push_back(Entry{piece.substr(0, equals), piece.substr(equals + 1)});
        if (end == entries.size()) return out;
        entries.remove_prefix(end + 2);
    }
}

// Each legend placeholder's value with the legend placeholders inside it
// written out; none when the values refer to each other in a circle or
// deeper than the legend's two grouping passes ever nest.
class DirectoryResolver {
public:
    // Depth counts from 0, so a chain of nine unresolved entries still expands and a tenth gives
    // none.
    static constexpr std::size_t kMaxNesting = 8;

    explicit DirectoryResolver(const std::vector<Entry>& entries) {
        for (const Entry& entry : entries) values_.try_emplace(entry.placeholder, entry.value);
    }

    std::optional<std::string> full_directory(std::string_view placeholder, std::size_t depth = 0) {
        if (const auto done = resolved_.find(placeholder); done != resolved_.end()) return done->second;
        // Finished placeholders were answered by the line above, so a failed insert means this one
        // is still being expanded or has failed before. With "$P1=$P2/a; $P2=$P1/b", $P1 asks for
        // $P2, which asks for $P1 again and gets none.
        if (depth > kMaxNesting || !in_progress_.insert(placeholder).second) return std::nullopt;
        bool sound = true;
        std::string full = replace_path_placeholders(values_.at(placeholder),
                                                     [&](std::string_view inner) -> std::optional<std::string_view> {
                                                         if (!sound || !values_.contains(inner)) return std::nullopt;
                                                         const auto directory = full_directory(inner, depth + 1);
                                                         if (!directory) {
                                                             // The flag carries the failure out of the callback:
                                                             // later placeholders are no longer looked up, and
                                                             // the half-expanded text is dropped.
                                                             sound = false;
                                                             return std::nullopt;
                                                         }
                                                         // The view has to outlast this callback, so it comes
                                                         // from the map and not from the local copy. The
                                                         // map's elements stay in place when others are
                                                         // added.
                                                         return resolved_.at(inner);
                                                     });
        if (!sound) return std::nullopt;
        return resolved_.emplace(placeholder, std::move(full)).first->second;
    }

private:
    std::unordered_map<std::string_view, std::string_view> values_;
    std::unordered_map<std::string_view, std::string> resolved_;
    std::unordered_set<std::string_view> in_progress_;
};

}  // namespace

std::optional<std::string> renumber_path_legend(std::string_view text, DictionaryManager& manager) {
    if (!text.ends_with('\n')) return std::string(text);
    // The search starts before the final line feed. For a text that is only a line feed the offset
    // wraps round, the search finds that same byte and the line comes out empty.
    const std::size_t previous_lf = text.rfind('\n', text.size() - 2);
    const std::size_t line_start = previous_lf == std::string_view::npos ? 0 : previous_lf + 1;
    const std::string_view line = text.substr(line_start, text.size() - 1 - line_start);
    if (!line.starts_with(kLegendStart)) return std::string(text);
    const auto entries = read_entries(line.substr(kLegendStart.size()));
    if (!entries) return std::nullopt;

    // What each legend placeholder becomes: the manager's placeholder of its
    // directory, or the directory itself when the manager keeps no entry.
    struct Renamed {
        std::string text;
        bool interned;
    };
    DirectoryResolver resolver(*entries);
    std::unordered_map<std::string_view, Renamed> renamed;
    for (const Entry& entry : *entries) {
        const auto directory = resolver.full_directory(entry.placeholder);
        if (!directory) return std::nullopt;
        std::string placeholder = manager.intern_path(*directory);
        const bool interned = placeholder != *directory;
        renamed.try_emplace(entry.placeholder, Renamed{std::move(placeholder), interned});
    }
    // With "$P1=/a/b; $P2=$P1/c" and the manager answering $P7 and $P3, "$P2/x.c" in the text
    // becomes "$P3/x.c", and the entries become "$P3=$P7/c" and then "$P7=/a/b".
    const auto rename = [&](std::string_view placeholder) -> std::optional<std::string_view> {
        const auto it = renamed.find(placeholder);
        if (it == renamed.end()) return std::nullopt;
        return it->second.text;
    };

    std::string out = replace_path_placeholders(text.substr(0, line_start), rename);
    std::vector<std::pair<std::string_view, std::string>> kept;
    for (const Entry& entry : *entries) {
        const Renamed& to = renamed.at(entry.placeholder);
        if (to.interned) kept.emplace_back(to.text, replace_path_placeholders(entry.value, rename));
    }
    std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) {
        return placeholder_number(a.first) < placeholder_number(b.first);
    });
    std::vector<std::string> written;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        // Neighbours are equal when a placeholder is listed twice or two entries expand to the
        // same directory. The stable sort leaves them in legend order, so the first one listed is
        // written.
        if (i > 0 && kept[i].first == kept[i - 1].first) continue;
        written.push_back(std::string(kept[i].first) + "=" + kept[i].second);
    }
    if (written.empty()) return out;
    return out + write_legend_line(written);
}

}  // namespace zantibrel::gcc_log
