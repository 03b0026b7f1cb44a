#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "base/utils/ascii.hpp"
#include "core/dictionary_engine/dictionary_expansion.hpp"
#include "core/dictionary_manager/dictionary_manager.hpp"
#include "plugin_harness.hpp"
#include "plugins/vcs/plugin/thread_switches.hpp"

// The check that a version-control slice's report of trouble survives the
// plugin's AI roads: the report, white space aside, still stands in the
// result with its placeholders expanded, on every forced family.
namespace zantibrel::testing {

// The result of the AI road for `text`, the family forced as given (0:
// none), with its placeholders expanded.
inline std::string restored_on_road(const Plugin& plugin, std::string_view text, std::uint8_t forced_family) {
    const ScopedVcsThreadSwitches switches(true, forced_family);
    PluginHarness harness;
    const PluginOutput out = harness.run(plugin, text);
    return expand(harness.manager->build_dictionary(), only_text(out));
}

// A report of trouble in the shape each tool writes it.
inline std::string_view tool_report_of_trouble(std::string_view tool) {
    if (tool == "hg") return "abort: no repository found here";
    if (tool == "svn") return "svn: E155007: None of the targets are working copies";
    if (tool == "cvs") return "cvs [server aborted]: no such repository";
    if (tool == "bzr") return "brz: ERROR: Not a branch here";
    if (tool == "darcs") return "darcs failed: Not a repository here";
    if (tool == "fossil") return "fossil: unable to open the repository database";
    return "fatal: unable to write new index file";
}

// The text with `report` on the line after its first (the echoed command)
// and on a line of its own at its end.
inline std::string with_report_around(std::string_view text, std::string_view report) {
    const std::size_t first_end = std::min(text.find('\n'), text.size());
    std::string out(text.substr(0, first_end));
    out.append("\n").append(report).append("\n");
    if (first_end < text.size()) out.append(text.substr(first_end + 1));
    if (!out.ends_with('\n')) out += '\n';
    return out.append(report).append("\n");
}

// Expects `report` to survive in the result of `text` on every road that a
// forced family or none gives it.
inline void expect_report_survives_every_family(const Plugin& plugin, std::string_view where, std::string_view text,
                                                std::string_view report) {
    const std::string wanted = without_ascii_space(report);
    for (std::uint8_t family = 0; family <= 4; ++family) {
        const std::string restored = restored_on_road(plugin, text, family);
        EXPECT_NE(without_ascii_space(restored).find(wanted), std::string::npos)
            << where << " family " << int(family) << " lost \"" << report << "\":\n"
            << restored;
    }
}

}  // namespace zantibrel::testing
