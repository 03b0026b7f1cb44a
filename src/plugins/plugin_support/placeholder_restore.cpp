// The restore of "$P" path and "$M" macro placeholders, and of a block after its marker line.
#include "plugins/plugin_support/placeholder_restore.hpp"

#include <algorithm>
#include <array>
#include <span>
#include <unordered_map>

#include "core/dictionary_engine/dictionary_expansion.hpp"
#include "core/rehydration_pipeline/restore_bound.hpp"
#include "core/rehydration_pipeline/restore_buffer.hpp"
#include "core/restore_memo/restore_memo.hpp"
#include "base/utils/regex.hpp"
#include "base/utils/unicode_pattern.hpp"
#include "core/dictionary_engine/digit_token_search.hpp"
#include "core/line_runs/line_runs.hpp"
#include "core/restore_memo/written_copies.hpp"
#include "plugins/plugin_support/line_feed_restore.hpp"
#include "base/utils/saturating_sum.hpp"

namespace zantibrel {

namespace {

const Regex& placeholder_regex() {
    static const Regex regex(unicode_pattern("(\\$[MP]\\d+)"));
    return regex;
}

// A path or macro token has one letter, "P" or "M", after its "$".
std::size_t path_or_macro_letter_end(std::string_view text, std::size_t dollar) {
    const std::size_t letter = dollar + 1;
    if (letter < text.size() && (text[letter] == 'M' || text[letter] == 'P')) return letter + 1;
    return std::string_view::npos;
}

// The expansions of the values of tokens: a value without a '$' is its own
// expansion and is read where it stands; any other is expanded once and kept.
class TokenValues {
public:
    explicit TokenValues(const Dictionary& dict) : dict_(dict) {}

