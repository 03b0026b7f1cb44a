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

    // The plugins that declared no literal (or the empty one), asked on every slice.
    std::vector<bool> always_asked_;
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
    // Every longer literal folded to lower case, so that one case-insensitive
    // pass finds the exact literals too; their case is confirmed per occurrence.
    AhoCorasick automaton_;
};

// The filter for a plugin list, built once per process for each distinct
// list of declared literals: every call builds its plugins anew, and the
// automaton over all their literals is too costly to build per call.
std::shared_ptr<const DetectPrefilter> shared_detect_prefilter(const PluginList& plugins);

}  // namespace zantibrel
