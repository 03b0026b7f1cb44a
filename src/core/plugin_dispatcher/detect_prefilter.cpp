// Building the detect prefilter from the plugins' literals, and asking it about a slice.

#include "core/plugin_dispatcher/detect_prefilter.hpp"

#include <algorithm>
#include <bit>
#include <mutex>

#include "base/utils/ascii.hpp"
#include "base/utils/ascii_classes.hpp"
#include "base/utils/wide_byte_steps.hpp"

namespace zantibrel {

namespace {

// Sorts plugins' literals at build time into those found by a single-byte search and those found
// by a case-folded automaton; plugins without usable literals are asked on every slice. A query
// starts from copies of the built counts, marks plugins as their literals turn up, and stops once
// no filtered plugin is pending. Each mark lowers the counts that next_opening consults, so the
// scan can skip more of the text as it goes on. Queries leave the filter itself unchanged, and
// shared_detect_prefilter hands one filter to all lists with equal literals while it is kept.
bool declares_empty_literal(const DetectLiterals& literals) {
    const auto is_empty = [](std::string_view literal) { return literal.empty(); };
    return std::any_of(literals.exact.begin(), literals.exact.end(), is_empty) ||
           std::any_of(literals.any_case.begin(), literals.any_case.end(), is_empty);
}

unsigned char first_byte(std::string_view literal) { return static_cast<unsigned char>(literal.front()); }

}  // namespace

// The automaton starts empty and is replaced at the end, when all folded literals are known. Start
// counts, opening pairs and byte sets must cover the same literals as the automaton: a start
// missing from one of them would make the scan pass over an occurrence.
DetectPrefilter::DetectPrefilter(const PluginList& plugins)
    : plugin_count_(plugins.size()),
      start_bytes_(plugins.size()),
      literals_of_plugin_(plugins.size()),
      automaton_(std::span<const std::string_view>{}) {
    std::vector<std::string> folded_literals;
    for (std::size_t position = 0; position < plugins.size(); ++position) {
        const DetectLiterals literals = plugins[position]->detect_literals();
        // The empty literal occurs in every slice.
        if (literals.empty() || declares_empty_literal(literals)) {
            // Such a plugin is left out of filtered_plugins_, so the pending count of a scan never
            // waits for it.
            always_asked_.push_back(position);
            continue;
        }
        ++filtered_plugins_;
        std::vector<unsigned char>& starts = start_bytes_[position];
        for (std::string_view literal : literals.exact) {
            if (literal.size() == 1) {
                add_byte_literal(first_byte(literal), position);
                continue;
            }
            add_literal(literal, {position, std::string(literal)}, folded_literals);
            // Only the declared case becomes a start, although the automaton ignores case: an
            // exact "Error" makes 'E' wanted but not 'e'.
            starts.push_back(first_byte(literal));
        }
        for (std::string_view literal : literals.any_case) {
            const std::string lower = ascii_lower(literal.substr(0, 1));
            const bool letter = is_ascii_lower(lower[0]);
            const auto upper = static_cast<unsigned char>(to_ascii_upper(lower[0]));
            if (literal.size() == 1) {
                add_byte_literal(first_byte(lower), position);
                if (letter) add_byte_literal(upper, position);
                continue;
            }
            add_literal(literal, {position, std::nullopt}, folded_literals);
            starts.push_back(first_byte(lower));
            // An any-case "error" makes both 'e' and 'E' wanted, while '[' has a single form and
            // is entered once.
            if (letter) starts.push_back(upper);
        }
        for (unsigned char byte : starts) ++start_counts_[byte];
    }
    bool sets_fit = true;
    for (std::size_t byte = 0; byte < start_counts_.size(); ++byte) {
        // The add stands left of && so that it still runs for the remaining bytes after one did
        // not fit.
        if (start_counts_[byte] != 0) sets_fit = first_bytes_.add(static_cast<unsigned char>(byte)) && sets_fit;
    }
    for (const std::string& literal : folded_literals) {
        add_opening_pair(literal);
        // The index 1 is valid because one-byte literals went to add_byte_literal instead.
        for (const char second : {literal[1], to_ascii_upper(literal[1])}) {
            sets_fit = second_bytes_.add(static_cast<unsigned char>(second)) && sets_fit;
        }
    }
#if defined(ZANTIBREL_WIDE_BYTE_STEPS)
    wide_steps_ = sets_fit && processor_takes_wide_byte_steps();
#endif
    for (std::size_t literal = 0; literal < uses_.size(); ++literal) {
        use_counts_.push_back(static_cast<std::uint32_t>(uses_[literal].size()));
        // One entry per use, repeats included, so mark_asked later subtracts exactly what
        // use_counts_ counted.
        for (const LiteralUse& use : uses_[literal]) literals_of_plugin_[use.plugin].push_back(literal);
    }
    // The keywords keep the order of folded_literals, which is also that of uses_, so a match's
    // pattern number indexes uses_ directly.
    const std::vector<std::string_view> keywords(folded_literals.begin(), folded_literals.end());
    automaton_ = AhoCorasick(keywords, AhoCorasick::CaseMode::AsciiInsensitive);
}

// Appends to folded_literals and uses_ together, which keeps their indexes equal. An exact "Error"
// and an any-case "ERROR" share the entry "error" with two uses. For a new literal, index is the
// old size, which is where the new entry lands.
void DetectPrefilter::add_literal(std::string_view literal, LiteralUse use, std::vector<std::string>& folded_literals) {
    std::string folded = ascii_lower(literal);
    const auto found = std::find(folded_literals.begin(), folded_literals.end(), folded);
    const auto index = static_cast<std::size_t>(found - folded_literals.begin());
    if (found == folded_literals.end()) {
        folded_literals.push_back(std::move(folded));
        uses_.emplace_back();
    }
    uses_[index].push_back(std::move(use));
}

void DetectPrefilter::add_byte_literal(unsigned char byte, std::size_t plugin) {
    const auto found = std::find_if(byte_literals_.begin(), byte_literals_.end(),
                                    [byte](const ByteLiteral& known) { return known.byte == byte; });
    if (found == byte_literals_.end()) {
        byte_literals_.push_back({byte, {plugin}});
    } else {
        found->plugins.push_back(plugin);
    }
}

// Sets the bit of each case combination of the first two bytes. For 'a' (97) and 't' (116) the
// pair is 97 + 256 * 116 = 29793, which is bit 33 of word 465. Exact literals get all combinations
// too; their case is confirmed at the match.
void DetectPrefilter::add_opening_pair(std::string_view folded_literal) {
    for (const char first : {folded_literal[0], to_ascii_upper(folded_literal[0])}) {
        for (const char second : {folded_literal[1], to_ascii_upper(folded_literal[1])}) {
            const std::size_t pair = pair_of(first, second);
            opening_pairs_[pair >> 6] |= std::uint64_t{1} << (pair & 63);
        }
    }
}

std::size_t DetectPrefilter::next_opening(std::string_view text, std::size_t from, const Scan& scan) const {
#if defined(ZANTIBREL_WIDE_BYTE_STEPS)
    if (wide_steps_) {
        // The wide search advances this function's own copy of from, so the loop below resumes at
        // the first place the steps did not cover.
        if (const std::size_t found = next_wide_opening(text, from, scan); found != std::string_view::npos) {
            return found;
        }
    }
#endif
    for (; from + 1 < text.size(); ++from) {
        if (opens_wanted_literal(text, from, scan)) return from;
    }
    // Every literal the automaton holds is two bytes or more long.
    return text.size();
}

#if defined(ZANTIBREL_WIDE_BYTE_STEPS)
__attribute__((target("avx2"))) std::size_t DetectPrefilter::next_wide_opening(std::string_view text, std::size_t& from,
                                                                               const Scan& scan) const {
    constexpr std::size_t kStep = 32;
    // The second load starts one byte later, so a step needs 33 bytes: a text of 33 bytes allows
    // one step, a text of 32 none.
    for (; from + kStep + 1 <= text.size(); from += kStep) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text.data() + from));
        const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text.data() + from + 1));
        const __m256i no_place = _mm256_or_si256(scan.wanted_firsts.outside(bytes), second_bytes_.outside(next));
        // Each set bit is a place where both bytes passed their sets. Clearing the lowest bit each
        // time tries the places from left to right, so the earliest one is returned.
        for (auto places = ~static_cast<std::uint32_t>(_mm256_movemask_epi8(no_place)); places != 0;
             places &= places - 1) {
            const std::size_t at = from + static_cast<std::size_t>(std::countr_zero(places));
            // The two sets are looked up separately, so with literals "ab" and "cd" the bytes "ad"
            // pass both; the pair bit rejects them.
            if (opens_literal(pair_at(text, at))) return at;
        }
    }
    return std::string_view::npos;
}
#endif