    // The expansion of the token's value, or null when the dictionary does
    // not hold the token.
    const std::string* of(std::string_view token) {
        const std::string* value = find_placeholder_value(dict_, token);
        if (!value || value->find('$') == std::string::npos) return value;
        auto found = expanded_.find(value);
        if (found == expanded_.end()) found = expanded_.emplace(value, expand(dict_, *value)).first;
        return &found->second;
    }

private:
    const Dictionary& dict_;
    std::unordered_map<const std::string*, std::string> expanded_;
};

// Calls `visit(begin, end, value)` for every token `find` finds that the
// dictionary holds, in order, with the expansion of its value; for a run
// the text repeats, `visit_run(start, run)` instead (see
// for_each_token_or_run).
template <class Visit, class VisitRun>
void for_each_resolved_token(std::string_view text, TokenFind find, TokenValues& values, Visit&& visit,
                             VisitRun&& visit_run) {
    for_each_token_or_run(
        text, find,
        [&](std::size_t begin, std::size_t end) {
            if (const std::string* value = values.of(text.substr(begin, end - begin))) visit(begin, end, *value);
        },
        visit_run);
}

// A token found and resolved while the result is measured. Left unset
// until found: room for them is made for every text searched, most of
// which hold few, and clearing all of it first cost more than searching a
// short text.
struct FoundToken {
    std::size_t begin;
    std::size_t end;
    const std::string* value;
};

// How many found tokens are held for building the result.
constexpr std::size_t kHeldTokens = 64;

bool may_hold_placeholder(std::string_view text) {
    return find_marker(text, "$M") != std::string_view::npos || find_marker(text, "$P") != std::string_view::npos;
}

}  // namespace

std::optional<std::pair<std::size_t, std::size_t>> find_path_or_macro_token(std::string_view text, std::size_t from) {
    return find_digit_token(text, from, path_or_macro_letter_end, placeholder_regex());
}

std::optional<std::string> expand_found_tokens(std::string_view text, const Dictionary& dict, TokenFind find) {
    // The tokens are found to measure the result before it is built, so
    // nothing past the bound is built. The first few are held while
    // measuring, so a text with no more needs no second search; one with
    // more is searched again rather than listed, as a text of millions of
    // tokens needs no list of them. A run of lines the text repeats is
    // measured and written as its lines expanded once.
    TokenValues values(dict);
    std::size_t size = text.size();
    ensure_within_restore_bound(size);
    std::array<FoundToken, kHeldTokens> held;
    std::size_t found = 0;
    const auto expanded_once = [&](const LineRuns::Run& run) { return expand_found_tokens(run.lines, dict, find); };
    for_each_resolved_token(
        text, find, values,
        [&](std::size_t begin, std::size_t end, const std::string& value) {
            if (found < held.size()) held[found] = {begin, end, &value};
            ++found;
            // Both terms stay within the bound, so the sum cannot wrap.
            size = size - (end - begin) + std::min(value.size(), kMaxRestoredBytes + 1);
            ensure_within_restore_bound(size);
        },
        [&](std::size_t line_start, const LineRuns::Run& run) {
            const std::optional<std::string> once = expanded_once(run);
            if (!once) return;
            // Past the held tokens: the text is searched again to write it.
            found = held.size() + 1;
            size = saturating_sum(size - (run.end - line_start), saturating_product(run.copies, once->size()));
            ensure_within_restore_bound(size);
        });
    if (found == 0) return std::nullopt;
    std::string out = take_restore_buffer(size);
    ListedTextWriter writer(text, out);
    std::size_t copied = 0;
    const auto write_token = [&](std::size_t begin, std::size_t end, const std::string& value) {
        writer.copy(text.substr(copied, begin - copied));
        writer.write(value);
        copied = end;
    };
    const auto write_run = [&](std::size_t line_start, const LineRuns::Run& run) {
        const std::optional<std::string> once = expanded_once(run);
        if (!once) return;
        writer.copy(text.substr(copied, line_start - copied));
        write_copies(writer, *once, run.copies, text.substr(line_start, run.end - line_start));
        copied = run.end;
    };
    if (found <= held.size()) {
        for (const FoundToken& token : std::span(held).first(found)) write_token(token.begin, token.end, *token.value);
    } else {
        for_each_resolved_token(text, find, values, write_token, write_run);
    }
    writer.copy(text.substr(copied));
    writer.finish();
    return out;
}

std::optional<std::string> restore_path_and_macro_tokens(std::string_view text, const Dictionary& dict) {
    if (!may_hold_placeholder(text)) return std::nullopt;
    return expand_found_tokens(text, dict, find_path_or_macro_token);
}

namespace {

// The text without the markers that open its lines, the first at `first`.
// Only the markers go: the rest moves towards the front of the text's own
// memory where the writer may take it, rather than into a copy of it all
// beside the text.
// Lines the text repeats lose their markers once, and the result is
// written as often.
std::string without_markers(std::string_view text, std::string_view marker, std::size_t first, SourceMemory memory) {
    std::string out = take_restore_buffer(text.size());
    ListedTextWriter writer(text, out, memory);
    RunsAhead runs(text);
    std::size_t copied = 0;
    for (std::size_t at = first;;) {
        if (at == std::string_view::npos) {
            const std::optional<RunAhead> ahead = runs.take();
            if (!ahead) break;
            writer.copy(text.substr(copied, ahead->start - copied));
            const std::size_t run_first = find_line_starting_with(ahead->run.lines, marker, 0);
            const std::string once = run_first == std::string_view::npos
                                         ? std::string(ahead->run.lines)
                                         : without_markers(ahead->run.lines, marker, run_first, SourceMemory::kept);
            write_copies(writer, once, ahead->run.copies, text.substr(ahead->start, ahead->run.end - ahead->start));
            copied = ahead->run.end;
            at = find_line_starting_with(runs.searched(copied), marker, copied);
            continue;
        }
        writer.copy(text.substr(copied, at - copied));
        copied = at + marker.size();
        at = find_line_starting_with(runs.searched(copied), marker, copied);
    }
    writer.copy(text.substr(copied));
    writer.finish();
    return out;
}

}  // namespace

std::optional<std::string> restore_blocks_after_markers(std::string_view text, std::string_view marker,
                                                        const Dictionary& dict) {
    const std::size_t first = find_line_starting_with(text, marker, 0);
    if (first == std::string_view::npos) return std::nullopt;
    // The placeholders go back from the first block on.
    std::optional<std::string> expanded = restore_path_and_macro_tokens(text.substr(first), dict);
    if (!expanded) return without_markers(text, marker, first, SourceMemory::may_be_taken);
    ensure_within_restore_bound(first + expanded->size());
    expanded->insert(0, text.substr(0, first));
    return without_markers(*expanded, marker, first, SourceMemory::kept);
}

std::optional<std::string> restore_without_markers(std::string_view text, std::string_view marker) {
    const std::size_t first = find_line_starting_with(text, marker, 0);
    if (first == std::string_view::npos) return std::nullopt;
    return without_markers(text, marker, first, SourceMemory::may_be_taken);
}

}  // namespace zantibrel
