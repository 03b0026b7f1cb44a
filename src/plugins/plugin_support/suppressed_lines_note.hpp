// The "({count} {kind} lines suppressed)" note a compaction leaves where it drops lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zantibrel {

// "({count} {kind} lines suppressed)": where a compaction leaves lines out, it
// says how many and of what kind, in their place.
inline std::string suppressed_lines_note(std::uint64_t count, std::string_view kind) {
    return std::string("(").append(std::to_string(count)).append(" ").append(kind).append(" lines suppressed)");
}

}  // namespace zantibrel
