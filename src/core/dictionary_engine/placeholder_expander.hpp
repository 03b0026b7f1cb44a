// PlaceholderExpander: the decompress call's expansion of placeholders, and its limits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/dictionary_engine/placeholder_seams.hpp"
#include "core/restore_limits/restore_limits.hpp"
#include "result/dictionary.hpp"

namespace zantibrel {

// Thrown by the plugin-facing expansion, which has no failure result of its
// own, when an expansion would pass the restore bound or the work budget;
// the rehydration pipeline reports it as the output-too-large failure.
struct RestoreLimitExceeded : std::runtime_error {
    RestoreLimitExceeded() : std::runtime_error("placeholder expansion passes the restore bound") {}
};

// The value stored under one whole placeholder, or null. The map is chosen
// by the placeholder's prefix: "$PK" packages, "$P" paths, "$D"
// directories, "$M" macros, "$C" flags.
const std::string* find_placeholder_value(const Dictionary& dict, std::string_view token);

// The value of `text` when it is one whole placeholder that has one.
const std::string* whole_placeholder_value(const Dictionary& dict, std::string_view text);

// Whether some value that a placeholder names holds a '$'. Where none does,
// every value is its own expansion.
bool placeholder_values_hold_dollar(const Dictionary& dict);

// A placeholder whose value names it again, directly or through the values
// of the placeholders it names (the first such the dictionary's maps hold),
// or none. Its expansion has no end: every pass brings it back.
// Names are read as every expansion of the call reads them: "$P1x" names
// "$P1" too, as the restore steps read "$" and capitals and digits whatever
// follows them.
std::optional<std::string> self_naming_placeholder(const Dictionary& dict);

// A value's name that the restore steps read inside a longer placeholder,
// which the expansion reads whole.
struct RunOnName {
    // The placeholder whose value holds it.
    std::string placeholder;
    // The name the restore steps read ("$P2").
    std::string name;
    // The placeholder the expansion reads there ("$P2x").
    std::string read_as;
};

// The first value (in the order of the dictionary's maps) that holds a name
// with a value run on by identifier characters, or none. The restore steps
// put that value in its place one step at a time, and the expansion not at
// all, so a chain of such values would come back expanded part of the way.
std::optional<RunOnName> run_on_name(const Dictionary& dict);

// Thrown by an expansion that follows chains to their end (see
// PlaceholderExpander) where it cannot: a chain deeper than it follows, or
// placeholders that join into new ones still resolving after every pass.
// The rehydration reports it as a failure to resolve the dictionary, so
// nothing comes back expanded part of the way.
struct ExpansionWithoutEnd : std::runtime_error {
    explicit ExpansionWithoutEnd(const std::string& detail) : std::runtime_error(detail) {}
};

// What is left of one decompress call's work budget.
class RestoreBudget {
public:
    // Takes `bytes` from the budget; false, taking nothing, when fewer are left.
    bool charge(std::size_t bytes);

    // What is left to charge.
    std::size_t left() const { return left_; }

    // Whether a charge has been refused: a restore that fails then failed for
    // its work, not for the size of its text.
    bool exhausted() const { return exhausted_; }

private:
    std::size_t left_ = kMaxRestoreWorkBytes;
    bool exhausted_ = false;
};

// Expands placeholders for one decompress call. The result is that of the
// ten expansion passes (each pass replaces every placeholder of the text by
// its value, values being scanned only by the next pass), but each
// dictionary value is expanded at most once per depth and then copied, so a
// thousand references cost one expansion (a large value inside another is
// expanded in place instead). Where a name may run on from one piece
// into the next (PlaceholderSeams), pieces could join into new placeholders
// between passes; there the stretches of pieces a name runs on through are
// expanded pass by pass until none does any more, and the rest of the text
// value by value. Every byte built is charged to the budget.
//
// A decompress call, whose dictionary holds no value that names itself,
// follows every chain of values to its end instead: a value still changing
// when its passes run out is expanded with ten passes more, down to
// kMaxChainDepth values deep, and a text expanded pass by pass gets
// kMaxChainDepth passes. Past that it throws ExpansionWithoutEnd.
class PlaceholderExpander {
public:
    enum class Chains : std::uint8_t { stop_after_passes, followed_to_their_end };

