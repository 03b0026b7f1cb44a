// PlaceholderExpander: resolving the placeholders of a text within the restore bound and work budget.

#include "core/dictionary_engine/placeholder_expander.hpp"

#include <algorithm>
#include <array>

#include "core/dictionary_engine/digit_token_search.hpp"
#include "core/dictionary_engine/placeholder_syntax.hpp"
#include "core/line_runs/line_runs.hpp"
#include "core/restore_limits/restore_stop.hpp"
#include "core/restore_memo/restore_memo.hpp"
#include "base/utils/input_excerpt.hpp"
#include "base/utils/saturating_sum.hpp"

namespace zantibrel {

namespace {

// The map a placeholder's letters name: "$PK" packages, "$P" paths, "$D"
// directories, "$M" macros, "$C" flags. Told by its bytes, one look each:
// it is asked for every '$' of a restored text.
const StringMap* map_for(const Dictionary& dict, std::string_view token) {
    if (token.size() < 2 || token[0] != '$') return nullptr;
    switch (token[1]) {
        case 'P':
            return token.size() > 2 && token[2] == 'K' ? &dict.packages : &dict.paths;
        case 'D':
            return &dict.directories;
        case 'M':
            return &dict.macros;
        case 'C':
            return &dict.flags;
        default:
            return nullptr;
    }
}

// The maps map_for chooses among.
std::array<const StringMap*, 5> placeholder_maps(const Dictionary& dict) {
    return {&dict.paths, &dict.packages, &dict.directories, &dict.macros, &dict.flags};
}

// Whether some placeholder of `text` has a value.
bool names_a_value(const Dictionary& dict, std::string_view text);

// Calls `visit(begin, end, value)` for every placeholder of `text` that has
// a value, in text order; `visit` returns false to stop. Only a '$' whose
// next letter names a map can start one, and no '$' lies inside a
// placeholder, so the other '$' bytes are passed over unread.
//
// A block the text repeats from a line start or a '$' on (a line of a
// hundred million names) holds the same placeholders in every copy: where
// none of them has a value, its copies are passed over unread.
template <class Visit>
void for_each_resolved(const Dictionary& dict, std::string_view text, Visit&& visit) {
    const DollarHeadTest names_a_map = [&dict](std::string_view head) { return map_for(dict, head) != nullptr; };
    RunsAhead runs(text, RunBlocks::of_lines_or_names);
    for (std::size_t pos = 0;;) {
        pos = find_dollar_where(runs.searched(pos), pos, names_a_map);
        if (pos == std::string_view::npos) {
            const std::optional<RunAhead> ahead = runs.take();
            if (!ahead) return;
            pos = names_a_value(dict, ahead->run.lines) ? ahead->start : ahead->run.end;
            continue;
        }
        const std::size_t end = placeholder_end(text, pos);
        if (const std::string* value = find_placeholder_value(dict, text.substr(pos, end - pos))) {
            if (!visit(pos, end, *value)) return;
        }
        pos = end;
    }
}

bool names_a_value(const Dictionary& dict, std::string_view text) {
    bool found = false;
    for_each_resolved(dict, text, [&](std::size_t, std::size_t, const std::string&) {
        found = true;
        return false;
    });
    return found;
}

thread_local PlaceholderExpander* expander_in_scope = nullptr;

}  // namespace

const std::string* find_placeholder_value(const Dictionary& dict, std::string_view token) {
    if (token.size() < 2 || !token.starts_with('$')) return nullptr;
    const StringMap* map = map_for(dict, token);
    return map ? map->find(token) : nullptr;
}

bool placeholder_values_hold_dollar(const Dictionary& dict) {
    for (const StringMap* map : placeholder_maps(dict)) {
        for (const auto& [placeholder, value] : *map) {
            if (value.find('$') != std::string::npos) return true;
        }
    }
    return false;
}

namespace {

// The placeholders of a value that have values of their own, and how far a
// search for one that leads back has gone through them.
struct NamingStep {
    const std::string* value;
    std::vector<std::pair<std::string_view, const std::string*>> named;
    std::size_t next = 0;
};

// Calls `visit(begin, end, value)` for every name of `text` that the
// restore steps read with a value, where the expansion reads a longer
// placeholder there: the token "$", capitals and digits of "$P2x" or "$M1_2".
// The restore steps put the value in its place, and the expansion, reading
// the whole run, does not; in text order, `visit` returns false to stop.
template <class Visit>
void for_each_run_on_name(const Dictionary& dict, std::string_view text, Visit&& visit) {
    for (std::size_t from = 0; const auto token = find_run_on_name(text, from);) {
        const auto [begin, end] = *token;
        from = end;
        if (const std::string* value = find_placeholder_value(dict, text.substr(begin, end - begin))) {
            if (!visit(begin, end, *value)) return;
        }
    }
}

// The names of a value as every expansion of a decompress call reads them:
// the placeholders the expansion reads and the shorter names the restore
// steps read inside them.
NamingStep naming_step(const Dictionary& dict, const std::string* value) {
    NamingStep step{value, {}};
    const auto add = [&](std::size_t begin, std::size_t end, const std::string& named) {
        step.named.emplace_back(std::string_view(*value).substr(begin, end - begin), &named);
        return true;
    };
    for_each_resolved(dict, *value, add);
    for_each_run_on_name(dict, *value, add);
    return step;
}

}  // namespace

std::optional<std::string> self_naming_placeholder(const Dictionary& dict) {
    if (!placeholder_values_hold_dollar(dict)) return std::nullopt;
    enum class Visit : std::uint8_t { open, done };
    std::unordered_map<const std::string*, Visit> visits;
    // Followed without recursion: a chain of values may be as long as the
    // dictionary.
    std::vector<NamingStep> path;
    for (const StringMap* map : placeholder_maps(dict)) {
        for (const auto& [placeholder, value] : *map) {
            if (!visits.try_emplace(&value, Visit::open).second) continue;
            path.push_back(naming_step(dict, &value));
            while (!path.empty()) {
                NamingStep& step = path.back();
                if (step.next == step.named.size()) {
                    visits[step.value] = Visit::done;
                    path.pop_back();
                    continue;
                }
                const auto [name, named] = step.named[step.next++];
                const auto [seen, first] = visits.try_emplace(named, Visit::open);
                if (first) {
                    path.push_back(naming_step(dict, named));
                } else if (seen->second == Visit::open) {
                    return std::string(name);
                }
            }
        }
    }
    return std::nullopt;
}

std::optional<RunOnName> run_on_name(const Dictionary& dict) {
    if (!placeholder_values_hold_dollar(dict)) return std::nullopt;
    std::optional<RunOnName> found;
    for (const StringMap* map : placeholder_maps(dict)) {
        for (const auto& entry : *map) {
            const std::string& value = entry.second;
            for_each_run_on_name(dict, value, [&](std::size_t begin, std::size_t end, const std::string&) {
                found = RunOnName{entry.first, value.substr(begin, end - begin),
                                  value.substr(begin, placeholder_end(value, begin) - begin)};
                return false;
            });
            if (found) return found;
        }
    }
    return std::nullopt;
}

bool RestoreBudget::charge(std::size_t bytes) {
    if (bytes > left_) {
        exhausted_ = true;
        return false;
    }
    left_ -= bytes;
    return true;
}

const std::string* whole_placeholder_value(const Dictionary& dict, std::string_view text) {
    if (!text.starts_with('$') || placeholder_end(text, 0) != text.size()) return nullptr;
    return find_placeholder_value(dict, text);
}

const std::string* PlaceholderExpander::whole_placeholder_value(std::string_view text) const {
    return zantibrel::whole_placeholder_value(dict_, text);
}

bool PlaceholderExpander::changes(std::string_view text) { return names_a_value(dict_, text); }

bool PlaceholderExpander::value_changes(const std::string& value) {
    if (value.find('$') == std::string::npos) return false;
    const auto [it, inserted] = value_changes_.try_emplace(&value, false);
    if (inserted) it->second = changes(value);
    return it->second;
}

void PlaceholderExpander::ResolvedList::add(std::string_view text, const Resolved& resolved) {
    if (!complete) return;
    // Past this many the list would take more room than the text itself.
    if (entries.size() == text.size() / sizeof(Resolved)) {
        complete = false;
        std::vector<Resolved>().swap(entries);
        return;
    }
    entries.push_back(resolved);
}

PlaceholderExpander::Measure PlaceholderExpander::measure(std::string_view text, int passes, ResolvedList* found) {
    std::uint64_t placeholder_bytes = 0;
    std::uint64_t inserted_bytes = 0;
    // The text once its values stand in their places, piece by piece.
    PlaceholderSeams expanded;
    std::size_t copied = 0;
    for_each_resolved(dict_, text, [&](std::size_t begin, std::size_t end, const std::string& value) {
        if (found) found->add(text, {begin, end, &value});
        const Measure inner = measure_value(value, passes - 1);
        placeholder_bytes += end - begin;
        inserted_bytes = saturating_sum(inserted_bytes, inner.size);
        expanded = expanded.then(PlaceholderSeams::of(text.substr(copied, begin - copied))).then(inner.seams);
        copied = end;
        return true;
    });
    expanded = expanded.then(PlaceholderSeams::of(text.substr(copied)));
    return {saturating_sum(text.size() - placeholder_bytes, inserted_bytes),
            PlaceholderSeams::of(text).either(expanded)};
}

bool PlaceholderExpander::copied_as_is(const std::string& value, int& passes) {
    if (!value_changes(value)) return true;
    if (passes > 0) return false;
    if (chains_ == Chains::stop_after_passes) return true;
    if ((extra_pass_sets_ + 1) * kMaxPasses >= kMaxChainDepth) {
        throw ExpansionWithoutEnd("a chain of values through " + input_excerpt(placeholder_of(value)) +
                                  " runs more than " + std::to_string(kMaxChainDepth) +
                                  " values deep, deeper than the expansion follows");
    }
    passes = kMaxPasses;
    return false;
}

// Counts the set of passes a value's expansion goes on with while it runs.
class PlaceholderExpander::PassSet {
public:
    PassSet(int& sets, bool fresh) : sets_(sets), fresh_(fresh) { sets_ += fresh_ ? 1 : 0; }
    ~PassSet() { sets_ -= fresh_ ? 1 : 0; }
    PassSet(const PassSet&) = delete;
    PassSet& operator=(const PassSet&) = delete;

private:
    int& sets_;
    const bool fresh_;
};

PlaceholderExpander::Measure PlaceholderExpander::measure_value(const std::string& value, int passes) {
    const bool fresh = passes == 0;
    if (copied_as_is(value, passes)) return {value.size(), PlaceholderSeams::of(value)};
    const PassSet set(extra_pass_sets_, fresh);
    const std::uint64_t key = memo_key(value, passes);
    if (const auto it = measures_.find(key); it != measures_.end()) return it->second;
    const Measure measured = measure(value, passes);
    measures_.emplace(key, measured);
    return measured;
}

std::optional<std::string_view> PlaceholderExpander::value_text(const std::string& value, int passes) {
    const bool fresh = passes == 0;
    if (copied_as_is(value, passes)) return std::string_view(value);
    const PassSet set(extra_pass_sets_, fresh);
    const std::uint64_t key = memo_key(value, passes);
    if (const auto it = texts_.find(key); it != texts_.end()) return std::string_view(it->second);
    // The caller measured the whole text first, so this value fits the bound.
    const std::uint64_t size = measure_value(value, passes).size;
    if (!budget_.charge(size)) return std::nullopt;
    std::string text;
    text.reserve(size);
    if (!emit(text, value, passes)) return std::nullopt;
    return std::string_view(texts_.emplace(key, std::move(text)).first->second);
}

bool PlaceholderExpander::append_value(std::string& out, const std::string& value, int passes) {
    const bool fresh = passes == 0;
    if (copied_as_is(value, passes)) {
        out += value;
        return true;
    }
    const PassSet set(extra_pass_sets_, fresh);
    if (const auto it = texts_.find(memo_key(value, passes)); it != texts_.end()) {
        out += it->second;
        return true;
    }
    // Reading the value again for every copy costs little beside writing
    // an expansion many times its size.
    const std::uint64_t size = measure_value(value, passes).size;
    if (size >= kBuiltInPlaceFrom && value.size() <= size / kInPlaceGrowth) return emit(out, value, passes);
    const auto text = value_text(value, passes);
    if (!text) return false;
    out += *text;
    return true;
}

template <class ForEachResolved>
bool PlaceholderExpander::emit_pieces(std::string& out, std::string_view text, int passes, ForEachResolved&& for_each) {
    std::size_t copied = 0;
    bool ok = true;
    for_each([&](std::size_t begin, std::size_t end, const std::string& value) {
        // A large value expanded in place is written in one go: a stop is
        // asked as it is written.
        const std::size_t before = out.size();
        out.append(text, copied, begin - copied);
        if (!append_value(out, value, passes - 1)) return ok = false;
        note_restored_bytes(out.size() - before);
        copied = end;
        return true;
    });
    if (ok) out.append(text, copied);
    return ok;
}

bool PlaceholderExpander::emit(std::string& out, std::string_view text, int passes) {
    return emit_pieces(out, text, passes, [&](auto&& visit) { for_each_resolved(dict_, text, visit); });
}

bool PlaceholderExpander::append_charged(std::string& out, std::string_view text, std::size_t max_bytes) {
    if (text.size() > max_bytes - std::min(out.size(), max_bytes) || !budget_.charge(text.size())) return false;
    reserve_growth(out, text.size(), max_bytes);
    out += text;
    return true;
}

bool PlaceholderExpander::append_expanded(std::string& out, std::string_view text, std::size_t max_bytes) {
    if (text.find('$') == std::string_view::npos) return append_charged(out, text, max_bytes);
    if (const std::string* whole = whole_placeholder_value(text))
        return append_whole_placeholder(out, text, *whole, max_bytes);
    return append_resolved(out, text, kMaxPasses, max_bytes);
}

bool PlaceholderExpander::append_whole_placeholder(std::string& out, std::string_view text, const std::string& value,
                                                   std::size_t max_bytes) {
    // A value without placeholders is its own expansion, which
    // append_charged checks against the bound as the measure would.
    if (!value_changes(value)) return append_charged(out, value, max_bytes);
    // One whole placeholder, as every dictionary reference is: its
    // expansion is the value's own, built once (or, when large, in place).
    const Measure measured = measure_value(value, kMaxPasses - 1);
    if (measured.seams.joins) return append_by_passes(out, text, max_bytes);
    if (measured.size > max_bytes - std::min(out.size(), max_bytes) || !budget_.charge(measured.size)) return false;
    const std::size_t before = out.size();
    reserve_growth(out, measured.size, max_bytes);
    if (append_value(out, value, kMaxPasses - 1)) return true;
    out.resize(before);
    return false;
}

bool PlaceholderExpander::append_resolved(std::string& out, std::string_view text, int passes, std::size_t max_bytes) {
    if (passes == 0) return append_charged(out, text, max_bytes);
    ResolvedList found;
    const Measure measured = measure(text, passes, &found);
    // A text settled by the passes has no name left to run on.
    if (measured.seams.joins) return append_by_passes(out, text, max_bytes);
    if (measured.size > max_bytes - std::min(out.size(), max_bytes) || !budget_.charge(measured.size)) return false;
    const std::size_t before = out.size();
    reserve_growth(out, measured.size, max_bytes);
    const auto listed = [&](auto&& visit) {
        for (const Resolved& r : found.entries) {
            if (!visit(r.begin, r.end, *r.value)) return;
        }
    };
    if (found.complete ? emit_pieces(out, text, passes, listed) : emit(out, text, passes)) return true;
    out.resize(before);
    return false;
}

std::optional<PlaceholderExpander::Expansion> PlaceholderExpander::expansion(std::string_view text,
                                                                             std::size_t max_bytes) {
    Expansion found;
    if (!changes(text)) {
        found.parts.push_back({text, 0});
        found.size = text.size();
        return found;
    }
    const Measure measured = measure(text, kMaxPasses);
    if (measured.seams.joins) return settle_joins(text, max_bytes);
    if (measured.size > max_bytes) return std::nullopt;
    found.parts.push_back({text, kMaxPasses});
    found.size = measured.size;
    return found;
}

std::optional<std::string_view> PlaceholderExpander::expanded_view(const Expansion& expansion, std::string& storage) {
    if (expansion.parts.size() == 1) {
        const auto [text, passes] = expansion.parts.front();
        if (passes == 0 || !changes(text)) return text;
        // One whole placeholder, as a base of compress's own is: its
        // expansion is the value's own, built once.
        const std::string* whole = whole_placeholder_value(text);
        if (whole && passes == kMaxPasses) return value_text(*whole, kMaxPasses - 1);
    }
    if (!append_parts(storage, expansion, kMaxRestoredBytes)) return std::nullopt;
    return std::string_view(storage);
}

void PlaceholderExpander::visit_expansion(const Expansion& expansion, const PieceVisit& visit) {
    // Reading hundreds of megabytes to keep a few bytes is work a stop
    // should end too.
    const PieceVisit read = [&](std::string_view piece) {
        note_restored_bytes(piece.size());
        visit(piece);
    };
    for (const auto& [text, passes] : expansion.parts) {
        if (passes == 0) {
            read(text);
        } else {
            visit_pieces(text, passes, read);
        }
    }
}

void PlaceholderExpander::visit_value(const std::string& value, int passes, const PieceVisit& visit) {
    const bool fresh = passes == 0;
    if (copied_as_is(value, passes)) return visit(value);
    const PassSet set(extra_pass_sets_, fresh);
    if (const auto it = texts_.find(memo_key(value, passes)); it != texts_.end()) return visit(it->second);
    visit_pieces(value, passes, visit);
}

void PlaceholderExpander::visit_pieces(std::string_view text, int passes, const PieceVisit& visit) {
    std::size_t copied = 0;
    for_each_resolved(dict_, text, [&](std::size_t begin, std::size_t end, const std::string& inner) {
        visit(text.substr(copied, begin - copied));
        visit_value(inner, passes - 1, visit);
        copied = end;
        return true;
    });
    visit(text.substr(copied));
}

bool PlaceholderExpander::append_by_passes(std::string& out, std::string_view text, std::size_t max_bytes) {
    const auto expansion = settle_joins(text, max_bytes - std::min(out.size(), max_bytes));
    return expansion && append_parts(out, *expansion, max_bytes);
}

bool PlaceholderExpander::append_parts(std::string& out, const Expansion& expansion, std::size_t max_bytes) {
    if (expansion.size > max_bytes - std::min(out.size(), max_bytes) || !budget_.charge(expansion.size)) return false;
    const std::size_t before = out.size();
    reserve_growth(out, expansion.size, max_bytes);
    for (const auto& [text, passes] : expansion.parts) {
        if (passes == 0) {
            out += text;
        } else if (!emit(out, text, passes)) {
            out.resize(before);
            return false;
        }
    }
    return true;
}

int PlaceholderExpander::measured_passes(int passes) const {
    return chains_ == Chains::followed_to_their_end ? kMaxPasses : passes;
}

std::vector<PlaceholderExpander::Stretch> PlaceholderExpander::stretches(std::string_view text, int passes) {
    std::vector<Stretch> found;
    Stretch current{0, 0, false, nullptr};
    // The edges of the current stretch, taken over every pass.
    PlaceholderSeams seams;
    const auto add = [&](std::size_t begin, std::size_t end, const PlaceholderSeams& piece, const std::string* value) {
        if (current.end > current.begin && !seams.may_run_into(piece)) {
            if (!found.empty() && !found.back().joins && !current.joins) {
                found.back().end = current.end;
                found.back().value = nullptr;
            } else {
                found.push_back(current);
            }
            current = {begin, begin, false, nullptr};
            seams = {};
        }
        current.value = current.end == current.begin ? value : nullptr;
        current.end = end;
        seams = seams.then(piece);
        current.joins = seams.joins;
    };
    std::size_t copied = 0;
    for_each_resolved(dict_, text, [&](std::size_t begin, std::size_t end, const std::string& value) {
        if (begin > copied) add(copied, begin, PlaceholderSeams::of(text.substr(copied, begin - copied)), nullptr);
        add(begin, end, measure_value(value, measured_passes(passes) - 1).seams, &value);
        copied = end;
        return true;
    });
    if (copied < text.size()) add(copied, text.size(), PlaceholderSeams::of(text.substr(copied)), nullptr);
    if (current.end > current.begin) found.push_back(current);
    return found;
}

int PlaceholderExpander::depth_of(const std::string& value) {
    if (!value_changes(value)) return 0;
    if (const auto known = depths_.find(&value); known != depths_.end()) return known->second;
    int depth = 0;
    for_each_resolved(dict_, value, [&](std::size_t, std::size_t, const std::string& inner) {
        depth = std::max(depth, 1 + depth_of(inner));
        return true;
    });
    depths_.emplace(&value, depth);
    return depth;
}

int PlaceholderExpander::passes_that_change(const std::string& value, int passes) {
    // Inside a call, whose measure found every chain to end within the
    // depth it follows, passes past a value's depth leave it as it is.
    // Outside one a value may name itself, and the passes are ten.
    return chains_ == Chains::followed_to_their_end ? std::min(passes, depth_of(value)) : passes;
}

PlaceholderSeams PlaceholderExpander::form_seams(const std::string& value, int passes) {
    passes = passes_that_change(value, passes);
    if (passes == 0 || !value_changes(value)) return PlaceholderSeams::of(value);
    const std::uint64_t key = memo_key(value, passes);
    if (const auto it = forms_.find(key); it != forms_.end()) return it->second;
    PlaceholderSeams seams;
    std::size_t copied = 0;
    for_each_resolved(dict_, value, [&](std::size_t begin, std::size_t end, const std::string& inner) {
        seams = seams.then(PlaceholderSeams::of(std::string_view(value).substr(copied, begin - copied)))
                    .then(form_seams(inner, passes - 1));
        copied = end;
        return true;
    });
    seams = seams.then(PlaceholderSeams::of(std::string_view(value).substr(copied)));
    forms_.emplace(key, seams);
    return seams;
}

bool PlaceholderExpander::joins_on_some_pass(std::string_view text, int passes) {
    int deepest = 0;
    for_each_resolved(dict_, text, [&](std::size_t, std::size_t, const std::string& inner) {
        deepest = std::max(deepest, passes_that_change(inner, passes - 1));
        return true;
    });
    for (int pass = 1; pass <= deepest + 1; ++pass) {
        PlaceholderSeams seams;
        std::size_t copied = 0;
        for_each_resolved(dict_, text, [&](std::size_t begin, std::size_t end, const std::string& inner) {
            seams =
                seams.then(PlaceholderSeams::of(text.substr(copied, begin - copied))).then(form_seams(inner, pass - 1));
            copied = end;
            return !seams.joins;
        });
        if (seams.then(PlaceholderSeams::of(text.substr(copied))).joins) return true;
    }
    return false;
}

std::optional<std::string> PlaceholderExpander::one_pass(std::string_view text, std::size_t room) {
    // Measure the pass before building it, so nothing past the bound is
    // ever allocated.
    std::uint64_t size = text.size();
    for_each_resolved(dict_, text, [&](std::size_t begin, std::size_t end, const std::string& value) {
        size = saturating_sum(size - (end - begin), value.size());
        return size <= room;
    });
    if (size > room || !budget_.charge(size)) return std::nullopt;
    std::string next;
    next.reserve(size);
    std::size_t copied = 0;
    for_each_resolved(dict_, text, [&](std::size_t begin, std::size_t end, const std::string& value) {
        next.append(text, copied, begin - copied);
        next += value;
        copied = end;
        return true;
    });
    next.append(text, copied);
    note_restored_bytes(next.size());
    return next;
}

std::optional<PlaceholderExpander::Expansion> PlaceholderExpander::settle_joins(std::string_view text,
                                                                                std::size_t room) {
    // A call that follows chains goes on as far as it follows a chain of
    // values; joined placeholders may come back on every pass, so it stops
    // there too.
    const bool followed = chains_ == Chains::followed_to_their_end;
    const int all_passes = followed ? kMaxChainDepth : kMaxPasses;
    Expansion found;
    const auto add_part = [&](std::string_view part, int passes) {
        // Stretches side by side that no name crosses expand as one text.
        if (!found.parts.empty()) {
            ExpansionPart& last = found.parts.back();
            if (last.passes == passes && last.text.data() + last.text.size() == part.data()) {
                last.text = std::string_view(last.text.data(), last.text.size() + part.size());
                return;
            }
        }
        found.parts.push_back({part, passes});
    };
    // The texts whose stretches are being read, innermost last: a stretch
    // where names may run on is replaced by its text one pass on, read in
    // its place, so the parts come in the text's order.
    struct Reading {
        std::string_view text;
        int passes;
        std::vector<Stretch> stretches;
        std::size_t next = 0;
    };
    std::vector<Reading> readings;
    const auto read = [&](std::string_view part, int passes) {
        if (passes > 0) {
            readings.push_back({part, passes, stretches(part, passes)});
            return;
        }
        if (followed && changes(part)) {
            throw ExpansionWithoutEnd("the expansion of " + input_excerpt(text) + " still changes after " +
                                      std::to_string(all_passes) + " passes, its placeholders joining into new ones");
        }
        add_part(part, 0);
    };
    read(text, all_passes);
    while (!readings.empty()) {
        Reading& reading = readings.back();
        if (reading.next == reading.stretches.size()) {
            readings.pop_back();
            continue;
        }
        const Stretch stretch = reading.stretches[reading.next++];
        const std::string_view part = reading.text.substr(stretch.begin, stretch.end - stretch.begin);
        const int passes = reading.passes;
        if (!stretch.joins || !joins_on_some_pass(part, followed ? kMaxChainDepth : passes)) {
            // Each value expands on its own as the passes would expand it.
            add_part(part, measured_passes(passes));
        } else if (stretch.value) {
            read(*stretch.value, passes - 1);
        } else {
            auto next = one_pass(part, room);
            if (!next) return std::nullopt;
            found.built.push_back(std::make_unique<std::string>(std::move(*next)));
            read(*found.built.back(), passes - 1);
        }
    }
    for (const auto& [part, passes] : found.parts) {
        found.size = saturating_sum(found.size, passes == 0 ? part.size() : measure(part, passes).size);
    }
    if (found.size > room) return std::nullopt;
    return found;
}

std::string PlaceholderExpander::placeholder_of(const std::string& value) const {
    for (const StringMap* map : placeholder_maps(dict_)) {
        for (const auto& [placeholder, held] : *map) {
            if (&held == &value) return placeholder;
        }
    }
    return {};
}

ExpansionScope::ExpansionScope(PlaceholderExpander& expander) : previous_(expander_in_scope) {
    expander_in_scope = &expander;
}

ExpansionScope::~ExpansionScope() { expander_in_scope = previous_; }

PlaceholderExpander* ExpansionScope::current_for(const Dictionary& dict) {
    return expander_in_scope && &expander_in_scope->dictionary() == &dict ? expander_in_scope : nullptr;
}

}  // namespace zantibrel
