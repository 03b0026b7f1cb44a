// DetectPrefilter: which plugins' detect is worth asking for a slice, found in one pass.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/utils/aho_corasick.hpp"
#include "base/utils/byte_set_by_halves.hpp"
#include "core/plugin_interface/plugin.hpp"

namespace zantibrel {

// Decides, in one pass over a slice, which plugins' detect is worth asking:
// those whose declared literals occur in it and those that declare none.
// Built once from the dispatcher's plugin list and read-only afterwards, so
// every worker shares it.
class DetectPrefilter {
public:
    explicit DetectPrefilter(const PluginList& plugins);

    // One flag per plugin of the list the filter was built from, in list order.
    std::vector<bool> plugins_to_ask(std::string_view text) const;

private:
    // One plugin that declared a literal: the exact bytes to confirm where
    // the case-folded literal occurs, or none when any case will do.
    struct LiteralUse {
        std::size_t plugin = 0;
        std::optional<std::string> exact;
    };
    using ByteCounts = std::array<std::uint32_t, 256>;

    // What one scan has found so far.
    struct Scan {
        std::vector<bool> ask;
        // Per byte, how many literals of plugins not yet asked begin with it.
        ByteCounts wanted_starts;
        // Per literal, how many of its uses are by plugins not yet asked.
        std::vector<std::uint32_t> unasked_uses;
        std::size_t pending = 0;  // filtered plugins not yet asked
        // The bytes whose count in wanted_starts is not zero.
        ByteSetByHalves wanted_firsts;
    };

    // A literal of one byte (in one case), and the plugins that declared it.
    struct ByteLiteral {
        unsigned char byte = 0;
        std::vector<std::size_t> plugins;
    };

    void add_literal(std::string_view literal, LiteralUse use, std::vector<std::string>& folded_literals);
    void add_byte_literal(unsigned char byte, std::size_t plugin);
    // Marks a plugin not yet asked as asked.
    void mark_asked(std::size_t plugin, Scan& scan) const;
    void add_opening_pair(std::string_view folded_literal);
    // Two bytes as one number, the first in the low eight bits.
    static std::size_t pair_of(char first, char second) {
        return static_cast<unsigned char>(first) | std::size_t{static_cast<unsigned char>(second)} << 8;
    }
    // The bytes at `at` and after it as one number: the compiler reads both
    // at once.
    static std::size_t pair_at(std::string_view text, std::size_t at) { return pair_of(text[at], text[at + 1]); }
    bool opens_literal(std::size_t pair) const { return (opening_pairs_[pair >> 6] >> (pair & 63) & 1) != 0; }
    // Whether a literal of a plugin not yet asked may begin at `at`.
    bool opens_wanted_literal(std::string_view text, std::size_t at, const Scan& scan) const {
        return scan.wanted_starts[static_cast<unsigned char>(text[at])] != 0 && opens_literal(pair_at(text, at));
    }
    // The first position at or after `from` where a literal of a plugin not
    // yet asked may begin (text.size() for none).
    std::size_t next_opening(std::string_view text, std::size_t from, const Scan& scan) const;
#if defined(ZANTIBREL_WIDE_BYTE_STEPS)
    // The same over the steps of thirty-two places that the text holds
    // whole, each place looked up in `Scan::wanted_firsts` and second_bytes_
    // at once; `from` is left at the first place of the text's last bytes
    // where none is found.
    std::size_t next_wide_opening(std::string_view text, std::size_t& from, const Scan& scan) const;
#endif

    std::size_t plugin_count_ = 0;
    // The positions of the plugins that declared no literal (or the empty
    // one), asked on every slice: setting these few flags costs less than
    // copying a list of flags shorter than a word, which goes bit by bit.
    std::vector<std::size_t> always_asked_;
    std::size_t filtered_plugins_ = 0;
    // Indexed by the automaton's keyword index: who declared that literal.
    std::vector<std::vector<LiteralUse>> uses_;
    // The bytes each plugin's longer literals can begin with, one entry per literal
    // and case, and their counts over all plugins: once every plugin that
    // wants a byte is asked, the scan skips that byte.
    std::vector<std::vector<unsigned char>> start_bytes_;
    ByteCounts start_counts_{};
    // Per literal, the number of its uses; per plugin, the literal of each of
    // its uses.
    std::vector<std::uint32_t> use_counts_;
    std::vector<std::vector<std::size_t>> literals_of_plugin_;
    std::vector<ByteLiteral> byte_literals_;
    // Bit b0 + 256 b1: some longer literal opens with the bytes b0, b1 (in
    // some case), so that the scan passes over a wanted first byte followed
    // by a byte that no literal has second. One bit read serves a pair.
    std::array<std::uint64_t, 256 * 256 / 64> opening_pairs_{};
    // The first bytes of the longer literals, as start_counts_ counts
    // them, and their second bytes in either case; the wide steps serve
    // where both fit.
    ByteSetByHalves first_bytes_;
    ByteSetByHalves second_bytes_;
    bool wide_steps_ = false;
    // Every longer literal folded to lower case, so that one case-insensitive
    // pass finds the exact literals too; their case is confirmed per occurrence.
    AhoCorasick automaton_;
};

// The filter for a plugin list, built once per process for each distinct
// list of declared literals: every call builds its plugins anew, and the
// automaton over all their literals is too costly to build per call.
std::shared_ptr<const DetectPrefilter> shared_detect_prefilter(const PluginList& plugins);

}  // namespace zantibrel