    // How deep a chain of values a call follows: its expansion recurses
    // once for each value of the chain, a few hundred bytes of stack each,
    // and a thread of 128 KiB of stack must hold it.
    static constexpr int kMaxChainDepth = 200;

    PlaceholderExpander(const Dictionary& dict, RestoreBudget& budget, Chains chains = Chains::stop_after_passes)
        : dict_(dict), budget_(budget), chains_(chains) {}
    PlaceholderExpander(const PlaceholderExpander&) = delete;
    PlaceholderExpander& operator=(const PlaceholderExpander&) = delete;

    const Dictionary& dictionary() const { return dict_; }
    RestoreBudget& budget() { return budget_; }

    // Whether some placeholder of `text` has a value, i.e. expanding changes it.
    bool changes(std::string_view text);

    // Appends `text` with its placeholders expanded to `out`. False, with
    // `out` as it was, when `out` would grow past `max_bytes` or the budget
    // runs out.
    bool append_expanded(std::string& out, std::string_view text, std::size_t max_bytes);

    // As append_expanded for a `text` that is one whole placeholder whose
    // value, `value`, the caller has already looked up.
    bool append_whole_placeholder(std::string& out, std::string_view text, const std::string& value,
                                  std::size_t max_bytes);

    // The value of `text` when it is one whole placeholder that has one.
    const std::string* whole_placeholder_value(std::string_view text) const;

    // A stretch of text and the passes left to expand it value by value (as
    // it stands when none are left).
    struct ExpansionPart {
        std::string_view text;
        int passes;
    };
    // The expansion of a text, sized and not yet built: its parts in order.
    // Where no name of the text can run on into the next piece, the text is
    // its one part; elsewhere the passes are made over the stretches where
    // one can (`built`), until none can, and the rest stays as it is.
    struct Expansion {
        std::vector<std::unique_ptr<std::string>> built;
        std::vector<ExpansionPart> parts;
        std::uint64_t size = 0;
    };
    // None past `max_bytes` or the budget.
    std::optional<Expansion> expansion(std::string_view text, std::size_t max_bytes);

    // The expansion as a view: of its text itself when nothing in it
    // resolves, of the call's own copy when it is one whole placeholder,
    // else of `storage`, where it is built. None past the budget.
    std::optional<std::string_view> expanded_view(const Expansion& expansion, std::string& storage);

    // Hands the expansion to `visit` a piece at a time, in order, building
    // none of it (values built before are handed whole), so that a reader
    // that keeps little of hundreds of megabytes never holds them.
    using PieceVisit = std::function<void(std::string_view)>;
    void visit_expansion(const Expansion& expansion, const PieceVisit& visit);

private:
    static constexpr int kMaxPasses = 10;

    struct Measure {
        std::uint64_t size = 0;
        // The edges of every form the passes give the text; where a name
        // may run on inside it, its expansion is the passes' own.
        PlaceholderSeams seams;
    };

    // From this size on, a value whose expansion is at least kInPlaceGrowth
    // times its own size is expanded straight into the text being built
    // rather than built as its own copy first: a reference to it holds its
    // text once, and a chain of large values is held once, not once for
    // every value.
    static constexpr std::uint64_t kBuiltInPlaceFrom = std::uint64_t{1} << 16;
    static constexpr std::uint64_t kInPlaceGrowth = 16;

    // A value and the passes left for its own placeholders.
    static std::uint64_t memo_key(const std::string& value, int passes) {
        return reinterpret_cast<std::uintptr_t>(&value) * 16 + static_cast<std::uint64_t>(passes);
    }

    bool value_changes(const std::string& value);
    // Whether the value is copied as it stands with `passes` left: when
    // none are left, a call that follows chains goes on with a fresh ten
    // (`passes` is set to them) unless the value no longer changes.
    bool copied_as_is(const std::string& value, int& passes);
    class PassSet;
    // The placeholder whose value `value` is, for a message.
    std::string placeholder_of(const std::string& value) const;
    // A placeholder of a text that has a value.
    struct Resolved {
        std::size_t begin;
        std::size_t end;
        const std::string* value;
    };
    // The resolved placeholders of a text, so that building it needs no
    // second lookup of each. A text dense with them is not listed, as the
    // list would take many times its size: it is looked up again instead.
    struct ResolvedList {
        std::vector<Resolved> entries;
        bool complete = true;

