// One line of many copies of a text, and what a restore that settles on long lines makes of it.

#include "core/rehydration_pipeline/line_of_copies.hpp"

#include <algorithm>

#include "base/utils/saturating_sum.hpp"
#include "core/plugin_interface/restore_description.hpp"

namespace zantibrel {

std::string CopiesLine::with_copies(std::uint64_t count) const {
    std::string line = head;
    for (std::uint64_t i = 0; i < count; ++i) line += text;
    line += tail;
    return line;
}

std::optional<CopiesLine> settled_line(const CopiesLine& line, const std::string& settled,
                                       const std::string& one_more) {
    if (settled == one_more) return CopiesLine{settled};
    if (one_more.size() <= settled.size()) return std::nullopt;
    // One copy more added one copy of a text: the two agree up to the end
    // of the copies in the shorter, and the head is what stands before them
    // there. Where the tail opens as a copy does, the longest head is taken.
    const std::size_t copy = one_more.size() - settled.size();
    const std::uint64_t settling = copies_to_settle(line.text);
    const auto agreeing = static_cast<std::size_t>(std::ranges::mismatch(settled, one_more).in1 - settled.begin());
    const std::uint64_t copied = saturating_product(copy, settling);
    if (copied > agreeing) return std::nullopt;
    const std::size_t head = agreeing - static_cast<std::size_t>(copied);
    CopiesLine restored{one_more.substr(head, copy), line.copies, settled.substr(0, head),
                        settled.substr(head + static_cast<std::size_t>(copied))};
    if (restored.text.find_first_of("\r\n") != std::string::npos || restored.with_copies(settling) != settled ||
        restored.with_copies(settling + 1) != one_more) {
        return std::nullopt;
    }
    return restored;
}

}  // namespace zantibrel