// Must run once at most per plugin and scan, since a second call would subtract its counts again
// and wrap them below zero. Callers therefore test scan.ask first.
void DetectPrefilter::mark_asked(std::size_t plugin, Scan& scan) const {
    scan.ask[plugin] = true;
    --scan.pending;
    for (unsigned char byte : start_bytes_[plugin]) {
        // Another plugin may still want this byte, so it leaves the set only when its count
        // reaches zero.
        if (--scan.wanted_starts[byte] == 0) scan.wanted_firsts.remove(byte);
    }
    for (std::size_t literal : literals_of_plugin_[plugin]) --scan.unasked_uses[literal];
}

std::vector<bool> DetectPrefilter::plugins_to_ask(std::string_view text) const {
    // The counts and the first-byte set are copied because the scan lowers them, while the filter
    // is shared between callers.
    Scan scan{std::vector<bool>(plugin_count_, false), start_counts_, use_counts_, filtered_plugins_, first_bytes_};
    for (std::size_t plugin : always_asked_) scan.ask[plugin] = true;
    // One-byte literals are single byte searches (memchr), which stop at
    // the first occurrence; the automaton never meets them.
    for (const ByteLiteral& literal : byte_literals_) {
        if (scan.pending == 0) return std::move(scan.ask);
        // A byte whose plugins were all asked already is not searched for, which saves a pass over
        // the text.
        const bool wanted = std::any_of(literal.plugins.begin(), literal.plugins.end(),
                                        [&](std::size_t plugin) { return !scan.ask[plugin]; });
        if (!wanted || text.find(static_cast<char>(literal.byte)) == std::string_view::npos) continue;
        for (std::size_t plugin : literal.plugins) {
            if (!scan.ask[plugin]) mark_asked(plugin, scan);
        }
    }
    if (scan.pending == 0) return std::move(scan.ask);
    // Holds scan by reference, so plugins marked during the matching narrow the very next search
    // for a start.
    const auto next_start = [&](std::string_view t, std::size_t from) { return next_opening(t, from, scan); };
    automaton_.for_each_match(text, next_start, [&](const AhoCorasick::Match& match) {
        // Most occurrences are of literals whose plugins were all asked.
        if (scan.unasked_uses[match.pattern] == 0) return true;
        for (const LiteralUse& use : uses_[match.pattern]) {
            if (scan.ask[use.plugin]) continue;
            // The automaton also reports other cases, so an exact "Error" is compared with the
            // slice's own bytes and "ERROR" is passed over.
            if (use.exact && text.substr(match.begin, match.end - match.begin) != *use.exact) continue;
            mark_asked(use.plugin, scan);
        }
        // Returning false ends the pass early, once every filtered plugin has been asked.
        return scan.pending > 0;
    });
    return std::move(scan.ask);
}