        // Adds a resolved placeholder of `text`, or, past what the text's
        // size allows, gives the list up.
        void add(std::string_view text, const Resolved& resolved);
    };

    // Measures `text`; when `found` is given, also lists its resolved
    // placeholders.
    Measure measure(std::string_view text, int passes, ResolvedList* found = nullptr);
    Measure measure_value(const std::string& value, int passes);
    // The value expanded with `passes` passes left, built once.
    std::optional<std::string_view> value_text(const std::string& value, int passes);
    // Appends the value expanded with `passes` passes left: its own copy,
    // or, when large, expanded in place.
    bool append_value(std::string& out, const std::string& value, int passes);
    bool emit(std::string& out, std::string_view text, int passes);
    // The pieces value_text would join, handed to `visit` in order.
    void visit_value(const std::string& value, int passes, const PieceVisit& visit);
    void visit_pieces(std::string_view text, int passes, const PieceVisit& visit);
    template <class ForEachResolved>
    bool emit_pieces(std::string& out, std::string_view text, int passes, ForEachResolved&& for_each);
    bool append_resolved(std::string& out, std::string_view text, int passes, std::size_t max_bytes);
    bool append_by_passes(std::string& out, std::string_view text, std::size_t max_bytes);
    bool append_charged(std::string& out, std::string_view text, std::size_t max_bytes);

    // The passes a measure of a text with `passes` left is given: a call
    // that follows chains follows them past ten passes by itself.
    int measured_passes(int passes) const;
    // A run of a text's pieces that no name runs on into or out of.
    struct Stretch {
        std::size_t begin;
        std::size_t end;
        // A name may run on from one of its pieces into the next.
        bool joins;
        // The value when the stretch is one whole placeholder.
        const std::string* value;
    };
    // The stretches of `text`, those side by side that no name may cross
    // taken as one.
    std::vector<Stretch> stretches(std::string_view text, int passes);
    // How many passes change `value`.
    int depth_of(const std::string& value);
    // How many of `passes` passes may change `value`.
    int passes_that_change(const std::string& value, int passes);
    // The seams of `value` as `passes` passes leave it, each pass taken on
    // its own: where a name may run on into the next piece on some pass,
    // these say it joins (stretches and the measure take every pass
    // together, which may see a join where none forms).
    PlaceholderSeams form_seams(const std::string& value, int passes);
    // Whether a name of `text` runs on into the next piece on one of the
    // `passes` passes over it.
    bool joins_on_some_pass(std::string_view text, int passes);
    // The text after one pass; none past `room` or the budget.
    std::optional<std::string> one_pass(std::string_view text, std::size_t room);
    // The parts of `text`'s expansion; none where a pass would not fit
    // `room` or the budget.
    std::optional<Expansion> settle_joins(std::string_view text, std::size_t room);
    bool append_parts(std::string& out, const Expansion& expansion, std::size_t max_bytes);

    const Dictionary& dict_;
    RestoreBudget& budget_;
    const Chains chains_;
    // How many sets of passes the value being expanded is below the text's.
    int extra_pass_sets_ = 0;
    // Kept only for values that hold a '$'; the others never change.
    std::unordered_map<const std::string*, bool> value_changes_;
    std::unordered_map<std::uint64_t, Measure> measures_;
    std::unordered_map<std::uint64_t, std::string> texts_;
    std::unordered_map<const std::string*, int> depths_;
    std::unordered_map<std::uint64_t, PlaceholderSeams> forms_;
};

// While alive, the plugin-facing expansion functions of this thread use
// `expander` for its dictionary, so the plugins' restore steps share the
// call's memo and work budget.
class ExpansionScope {
public:
    explicit ExpansionScope(PlaceholderExpander& expander);
    ~ExpansionScope();
    ExpansionScope(const ExpansionScope&) = delete;
    ExpansionScope& operator=(const ExpansionScope&) = delete;

    // The expander in scope for `dict`, if any.
    static PlaceholderExpander* current_for(const Dictionary& dict);

private:
    PlaceholderExpander* previous_;
};

}  // namespace zantibrel
