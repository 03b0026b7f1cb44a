// The version-control plugin's shared types: the eight tools, the command line, lossless settings.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zantibrel {

// The eight version-control tools; loops over the tools run in this order.
enum class VcsKind : std::uint8_t { Git, Svn, Hg, P4, Cvs, Bzr, Fossil, Darcs, Unknown };

inline constexpr VcsKind kAllVcsKinds[] = {VcsKind::Git, VcsKind::Svn, VcsKind::Hg,     VcsKind::P4,
                                           VcsKind::Cvs, VcsKind::Bzr, VcsKind::Fossil, VcsKind::Darcs};

// The tool name written into headers and metadata; none for Unknown.
std::optional<std::string_view> vcs_kind_name(VcsKind kind);

// The kind of command an echoed command line ran, from the route capability's
// intents; Unknown without one.
enum class VcsCommandFamily : std::uint8_t { Status, Diff, Log, Other, Unknown };

// An echoed command line as the shared command-line reader splits it.
struct VcsCommandLine {
    std::string tool;
    std::string subcommand;
    std::vector<std::string> args;
    friend bool operator==(const VcsCommandLine&, const VcsCommandLine&) = default;
};

// The four switches of the lossless line pass, read and replaced whole.
struct VcsLosslessSettings {
    std::uint64_t max_blank_lines = 1;
    bool dictionaryize_paths = true;
    bool compact_leading_ws = true;
    bool collapse_blank_lines = true;
    friend bool operator==(const VcsLosslessSettings&, const VcsLosslessSettings&) = default;
};

// What the line pass remembers about the diff it is in, across the lines of
// one text.
struct DiffLineState {
    // The current diff file is Python, whose indentation is meaning.
    bool indent_sensitive = false;
    bool diff_seen = false;
};

}  // namespace zantibrel