namespace {

// What decides a filter: each plugin's literals, in list order.
using DeclaredLiterals = std::vector<DetectLiterals>;

DeclaredLiterals declared_literals(const PluginList& plugins) {
    DeclaredLiterals declared;
    declared.reserve(plugins.size());
    for (const auto& plugin : plugins) declared.push_back(plugin->detect_literals());
    return declared;
}

// A filter kept for reuse, with its own copy of the literals that decided it.
struct SharedFilter {
    // Strings rather than views, because a kept filter can outlive the plugins whose literals were
    // declared.
    struct OwnedLiterals {
        std::vector<std::string> exact;
        std::vector<std::string> any_case;
    };
    std::vector<OwnedLiterals> literals;
    std::shared_ptr<const DetectPrefilter> filter;

    // Order counts, both of the plugins and of the literals within each, because the filter
    // answers with flags by list position. Names are not compared.
    bool decided_by(const DeclaredLiterals& declared) const {
        const auto same = [](const std::vector<std::string>& kept, const std::vector<std::string_view>& given) {
            return std::equal(kept.begin(), kept.end(), given.begin(), given.end());
        };
        return std::equal(literals.begin(), literals.end(), declared.begin(), declared.end(),
                          [&](const OwnedLiterals& kept, const DetectLiterals& given) {
                              return same(kept.exact, given.exact) && same(kept.any_case, given.any_case);
                          });
    }
};

SharedFilter keep(const DeclaredLiterals& declared, std::shared_ptr<const DetectPrefilter> filter) {
    SharedFilter kept{{}, std::move(filter)};
    for (const DetectLiterals& literals : declared) {
        kept.literals.push_back(
            {{literals.exact.begin(), literals.exact.end()}, {literals.any_case.begin(), literals.any_case.end()}});
    }
    return kept;
}

// Plugin lists with their own literals are rare (tests, configured rule
// sets); past this many the filter is still built, just not kept.
constexpr std::size_t kMaxSharedFilters = 64;

}  // namespace

std::shared_ptr<const DetectPrefilter> shared_detect_prefilter(const PluginList& plugins) {
    static std::mutex lock;
    static std::vector<SharedFilter> filters;
    const DeclaredLiterals declared = declared_literals(plugins);
    {
        const std::lock_guard guard(lock);
        for (const SharedFilter& shared : filters) {
            if (shared.decided_by(declared)) return shared.filter;
        }
    }
    // Built outside the lock so that other callers are not held up meanwhile. Two threads may
    // build equal filters at once; each gets a working one, and later lookups take whichever was
    // kept first.
    auto filter = std::make_shared<const DetectPrefilter>(plugins);
    const std::lock_guard guard(lock);
    if (filters.size() < kMaxSharedFilters) filters.push_back(keep(declared, filter));
    return filter;
}

}  // namespace zantibrel
